#pragma once
// An item whose unit gross weight is above 0 and not 1 is sold by lots ("ZK", sacks) of that
// weight: quantities stay in the stock unit, the selling price is the price of one lot, and a
// line's lot count is its quantity divided by the weight.

namespace inventory {

inline bool pricedPerLot(double unitWgtGross) { return unitWgtGross > 0 && unitWgtGross != 1; }

}  // namespace inventory
