/*
 * Turns a bill of materials and an ordered quantity into an order's planned material and resource
 * lines, with no rounding.
 */
#include "manufacturing/OrderExplosion.h"

namespace manufacturing {

OrderLines explodeOrder(const inventory::BillOfMaterials& bill, double qtyOrdered, double batchSize)
{
    OrderLines lines;
    // Checked before the batch size, so a zero quantity or an empty bill returns no lines even
    // when the batch size is 0. A NaN quantity also fails the check and returns nothing.
    if (!(qtyOrdered > 0) || bill.isEmpty()) return lines;
    if (!(batchSize > 0)) throw NoBatchSize();
    // Example: 250 ordered with a batch size of 100 gives 2.5 batches. A material of 4 per batch
    // then plans 10, and a resource of 3 hours plans 7.5.
    const double batches = qtyOrdered / batchSize;
    for (const inventory::BillMaterial& m : bill.formula)
        lines.materials.push_back({m.materialItemId, inventory::formulaQuantity(m.utopianQty, qtyOrdered), m.wastePC});
    for (const inventory::BillMaterial& m : bill.materials)
        lines.materials.push_back({m.materialItemId, m.utopianQty * batches, m.wastePC});
    for (const inventory::BillResource& r : bill.resources)
        lines.resources.push_back({r.resourceId, r.hours * batches, r.task});
    return lines;
}

}  // namespace manufacturing
