#pragma once
// The budget editor's track bars: each bar stands for one amount of the budget, from 0 at its
// start to the full scale at its end, on the account's normal side (debit for assets and
// expenses, credit for the other types). Computed in whole ten-thousandths with a 128-bit
// product, so even a full scale of 10^12 neither overflows nor loses a digit.

#include <array>
#include <optional>

#include "platform/db/Money.h"

namespace ledger {

// The bars' maximum position.
inline constexpr int kTrackBarMax = 50'000'000;

// True for the debit-normal types (1 asset, 4 expense).
bool debitNormal(int accountType);

// The full scale of a stored budget: 1.5 × the largest amount on the normal side (opening
// balance and twelve periods; empty ones count as 0), raised to 2,000, 4,000, 10,000, 20,000,
// 40,000 or 100,000, or beyond that to the next multiple of 100,000 above it.
db::Money budgetFullScale(int accountType, const std::array<std::optional<db::Money>, 13>& amounts);
// A new budget starts at 10,000.
inline db::Money newBudgetFullScale() { return db::Money::fromUnits(10000); }

// The bar position of an amount: 0 for an amount on the other side or a full scale of 0, the
// end for an amount beyond the full scale.
int trackBarPosition(db::Money amount, db::Money fullScale, int accountType);
// The amount of a bar position on the account's normal side, rounded to ten-thousandths.
db::Money amountViaTrackBar(int position, db::Money fullScale, int accountType);

}  // namespace ledger
