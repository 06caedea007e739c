#include "manufacturing/ReceiptCalculation.h"

#include "inventory/AverageCost.h"
#include "platform/db/Database.h"

namespace manufacturing {

std::map<qint64, db::Money> materialCosts(db::Database& db, const inventory::BillOfMaterials& bill)
{
    auto st = db.prepare(
        "SELECT CASE WHEN IT.CostingMethod = 1 THEN I.WgtAvgCost ELSE I.StandardCost END\n"
        "FROM Item I\n"
        "LEFT JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID\n"
        "WHERE I.ItemID = :ItemID");
    std::map<qint64, db::Money> costs;
    for (const auto* lines : {&bill.formula, &bill.materials})
        for (const inventory::BillMaterial& m : *lines) {
            if (costs.count(m.materialItemId)) continue;
            st.bind(":ItemID", static_cast<int64_t>(m.materialItemId));
            costs[m.materialItemId] = st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
            st.reset();
        }
    return costs;
}

std::optional<ReceiptLines> calculateReceipt(const inventory::BillOfMaterials& bill,
                                             const std::map<qint64, db::Money>& costs, double batches, double batchSize,
                                             int mtlWarehouse)
{
    if (!(batches > 0)) return std::nullopt;
    ReceiptLines out;
    out.qtyProduced = batchSize * batches;
    const auto costOf = [&](qint64 item) {
        const auto found = costs.find(item);
        return found == costs.end() ? db::Money() : found->second;
    };
    for (const inventory::BillMaterial& m : bill.formula) {
        if (!(m.utopianQty > 0)) continue;
        ReceiptMaterialLine l;
        l.materialItemId = m.materialItemId;
        l.warehouseId = mtlWarehouse;
        l.qtyFormula = m.utopianQty / 100;
        l.qtyUsed = inventory::formulaQuantity(m.utopianQty, out.qtyProduced);
        l.unitCost = costOf(m.materialItemId);
        const long double perUnit = static_cast<long double>(m.utopianQty) / 100 * l.unitCost.raw();
        l.unitFormulaPrice = inventory::roundedCost(perUnit);
        l.unitPrice = inventory::roundedCost(perUnit * out.qtyProduced);
        l.wastePC = m.wastePC;
        out.formula.push_back(l);
    }
    for (const inventory::BillMaterial& m : bill.materials) {
        if (!(m.utopianQty > 0)) continue;
        ReceiptMaterialLine l;
        l.materialItemId = m.materialItemId;
        l.warehouseId = mtlWarehouse;
        l.qtyFormula = m.utopianQty;
        l.qtyUsed = batches * m.utopianQty;
        l.unitCost = costOf(m.materialItemId);
        l.unitFormulaPrice = l.unitCost;
        l.unitPrice = inventory::roundedCost(static_cast<long double>(l.unitCost.raw()) * m.utopianQty * batches);
        l.wastePC = m.wastePC;
        out.materials.push_back(l);
    }
    for (const inventory::BillResource& r : bill.resources)
        out.resources.push_back({r.resourceId, batches * r.hours, r.task});
    return out;
}

}  // namespace manufacturing
