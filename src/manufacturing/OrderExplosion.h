#pragma once
// The explosion of a production order: the material and resource lines planned for a
// quantity of a manufactured item, from the item's bill of materials. A formula line's
// material is its percent of the quantity ordered (with its waste percent), a further material
// (the item editor's "Material" tab) its quantity per batch times the batches the quantity
// takes, each in the order's one material list (formula lines first); a resource line's hours
// are its hours per batch times the batches.

#include <QString>

#include <stdexcept>
#include <vector>

#include "inventory/BillOfMaterials.h"

namespace manufacturing {

struct OrderMaterialLine {
    qint64 materialItemId = 0;
    double qtyOrdered = 0;
    double wastePC = 0;
    bool operator==(const OrderMaterialLine&) const = default;
};

struct OrderResourceLine {
    qint64 resourceId = 0;
    double hoursOrdered = 0;
    QString task;
    bool operator==(const OrderResourceLine&) const = default;
};

// Equal lines are the same lines in the same order: an order whose lines equal its last plan
// holds nothing typed.
struct OrderLines {
    std::vector<OrderMaterialLine> materials;
    std::vector<OrderResourceLine> resources;
    bool operator==(const OrderLines&) const = default;
};

// Thrown for a batch size of 0 or less: the batches cannot be counted.
class NoBatchSize : public std::invalid_argument {
public:
    NoBatchSize() : std::invalid_argument("the item's batch size is not above 0") {}
};

// The lines for `qtyOrdered` (nothing for 0 or less). No rounding is applied.
OrderLines explodeOrder(const inventory::BillOfMaterials& bill, double qtyOrdered, double batchSize);

}  // namespace manufacturing
