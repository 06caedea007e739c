#pragma once
// The printed receipts list ("Penerimaan Persediaan"): one line per receipt the list shows,
// in its filter and order.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptInvReceipts : public report::ListReport {
public:
    // `sql`: the list query's statement as it stands; `params`: the values it names.
    TrptInvReceipts(db::Database& db, const QString& sql, const QVariantMap& params, bool quickReportA4);
};
