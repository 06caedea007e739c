/*
 * Converts a foreign amount by multiplying the raw value by the rate, rounding to a multiple of
 * 100 raw units, and scaling back.
 */
#include "core/ExchangeConversion.h"

#include <cmath>

#include "core/SharedRoutines.h"

namespace core {

bool ExchangeConversion::converts() const
{
    if (rule_ == Rule::Report) return rate_ > 0;
    return rate_ != 0 && rate_ != 1;
}

db::Money ExchangeConversion::convert(db::Money foreign) const
{
    if (!converts()) return foreign;
    // For example, rate 2.5 and raw 12345 give 308.625, rounded to 309, so the result is raw
    // 30900.
    const long double cents =
        core::RoundIt(static_cast<long double>(rate_) * static_cast<long double>(foreign.raw()) / 100.0L);
    // Far beyond any accepted amount: the caller's range check names it.
    if (!std::isfinite(static_cast<double>(cents)) || std::fabs(static_cast<double>(cents)) > 9.0e16)
        throw db::MoneyOverflow();
    int64_t raw = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(cents), int64_t(100), &raw)) throw db::MoneyOverflow();
    return db::Money::fromRaw(raw);
}

}  // namespace core
