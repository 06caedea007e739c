#include "inventory/AverageCost.h"

#include <cmath>

#include "core/SharedRoutines.h"

namespace inventory {

namespace {

// Quantities this close to 0 count as none.
constexpr double NoQuantity = 0.000001;

}  // namespace

std::optional<db::Money> rollAverageCost(double oldQty, db::Money oldCost, double qtyIn, db::Money unitCostIn)
{
    const double newQty = oldQty + qtyIn;
    if (!(newQty > NoQuantity)) return std::nullopt;
    if (oldQty <= NoQuantity || oldCost.raw() <= 0) return unitCostIn;
    // The values in ten-thousandths; std::nearbyint takes a tie to the even neighbour.
    const long double oldValue = std::nearbyint(static_cast<long double>(oldCost.raw()) * oldQty);
    const long double newValue =
        std::nearbyint(static_cast<long double>(qtyIn) * static_cast<long double>(unitCostIn.raw()) + oldValue);
    if (!(newValue > 0)) return std::nullopt;
    const long double average = core::RoundIt(newValue / newQty);
    if (!std::isfinite(average) || std::fabs(average) > static_cast<long double>(db::Money::LimitRaw))
        throw db::MoneyOverflow();
    return db::Money::fromRaw(static_cast<int64_t>(average));
}

}  // namespace inventory
