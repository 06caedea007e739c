#pragma once
// The bill of materials kept on a manufactured item, as the production windows read it: its
// formula lines (`ItemMtl`), whose `UtopianQty` is a percent of the quantity produced, its
// further materials (`ItemMtl2`), whose `UtopianQty` is a quantity per batch, and its resource
// lines (`ItemRes`), whose `Hours` are the hours of one batch.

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
};

struct BillResource {
    qint64 resourceId = 0;
    double hours = 0;  // per batch
    QString task;
};

struct BillOfMaterials {
    std::vector<BillMaterial> formula;
    std::vector<BillMaterial> materials;  // per batch
    std::vector<BillResource> resources;
    // Without formula or resource lines nothing is planned for an order.
    bool isEmpty() const { return formula.empty() && resources.empty(); }
};

// The item's formula, material and resource lines as they stand, each in line order.
BillOfMaterials readBill(db::Database& db, qint64 itemId);

}  // namespace inventory
