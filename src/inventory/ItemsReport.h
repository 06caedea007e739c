#pragma once
// The printed item list ("Item") with the list's condition and order, and the materials and
// resources per manufactured item ("Item - Material dan Sumber Daya") with their costs per
// batch and per unit.

#include <QString>
#include <QVariantMap>

#include <optional>

#include "platform/report/ListReport.h"

namespace inventory {

// The cost of one material line: the unit cost (`StandardCost` when above 0, else
// `WgtAvgCost`, to four decimals) times the quantity, grossed up by the waste. A waste of
// 100 % or more has no cost that can be stated: none.
double materialUnitCost(double standardCost, double wgtAvgCost);
std::optional<double> materialSubtotal(double unitCost, double quantity, double wastePercent);
// A per-batch amount per produced unit; none while the batch quantity is not above 0.
std::optional<double> perUnit(double perBatch, double qtyProducedPerBatch);

}  // namespace inventory

class TrptItems : public report::ListReport {
public:
    // `condition` and `order`: the list query's condition and order lines; `params`: the
    // values they name.
    TrptItems(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
              bool quickReportA4);
};

class TrptItemsMtlRes : public report::Report {
public:
    TrptItemsMtlRes(db::Database& db, bool quickReportA4);
};
