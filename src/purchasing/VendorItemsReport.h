#pragma once
// The printed vendor item list ("Item Supplier"): one line per vendor item of the rows the
// list shows, in its filter and order, with the stock-unit cost in the home currency.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptVendorItems : public report::ListReport {
public:
    // `condition` and `order`: the list query's condition and order lines; `params`: the
    // values they name.
    TrptVendorItems(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
                    bool quickReportA4);
};
