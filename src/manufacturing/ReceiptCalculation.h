#pragma once
// The lines of a production receipt computed from the made item's bill of materials for a
// number of batches: they replace every line the receipt held.
//   - a formula line for each formula row above 0 percent: its fraction (percent / 100), the
//     quantity used (its percent of what the batches produce), the cost per unit of product
//     (fraction × the material's unit cost) and the line's cost (that × the quantity produced);
//   - a material line for each further material above 0: its quantity per batch, the quantity
//     used (per batch × batches), the unit cost and the line's cost (unit cost × quantity used);
//   - a resource line for every resource row, hours per batch × batches (0 hours included).
// Every material line takes the receipt's material warehouse. Costs are carried to the
// ten-thousandth, rounded half away from zero.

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

// The lines for `batches` of `batchSize` each; nothing (the receipt keeps its lines) when
// `batches` is not above 0. Throws db::MoneyOverflow for a cost beyond the amounts accepted.
std::optional<ReceiptLines> calculateReceipt(const inventory::BillOfMaterials& bill,
                                             const std::map<qint64, db::Money>& costs, double batches, double batchSize,
                                             int mtlWarehouse);

}  // namespace manufacturing
