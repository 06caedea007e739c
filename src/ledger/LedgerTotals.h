#pragma once
// The yearly ledger totals (`GLActual`) follow the history (`GLHist`): whatever lines a run
// writes into the history or takes out of it move the totals by their amounts, in one go.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Database.h"

namespace ledger {

enum class TotalsDirection { Add, TakeOut };

// Moves the totals by the history lines `condition` selects (a fixed condition of the
// caller over `GLHist`; `bind` binds its parameters). Lines of a period outside 1 … 12 have
// no total and change nothing. The totals keep one row per account and year: the first row
// found for the pair, whatever sub-accounts it carries, takes the amounts; a missing one is
// created with empty sub-accounts, marked "A", holding only the periods that received an
// amount. Runs inside the caller's transaction.
void moveTotalsByHistory(db::Database& db, const std::string& condition, TotalsDirection direction,
                         const std::function<void(db::Statement&)>& bind = {});

// The totals a posting run will leave, gathered as it decides which vouchers it takes, so that
// a voucher that would carry a total beyond what a total can hold (64 bits of ten-thousandths)
// can be left out before anything is written. Each account and year starts from the totals row that takes
// its change (the same first row moveTotalsByHistory() picks).
class TotalsChange {
public:
    explicit TotalsChange(db::Database& db);

    struct Line {
        int64_t GLAccountID = 0;
        int GLYear = 0;
        int GLPeriod = 0;  // 1 … 12
        db::Money amount;
    };
    // Adds a voucher's lines when every total they reach can still be held, and
    // returns whether it did; otherwise nothing changes. The lines' own sums must be within
    // the range on each side (VoucherSums), so no partial sum of one voucher wraps.
    bool tryAdd(const std::vector<Line>& lines);

    // Writes the gathered change into the totals, in one update and one insert.
    void apply();

    // What was gathered so far, to go back to when a part of a run is rolled back.
    struct Periods {
        std::optional<int64_t> row;        // the totals row taking the change; none yet
        std::array<int64_t, 12> stored{};  // what that row holds now
        std::array<int64_t, 12> change{};
        std::bitset<12> touched;
    };
    using Gathered = std::map<std::pair<int64_t, int>, Periods>;
    const Gathered& gathered() const { return totals_; }
    void restore(Gathered gathered) { totals_ = std::move(gathered); }

private:
    Periods& periods(int64_t glAccountId, int glYear);

    db::Database& db_;
    db::Statement find_;
    Gathered totals_;
};

}  // namespace ledger
