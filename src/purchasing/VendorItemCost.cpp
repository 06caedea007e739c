/*
 * Computes a vendor item's home-currency unit cost on the amount's raw integer scale, and gives no
 * value when the quantity is not positive or the result is not finite or too large.
 */
#include "purchasing/VendorItemCost.h"

#include <cfenv>
#include <cmath>

#include "platform/db/DatasetField.h"

namespace purchasing {

std::optional<db::Money> VendorItemCost(db::Money vCost, double exchangeRate, double qtyPerVItem)
{
    if (!(qtyPerVItem > 0)) return std::nullopt;
    long double tenThousandths = static_cast<long double>(vCost.raw());
    if (exchangeRate != 0 && exchangeRate != 1) tenThousandths *= exchangeRate;
    // For example, a raw price of 100000 at rate 1 over 3 units gives 33333.33 before rounding.
    tenThousandths /= qtyPerVItem;
    if (!std::isfinite(tenThousandths)) return std::nullopt;
    // The default rounding mode rounds to nearest with ties to even.
    const int saved = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set and then restored; for
    // example, 2.5 becomes 2.
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyint(tenThousandths);
    std::fesetround(saved);
    // The limit is checked before the conversion to int64_t, so an out-of-range value never
    // reaches the cast.
    if (std::fabs(rounded) > static_cast<long double>(db::Money::LimitRaw)) return std::nullopt;
    return db::Money::fromRaw(static_cast<int64_t>(rounded));
}

QVariant vendorItemCostValue(const QVariant& vCost, const QVariant& exchangeRate, const QVariant& qtyPerVItem)
{
    if (vCost.isNull() || qtyPerVItem.isNull()) return {};
    const std::optional<db::Money> cost =
        VendorItemCost(db::variantToMoney(vCost), db::variantToDouble(exchangeRate), db::variantToDouble(qtyPerVItem));
    return cost ? db::moneyValue(*cost) : QVariant();
}

}  // namespace purchasing
