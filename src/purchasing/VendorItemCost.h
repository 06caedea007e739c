#pragma once
// The cost of one stock unit of a vendor item in the home currency, shown by the vendor item
// editor, the vendor item list and its printed list, never stored: the vendor's price per
// vendor unit converted at the vendor's currency rate (a rate of 0 or 1 converts nothing),
// divided by the stock units in one vendor unit, and rounded to four decimals with a tie going
// to the even ten-thousandth. Line amounts elsewhere round half away from zero; this value
// keeps its own rule, so every window takes it from here.

#include <QVariant>

#include <optional>

#include "platform/db/Money.h"

namespace purchasing {

// Empty when `qtyPerVItem` is 0 or less, or when the result does not fit an amount.
std::optional<db::Money> VendorItemCost(db::Money vCost, double exchangeRate, double qtyPerVItem);

// The same over field values (`VCost`, the currency's `ExchangeRate`, `QtyPerVItem`): a money
// value, or null when it is empty (also while the price or the quantity is empty).
QVariant vendorItemCostValue(const QVariant& vCost, const QVariant& exchangeRate, const QVariant& qtyPerVItem);

}  // namespace purchasing
