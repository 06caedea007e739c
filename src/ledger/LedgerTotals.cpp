/*
 * Keeps `GLActual` in step with `GLHist` through the temporary table `temp.LedgerTotalsChange`,
 * which holds one row per account and year with each period's amount and a mark of whether any
 * line reached it. moveTotalsByHistory() fills it from the history in one INSERT … SELECT, while
 * TotalsChange fills it row by row from what tryAdd() gathered in memory. Both end in
 * applyChange(), which updates the rows the change names, inserts the pairs with no row and
 * empties the table.
 */
#include "ledger/LedgerTotals.h"

#include <algorithm>

namespace ledger {

namespace {

// The change of one account and year: per period its amount (dN) and whether any line fell
// into it (tN), and the totals row that takes it (Row; NULL when there is none yet).
std::string createChange()
{
    // IF NOT EXISTS lets every run on the connection call this; the table lives as long as the
    // connection does.
    std::string sql = "CREATE TEMP TABLE IF NOT EXISTS LedgerTotalsChange (GLAccountID INTEGER, GLYear INTEGER, Row INTEGER";
    for (int i = 1; i <= 12; ++i) sql += ", d" + std::to_string(i) + " INTEGER, t" + std::to_string(i) + " INTEGER";
    return sql + ")";
}

// Example: lines of 100 and −30 in period 3 give d3 = 70 and t3 = 1 (d3 = −70 when taking out),
// with every other dN and tN at 0. MAX(IIF(…)) marks a period even when its lines cancel to 0. Row
// is the pair's lowest rowid whatever its sub-accounts, and `condition` goes into the SQL as it
// stands.
std::string gatherChange(const std::string& condition, TotalsDirection direction)
{
    // Summed per period first, so each history line is added once, then spread over the
    // period columns.
    const char* sign = direction == TotalsDirection::Add ? "" : "-";
    std::string sql = "INSERT INTO temp.LedgerTotalsChange\nSELECT GLAccountID, GLYear, "
                      "(SELECT rowid FROM main.GLActual a WHERE a.GLAccountID = p.GLAccountID AND a.GLYear = p.GLYear "
                      "ORDER BY rowid LIMIT 1)";
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        sql += std::string(", ") + sign + "SUM(IIF(GLPeriod = " + n + ", Amount, 0)), MAX(IIF(GLPeriod = " + n + ", 1, 0))";
    }
    return sql + "\nFROM (SELECT GLAccountID, GLYear, GLPeriod, SUM(Amount) AS Amount FROM main.GLHist\nWHERE (" +
           condition + ") AND GLPeriod BETWEEN 1 AND 12\nGROUP BY GLAccountID, GLYear, GLPeriod) p\n" +
           "GROUP BY GLAccountID, GLYear";
}

// "Amount1 = IIF(c.t1, COALESCE(Amount1,0) + c.d1, Amount1), …": a period no line fell into
// keeps what it holds, even when empty.
std::string updateTotals()
{
    // COALESCE lets a marked period that held NULL start from 0.
    std::string sql = "UPDATE main.GLActual SET ";
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        sql += (i > 1 ? ", " : "") + std::string("Amount") + n + " = IIF(c.t" + n + ", COALESCE(Amount" + n +
               ", 0) + c.d" + n + ", Amount" + n + ")";
    }
    return sql + "\nFROM temp.LedgerTotalsChange c WHERE GLActual.rowid = c.Row";
}

std::string insertTotals()
{
    std::string cols, vals;
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        cols += ", Amount" + n;
        vals += ", IIF(t" + n + ", d" + n + ", NULL)";
    }
    // Only pairs with no Row are inserted, in account and year order; a period with tN = 0 is
    // stored as NULL.
    return "INSERT INTO main.GLActual (GLAccountID, GLYear, ActualBudget" + cols + ")\nSELECT GLAccountID, GLYear, 'A'" +
           vals + "\nFROM temp.LedgerTotalsChange WHERE Row IS NULL\nORDER BY GLAccountID, GLYear";
}

}  // namespace

static void applyChange(db::Database& db)
{
    // The UPDATE reaches only rows named by Row and the INSERT only pairs without one, so no pair
    // is counted twice; the DELETE leaves the table empty for the next run on the connection.
    db.exec(updateTotals());
    db.exec(insertTotals());
    db.exec("DELETE FROM temp.LedgerTotalsChange");
}

void moveTotalsByHistory(db::Database& db, const std::string& condition, TotalsDirection direction,
                         const std::function<void(db::Statement&)>& bind)
{
    db.exec(createChange());
    db.exec("DELETE FROM temp.LedgerTotalsChange");
    db::Statement gather(db, gatherChange(condition, direction));
    if (bind) bind(gather);
    gather.exec();
    applyChange(db);
}

static std::string findTotals()
{
    std::string sql = "SELECT rowid";
    for (int i = 1; i <= 12; ++i) sql += ", Amount" + std::to_string(i);
    return sql + " FROM main.GLActual WHERE GLAccountID = :GLAccountID AND GLYear = :GLYear ORDER BY rowid LIMIT 1";
}

TotalsChange::TotalsChange(db::Database& db) : db_(db), find_(db, findTotals()) {}

TotalsChange::Periods& TotalsChange::periods(int64_t glAccountId, int glYear)
{
    // try_emplace reads a pair's row only the first time it is asked for; later calls return the
    // kept entry with its change so far.
    auto [it, added] = totals_.try_emplace({glAccountId, glYear});
    if (added) {
        find_.bind(":GLAccountID", glAccountId).bind(":GLYear", glYear);
        if (find_.step()) {
            it->second.row = find_.getInt64(0);
            // A NULL amount counts as 0 in `stored`; when no row is found, `row` stays empty and
            // `stored` stays all zeros.
            for (int i = 0; i < 12; ++i) it->second.stored[i] = find_.isNull(i + 1) ? 0 : find_.getInt64(i + 1);
        }
        // Reset so the same prepared statement can be bound again for the next pair.
        find_.reset();
    }
    return it->second;
}

bool TotalsChange::tryAdd(const std::vector<Line>& lines)
{
    // One voucher's lines summed per total first: only what it leaves in a total counts.
    struct Sum {
        Periods* periods;
        int index;
        int64_t amount;
    };
    std::vector<Sum> sums;
    for (const Line& line : lines) {
        Periods* p = &periods(line.GLAccountID, line.GLYear);
        // GLPeriod must be 1 … 12, because the index addresses the twelve-element arrays and the
        // bitset.
        const int index = line.GLPeriod - 1;
        auto same =
            std::find_if(sums.begin(), sums.end(), [&](const Sum& s) { return s.periods == p && s.index == index; });
        if (same == sums.end())
            sums.push_back({p, index, line.amount.raw()});
        else
            same->amount += line.amount.raw();
    }
    // Both the change and the total it leaves must be held by the totals' 64 bits.
    for (const Sum& s : sums) {
        // Every sum is checked before any is added, so a refused voucher leaves every change as it
        // was; the pairs periods() added for it stay untouched, and apply() skips them.
        int64_t change = 0, total = 0;
        if (__builtin_add_overflow(s.periods->change[s.index], s.amount, &change) ||
            __builtin_add_overflow(s.periods->stored[s.index], change, &total))
            return false;
    }
    // A voucher whose lines cancel to 0 in a period still marks that period touched, so apply()
    // writes it (a NULL there becomes 0).
    for (const Sum& s : sums) {
        s.periods->change[s.index] += s.amount;
        s.periods->touched.set(s.index);
    }
    return true;
}

void TotalsChange::apply()
{
    db_.exec(createChange());
    db_.exec("DELETE FROM temp.LedgerTotalsChange");
    std::string sql = "INSERT INTO temp.LedgerTotalsChange VALUES (:GLAccountID, :GLYear, :Row";
    for (int i = 1; i <= 12; ++i) sql += ", :d" + std::to_string(i) + ", :t" + std::to_string(i);
    db::Statement insert(db_, sql + ")");
    for (const auto& [key, p] : totals_) {
        // Pairs that were read but never changed, such as those of a refused voucher, write
        // nothing.
        if (p.touched.none()) continue;
        insert.bind(":GLAccountID", key.first).bind(":GLYear", key.second);
        if (p.row)
            insert.bind(":Row", *p.row);
        else
            insert.bind(":Row", nullptr);
        for (int i = 0; i < 12; ++i) {
            const std::string n = std::to_string(i + 1);
            insert.bind((":d" + n).c_str(), p.change[i]).bind((":t" + n).c_str(), p.touched[i] ? 1 : 0);
        }
        insert.exec();
    }
    applyChange(db_);
}

}  // namespace ledger
