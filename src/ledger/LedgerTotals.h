#pragma once
// Changes to the yearly ledger totals (`GLActual`), gathered while lines are posted or
// unposted and written in one go at the end of the run.

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/db/Database.h"

namespace ledger {

class LedgerTotals {
public:
    // Adds `amount` to the account's total of `glPeriod` in `glYear`; a period outside 1 … 12
    // has no total and changes nothing.
    void add(int64_t glAccountId, int glYear, int glPeriod, db::Money amount);

    // Writes every gathered change. The totals keep one row per account and year: the
    // first row found for the pair, whatever sub-accounts it carries, takes the amounts; a
    // missing one is created with empty sub-accounts, marked "A", holding only the periods
    // that received an amount.
    void apply(db::Database& db);

    bool empty() const { return changes_.empty(); }

private:
    struct Periods {
        std::array<int64_t, 12> amount{};
        std::bitset<12> touched;
    };
    std::map<std::pair<int64_t, int>, Periods> changes_;
};

}  // namespace ledger
