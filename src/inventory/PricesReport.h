#pragma once
// The printed price list ("Harga"): the prices list's rows with a price in the chosen price
// list, under the title and the line naming the list.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptPrices : public report::ListReport {
public:
    // `condition` and `order`: the list query's filter and order lines; `params`: the values
    // they name, `PriceListID` among them; `caption`: "Daftar Harga: " and the list's name.
    TrptPrices(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
               const QString& caption, bool quickReportA4);
};
