#include "ledger/LedgerTotals.h"

namespace ledger {

namespace {

// The change of one account and year: per period its amount (dN) and whether any line fell
// into it (tN), and the totals row that takes it (Row; NULL when there is none yet).
std::string createChange()
{
    std::string sql = "CREATE TEMP TABLE IF NOT EXISTS LedgerTotalsChange (GLAccountID INTEGER, GLYear INTEGER, Row INTEGER";
    for (int i = 1; i <= 12; ++i) sql += ", d" + std::to_string(i) + " INTEGER, t" + std::to_string(i) + " INTEGER";
    return sql + ")";
}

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
        sql += std::string(", ") + sign + "SUM(IIF(GLPeriod = " + n + ", Amount, 0)), MAX(GLPeriod = " + n + ")";
    }
    return sql + "\nFROM (SELECT GLAccountID, GLYear, GLPeriod, SUM(Amount) AS Amount FROM main.GLHist\nWHERE (" +
           condition + ") AND GLPeriod BETWEEN 1 AND 12\nGROUP BY GLAccountID, GLYear, GLPeriod) p\n" +
           "GROUP BY GLAccountID, GLYear";
}

// "Amount1 = IIF(c.t1, COALESCE(Amount1,0) + c.d1, Amount1), …": a period no line fell into
// keeps what it holds, even when empty.
std::string updateTotals()
{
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
    return "INSERT INTO main.GLActual (GLAccountID, GLYear, ActualBudget" + cols + ")\nSELECT GLAccountID, GLYear, 'A'" +
           vals + "\nFROM temp.LedgerTotalsChange WHERE Row IS NULL\nORDER BY GLAccountID, GLYear";
}

}  // namespace

void moveTotalsByHistory(db::Database& db, const std::string& condition, TotalsDirection direction,
                         const std::function<void(db::Statement&)>& bind)
{
    db.exec(createChange());
    db.exec("DELETE FROM temp.LedgerTotalsChange");
    db::Statement gather(db, gatherChange(condition, direction));
    if (bind) bind(gather);
    gather.exec();
    db.exec(updateTotals());
    db.exec(insertTotals());
    db.exec("DELETE FROM temp.LedgerTotalsChange");
}

}  // namespace ledger
