#include "ledger/LedgerTotals.h"

#include <string>

#include "ledger/PeriodTest.h"

namespace ledger {

void LedgerTotals::add(int64_t glAccountId, int glYear, int glPeriod, db::Money amount)
{
    if (!isLedgerPeriod(glPeriod)) return;   // no total exists for it
    Periods& p = changes_[{glAccountId, glYear}];
    p.amount[glPeriod - 1] += amount.raw();
    p.touched.set(glPeriod - 1);
}

namespace {

// "Amount1 = IIF(:t1, COALESCE(Amount1,0) + :d1, Amount1), …": one fixed statement for every
// account, so no column name is ever chosen at run time.
std::string updateStatement()
{
    std::string sql = "UPDATE GLActual SET ";
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        sql += (i > 1 ? ", " : "") + std::string("Amount") + n + " = IIF(:t" + n + ", COALESCE(Amount" + n + ",0) + :d" +
               n + ", Amount" + n + ")";
    }
    return sql + "\nWHERE rowid = :row";
}

std::string insertStatement()
{
    std::string cols, vals;
    for (int i = 1; i <= 12; ++i) {
        cols += ", Amount" + std::to_string(i);
        vals += ", :d" + std::to_string(i);
    }
    return "INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget" + cols + ")\nVALUES (:GLAccountID, :GLYear, 'A'" +
           vals + ")";
}

const char* const PeriodFlag[12] = {":t1", ":t2", ":t3", ":t4", ":t5", ":t6", ":t7", ":t8", ":t9", ":t10", ":t11", ":t12"};
const char* const PeriodAmount[12] = {":d1", ":d2", ":d3", ":d4", ":d5", ":d6", ":d7", ":d8", ":d9", ":d10", ":d11", ":d12"};

}  // namespace

void LedgerTotals::apply(db::Database& db)
{
    if (changes_.empty()) return;
    db::Statement find(db, "SELECT rowid FROM GLActual WHERE GLAccountID = :GLAccountID AND GLYear = :GLYear\n"
                           "ORDER BY rowid LIMIT 1");
    db::Statement update(db, updateStatement());
    db::Statement insert(db, insertStatement());

    for (const auto& [key, p] : changes_) {
        find.bind(":GLAccountID", key.first).bind(":GLYear", key.second);
        const bool found = find.step();
        const int64_t row = found ? find.getInt64(0) : 0;
        find.reset();
        if (found) {
            for (int i = 0; i < 12; ++i) update.bind(PeriodFlag[i], p.touched[i]).bind(PeriodAmount[i], p.amount[i]);
            update.bind(":row", row).exec();
        } else {
            for (int i = 0; i < 12; ++i) {
                if (p.touched[i]) insert.bind(PeriodAmount[i], p.amount[i]);
                else insert.bind(PeriodAmount[i], nullptr);
            }
            insert.bind(":GLAccountID", key.first).bind(":GLYear", key.second).exec();
        }
    }
    changes_.clear();
}

}  // namespace ledger
