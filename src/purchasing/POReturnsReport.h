#pragma once
// The printed purchase returns list ("Retur Pembelian"): one line per return the list shows,
// in its filter and order.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptPOReturns : public report::ListReport {
public:
    // `sql`: the list query's statement as it stands; `params`: the values it names.
    TrptPOReturns(db::Database& db, const QString& sql, const QVariantMap& params, bool quickReportA4);
};
