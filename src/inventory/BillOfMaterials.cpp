/*
 * Reads an item's bill from three tables (ItemMtl, ItemMtl2 and ItemRes) into one BillOfMaterials.
 * Each query is filtered by the item's id and read in Seq order into the matching vector. A
 * separate helper turns a formula line's percent into a quantity.
 */
#include "inventory/BillOfMaterials.h"

#include "platform/db/Database.h"

namespace inventory {

// Divides before multiplying: a UtopianQty of 25 for 40 produced gives 25 / 100 * 40 = 10.
double formulaQuantity(double utopianQty, double producedQty) { return utopianQty / 100 * producedQty; }

BillOfMaterials readBill(db::Database& db, qint64 itemId)
{
    BillOfMaterials bill;
    auto formula =
        db.prepare("SELECT MaterialItemID, UtopianQty, WastePC, Seq FROM ItemMtl WHERE ItemID = :id ORDER BY Seq");
    formula.bind(":id", static_cast<int64_t>(itemId));
    // Columns are read by position, so the SELECT's column order must stay in BillMaterial's field
    // order: material id, quantity, waste, seq.
    while (formula.step()) bill.formula.push_back(
            {formula.getInt64(0), formula.getDouble(1), formula.getDouble(2), formula.getInt(3)});
    auto materials =
        db.prepare("SELECT MaterialItemID, UtopianQty, WastePC, Seq FROM ItemMtl2 WHERE ItemID = :id ORDER BY Seq");
    materials.bind(":id", static_cast<int64_t>(itemId));
    while (materials.step())
        bill.materials.push_back(
            {materials.getInt64(0), materials.getDouble(1), materials.getDouble(2), materials.getInt(3)});
    auto resources = db.prepare("SELECT ResourceID, Hours, Task, Seq FROM ItemRes WHERE ItemID = :id ORDER BY Seq");
    resources.bind(":id", static_cast<int64_t>(itemId));
    while (resources.step())
        bill.resources.push_back(
            {resources.getInt64(0), resources.getDouble(1), resources.getText(2), resources.getInt(3)});
    // An item with rows in none of the three tables comes back with every vector empty, which
    // isEmpty reports.
    return bill;
}

}  // namespace inventory
