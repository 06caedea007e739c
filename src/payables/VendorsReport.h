#pragma once
// The printed vendor list ("Supplier"): number, name, phone and notes of the rows the list
// shows, in its filter and order.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptVendors : public report::ListReport {
public:
    // `condition` and `order`: the list query's condition and order lines; `params`: the
    // values they name.
    TrptVendors(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
                bool quickReportA4);
};
