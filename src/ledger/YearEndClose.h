#pragma once
// The year-end close: carries the balances of a fiscal year into the opening balances of the
// next year's totals and clears revenue and expense into the retained-earnings account.
// It writes only `GLActual.OpeningBal` of the next year, in one transaction.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace ledger {

// The accounts marked as retained earnings (equity with the flag), deleted ones included.
std::vector<int64_t> retainedEarningsAccounts(db::Database& db);
// Revenue and expense close into retained earnings at the year's end; the other types carry
// their balance into the next year.
bool closesIntoRetainedEarnings(int accountType);

class YearEndClose {
public:
    explicit YearEndClose(db::Database& db) : db_(db) {}

    // Why year `glYear` cannot be closed (live unposted documents of the year, no or several
    // retained-earnings accounts), or nothing when it can.
    std::optional<QString> refusal(int glYear) const;

    // The number of totals rows of the year the carry-forward reads.
    int rowCount(int glYear) const;

    // Carries year `glYear` forward in one transaction; `step` is called once per totals row
    // read. Any failure rolls everything back and is thrown. Run again for the same year it
    // sets the same opening balances.
    void carryForward(int glYear, const std::function<void()>& step = {});

private:
    db::Database& db_;
};

}  // namespace ledger
