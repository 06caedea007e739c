#pragma once
// The lines of a production receipt computed from the made item's bill of materials for a
// number of batches: they replace every line the receipt held.
//   - a formula line for each formula row above 0 percent: its fraction (percent / 100), the
//     quantity used (its percent of what the batches produce), the cost per unit of product
//     (fraction × the material's unit cost) and the line's cost (that × the quantity produced);
//   - a material line for each further material above 0: its quantity per batch, the quantity
//     used (per batch × batches), the unit cost and the line's cost (unit cost × quantity used);
//   - a resource line for every resource row, hours per batch × batches (0 hours included).
// Every material line takes the receipt's material warehouse and every line its bill line's
// number (`Seq`), so a receipt's line stands beside its bill line in the usage reports. Unit
// costs are carried to the ten-thousandth; a line's cost (`UnitPrice`, a resource line's cost)
// is rounded to cents from the unrounded product, half away from zero: what the editor shows,
// the posting books and the reports print.

#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "inventory/BillOfMaterials.h"
#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace manufacturing {

struct ReceiptMaterialLine {
    int seq = 0;
    qint64 materialItemId = 0;
    int warehouseId = 0;
    double qtyFormula = 0;
    db::Money unitFormulaPrice;
    double qtyUsed = 0;
    db::Money unitPrice;  // the line's cost
    db::Money unitCost;
    double wastePC = 0;
};

struct ReceiptResourceLine {
    int seq = 0;
    qint64 resourceId = 0;
    double hoursUsed = 0;
    QString task;
};

struct ReceiptLines {
    double qtyProduced = 0;  // `QtyFormula` and `QtyMixing`
    std::vector<ReceiptMaterialLine> formula, materials;
    std::vector<ReceiptResourceLine> resources;
};

// The unit cost of each material of the bill: its weighted average for costing method 1, else
// its standard cost; a material without a cost costs 0.
std::map<qint64, db::Money> materialCosts(db::Database& db, const inventory::BillOfMaterials& bill);

// A resource line's cost: its hours at the resource's standard cost per hour, at cents; what
// the posting credits the resource with and the receipt's total counts.
// Throws db::MoneyOverflow for a cost beyond the amounts accepted.
db::Money resourceCost(double hours, db::Money costPerHour);

// The cost of a receipt's resource lines (resource, hours used) at each resource's standard
// cost per hour as it stands, each line at cents: what the receipt shows beside its materials.
// A resource that no longer exists costs nothing.
db::Money resourceLinesCost(db::Database& db, const std::vector<std::pair<qint64, double>>& lines);

// The lines for `batches` of `batchSize` each; nothing (the receipt keeps its lines) when
// `batches` is not above 0. Throws db::MoneyOverflow for a cost beyond the amounts accepted.
std::optional<ReceiptLines> calculateReceipt(const inventory::BillOfMaterials& bill,
                                             const std::map<qint64, db::Money>& costs, double batches, double batchSize,
                                             int mtlWarehouse);

}  // namespace manufacturing
