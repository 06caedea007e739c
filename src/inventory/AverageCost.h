#pragma once
// The weighted average cost of an item as stock comes in: every posting that receives stock
// at a cost (receipts of goods, production receipts of items costed at their average) rolls
// the item's average through here, in the order its documents are posted.

#include <optional>

#include "platform/db/Money.h"

namespace inventory {

// The item's average cost per stock unit once `qtyIn` units at `unitCostIn` came in, the item
// holding `oldQty` over all warehouses at the average `oldCost`: (the old value + the value
// that came in) ÷ the new quantity, rounded half away from zero to the ten-thousandth, each
// value first rounded to the ten-thousandth with a tie going to the even one. With nothing
// (or no cost) on hand before, the cost that came in. Nothing, so the average stays, when the
// new quantity is 0.000001 or less or the new value 0 or less. Throws db::MoneyOverflow when
// the result is no amount.
std::optional<db::Money> rollAverageCost(double oldQty, db::Money oldCost, double qtyIn, db::Money unitCostIn);

}  // namespace inventory
