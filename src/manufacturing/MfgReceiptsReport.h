#pragma once
// The printed production receipts list ("Penerimaan Produksi"): one line per receipt the list
// shows, in its filter and order.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptMfgReceipts : public report::ListReport {
public:
    // `sql`: the list query's statement as it stands; `params`: the values it names.
    TrptMfgReceipts(db::Database& db, const QString& sql, const QVariantMap& params, bool quickReportA4);
};
