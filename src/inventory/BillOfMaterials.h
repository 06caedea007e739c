#pragma once
// The bill of materials kept on a manufactured item, as the production windows read it: its
// formula lines (`ItemMtl`, the item editor's "Formula" tab), whose `UtopianQty` is a percent of
// the quantity produced, its further materials (`ItemMtl2`, the "Material" tab), whose
// `UtopianQty` is a quantity per batch, and its resource lines (`ItemRes`), whose `Hours` are
// the hours of one batch. Whichever tab the user filled, the order plans it and the receipt
// consumes it. Each line keeps its `Seq`, which the receipt's lines carry on, so the usage
// reports can set a receipt's line beside the bill's.

#include <QString>

#include <vector>

namespace db {
class Database;
}

namespace inventory {

// The quantity of a formula line's material for `producedQty` of the item: `UtopianQty` is a
// percent of the quantity produced, in every window and posting that reads it.
double formulaQuantity(double utopianQty, double producedQty);

struct BillMaterial {
    qint64 materialItemId = 0;
    double utopianQty = 0;
    double wastePC = 0;
    int seq = 0;  // the bill's line number; 0 when the line was not read from a bill
};

struct BillResource {
    qint64 resourceId = 0;
    double hours = 0;  // per batch
    QString task;
    int seq = 0;
};

struct BillOfMaterials {
    std::vector<BillMaterial> formula;
    std::vector<BillMaterial> materials;  // per batch
    std::vector<BillResource> resources;
    // Without any line nothing is planned for an order.
    bool isEmpty() const { return formula.empty() && materials.empty() && resources.empty(); }
};

// The item's formula, material and resource lines as they stand, each in line order.
BillOfMaterials readBill(db::Database& db, qint64 itemId);

}  // namespace inventory
