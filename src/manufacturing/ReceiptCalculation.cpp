/*
 * Computes production receipt lines and costs from a bill of materials. materialCosts looks up
 * each distinct material's unit cost once. calculateReceipt then turns the bill's formula rows,
 * further materials and resources into receipt lines using that map, so the map should come from
 * the same bill. resourceCost and resourceLinesCost price resource hours at each resource's
 * standard hourly rate.
 */
#include "manufacturing/ReceiptCalculation.h"

#include "inventory/AverageCost.h"
#include "platform/db/Database.h"

namespace manufacturing {

std::map<qint64, db::Money> materialCosts(db::Database& db, const inventory::BillOfMaterials& bill)
{
    // Prepared once and reused for every material through bind, step and reset.
    auto st = db.prepare(
        "SELECT CASE WHEN IT.CostingMethod = 1 THEN I.WgtAvgCost ELSE I.StandardCost END\n"
        "FROM Item I\n"
        "LEFT JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID\n"
        "WHERE I.ItemID = :ItemID");
    std::map<qint64, db::Money> costs;
    // Both the formula and the further materials are priced from the same map.
    for (const auto* lines : {&bill.formula, &bill.materials})
        for (const inventory::BillMaterial& m : *lines) {
            // A material that appears more than once, or in both lists, is looked up only once.
            if (costs.count(m.materialItemId)) continue;
            st.bind(":ItemID", static_cast<int64_t>(m.materialItemId));
            // An unknown item or a null cost stores a default Money, which is the 0 the header
            // describes.
            costs[m.materialItemId] = st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
            // Reset so the statement can be bound again for the next material.
            st.reset();
        }
    return costs;
}

db::Money resourceCost(double hours, db::Money costPerHour)
{
    // The multiplication uses long double on the raw amount; rounding to cents happens only once,
    // after the product is formed.
    return inventory::roundedCost(static_cast<long double>(hours) * costPerHour.raw()).roundedToCents();
}

db::Money resourceLinesCost(db::Database& db, const std::vector<std::pair<qint64, double>>& lines)
{
    auto rate = db.prepare("SELECT StandardCostHr FROM Resource WHERE ResourceID = :ResourceID");
    db::Money total;
    // A resource that is missing or has a null rate adds nothing to the total.
    for (const auto& [resource, hours] : lines) {
        rate.bind(":ResourceID", static_cast<int64_t>(resource));
        if (rate.step() && !rate.isNull(0)) total += resourceCost(hours, rate.getMoney(0));
        rate.reset();
    }
    return total;
}

std::optional<ReceiptLines> calculateReceipt(const inventory::BillOfMaterials& bill,
                                             const std::map<qint64, db::Money>& costs, double batches, double batchSize,
                                             int mtlWarehouse)
{
    // The negated comparison also rejects NaN, not only 0 and negative counts.
    if (!(batches > 0)) return std::nullopt;
    ReceiptLines out;
    out.qtyProduced = batchSize * batches;
    // A material missing from costs costs a default Money instead of throwing.
    const auto costOf = [&](qint64 item) {
        const auto found = costs.find(item);
        return found == costs.end() ? db::Money() : found->second;
    };
    // A line not read from a bill takes its place in its list.
    const auto seqOf = [](int billSeq, size_t place) { return billSeq > 0 ? billSeq : int(place) + 1; };
    for (size_t i = 0; i < bill.formula.size(); ++i) {
        const inventory::BillMaterial& m = bill.formula[i];
        // Rows at 0, negative or NaN percent give no line.
        if (!(m.utopianQty > 0)) continue;
        ReceiptMaterialLine l;
        l.seq = seqOf(m.seq, i);
        l.materialItemId = m.materialItemId;
        l.warehouseId = mtlWarehouse;
        // Formula quantities are percents: 25 percent gives a fraction of 0.25.
        l.qtyFormula = m.utopianQty / 100;
        l.qtyUsed = inventory::formulaQuantity(m.utopianQty, out.qtyProduced);
        l.unitCost = costOf(m.materialItemId);
        // Example: 25 percent of a material costing 10 gives 2.5 per unit of product. For 40
        // units, the line's cost is 100.
        const long double perUnit = static_cast<long double>(m.utopianQty) / 100 * l.unitCost.raw();
        l.unitFormulaPrice = inventory::roundedCost(perUnit);
        // From the unrounded share, so the line costs what its material costs.
        l.unitPrice = inventory::roundedCost(perUnit * out.qtyProduced).roundedToCents();
        l.wastePC = m.wastePC;
        out.formula.push_back(l);
    }
    for (size_t i = 0; i < bill.materials.size(); ++i) {
        const inventory::BillMaterial& m = bill.materials[i];
        if (!(m.utopianQty > 0)) continue;
        ReceiptMaterialLine l;
        l.seq = seqOf(m.seq, i);
        l.materialItemId = m.materialItemId;
        l.warehouseId = mtlWarehouse;
        // Further materials hold a quantity per batch, not a percent.
        l.qtyFormula = m.utopianQty;
        l.qtyUsed = batches * m.utopianQty;
        l.unitCost = costOf(m.materialItemId);
        l.unitFormulaPrice = l.unitCost;
        // Example: unit cost 3, 4 per batch, 2 batches gives 24.
        l.unitPrice =
            inventory::roundedCost(static_cast<long double>(l.unitCost.raw()) * m.utopianQty * batches).roundedToCents();
        l.wastePC = m.wastePC;
        out.materials.push_back(l);
    }
    for (size_t i = 0; i < bill.resources.size(); ++i) {
        const inventory::BillResource& r = bill.resources[i];
        // Resource lines are kept even at 0 hours: the hours per batch times the batch count.
        out.resources.push_back({seqOf(r.seq, i), r.resourceId, batches * r.hours, r.task});
    }
    return out;
}

}  // namespace manufacturing
