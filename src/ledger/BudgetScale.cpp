/*
 * Computes a budget's track-bar full scale and converts between amounts and bar positions. The
 * sign is flipped for credit-normal types, so the bar always counts upward.
 */
#include "ledger/BudgetScale.h"

#include <algorithm>

namespace ledger {

namespace {

// a × b / c rounded half away from zero, for c > 0.
__int128 mulDivRound(__int128 a, __int128 b, __int128 c)
{
    const __int128 product = a * b;
    const __int128 half = c / 2;
    // Rounds half away from zero: 7 × 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
    return product >= 0 ? (product + half) / c : -((-product + half) / c);
}

}  // namespace

bool debitNormal(int accountType) { return accountType == 1 || accountType == 4; }

db::Money budgetFullScale(int accountType, const std::array<std::optional<db::Money>, 13>& amounts)
{
    const bool debit = debitNormal(accountType);
    __int128 largest = 0;
    for (const auto& a : amounts) {
        const __int128 raw = a ? a->raw() : 0;
        // Amounts on the other side count as negative and lose to the starting 0. So an asset
        // budget with only credits gives 0 and the 2,000 scale.
        largest = std::max(largest, debit ? raw : -raw);
    }
    const __int128 scaled = mulDivRound(largest, 3, 2);   // 1.5 × M in ten-thousandths
    constexpr int64_t steps[] = {2000, 4000, 10000, 20000, 40000, 100000};
    for (int64_t step : steps)
        if (scaled < __int128(step) * db::Money::Scale) return db::Money::fromUnits(step);
    const __int128 unit = __int128(100000) * db::Money::Scale;
    // Past 100,000 the scale is the next multiple strictly above: 120,000 gives 200,000, and
    // exactly 200,000 gives 300,000.
    const __int128 full = (scaled / unit + 1) * unit;
    if (full > db::Money::LimitRaw) throw db::MoneyOverflow();
    return db::Money::fromRaw(int64_t(full));
}

int trackBarPosition(db::Money amount, db::Money fullScale, int accountType)
{
    if (fullScale.raw() <= 0) return 0;
    const int64_t normal = debitNormal(accountType) ? amount.raw() : -amount.raw();
    if (normal <= 0) return 0;
    if (normal >= fullScale.raw()) return kTrackBarMax;
    // For example, half the full scale gives position 25,000,000.
    return int(mulDivRound(normal, kTrackBarMax, fullScale.raw()));
}

db::Money amountViaTrackBar(int position, db::Money fullScale, int accountType)
{
    // The position is multiplied by the full scale in 128 bits before dividing.
    const __int128 raw = mulDivRound(position, fullScale.raw(), kTrackBarMax);
    return db::Money::fromRaw(int64_t(debitNormal(accountType) ? raw : -raw));
}

}  // namespace ledger
