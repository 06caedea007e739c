#pragma once
// The amount of a sales line (invoice, order, shipment, return), computed and never stored:
// the unit count times the unit price, rounded half away from zero to cents. The unit count is
// the quantity divided by the item's unit gross weight when that weight is above 0 (a sack of
// 50 kg priced per sack), else the quantity.

#include <optional>

#include "platform/db/Money.h"

namespace receivables {

double unitCount(double quantity, double unitWgtGross);
// Empty when the quantity or the price is empty; MoneyOverflow beyond ±10^14.
std::optional<db::Money> lineAmount(std::optional<double> quantity, std::optional<db::Money> unitPrice,
                                    double unitWgtGross);
// `ratePercent` percent of `amount`, rounded half away from zero to cents (a tax on its bucket);
// MoneyOverflow beyond ±10^14.
db::Money percentOf(db::Money amount, double ratePercent);

}  // namespace receivables
