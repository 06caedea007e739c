#include "receivables/LineAmount.h"

#include "core/SharedRoutines.h"

namespace receivables {

namespace {

// Cents from a product already scaled to cents, refused beyond the accepted ±10^14 (counted in
// cents here, before the scaling to ten-thousandths).
db::Money fromCents(long double cents)
{
    constexpr long double LimitCents = static_cast<long double>(db::Money::LimitUnits) * 100;
    const long double rounded = core::RoundIt(cents);
    if (!(rounded >= -LimitCents && rounded <= LimitCents)) throw db::MoneyOverflow();
    return db::Money::fromRaw(static_cast<int64_t>(rounded) * (db::Money::Scale / 100));
}

long double units(db::Money m) { return static_cast<long double>(m.raw()) / db::Money::Scale; }

}  // namespace

double unitCount(double quantity, double unitWgtGross) { return unitWgtGross > 0 ? quantity / unitWgtGross : quantity; }

std::optional<db::Money> lineAmount(std::optional<double> quantity, std::optional<db::Money> unitPrice,
                                    double unitWgtGross)
{
    if (!quantity || !unitPrice) return std::nullopt;
    return fromCents(units(*unitPrice) * unitCount(*quantity, unitWgtGross) * 100);
}

db::Money percentOf(db::Money amount, double ratePercent) { return fromCents(ratePercent * units(amount)); }

}  // namespace receivables
