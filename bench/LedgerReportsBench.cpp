// The trial balance and the general ledger report of one period rendered into the page model
// over a ledger of 1,000,000 history lines on 2,000 accounts (one year, twelve periods,
// every tenth line a payables line whose vendor is looked up), with budgets for half of the
// accounts.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "ledger/GeneralLedgerReport.h"
#include "ledger/TrialBalanceReport.h"

namespace {

// Each account gets 500 of the history lines (1,000,000 / 2,000), spread over all twelve periods.
constexpr int Accounts = 2000;
constexpr int HistoryLines = 1000000;
// Both reports render period 6 of 2024, the only year the history lines carry.
constexpr int Period = 6;

// Builds one INSERT that rolls GLHist up into a row per account for 2024 with OpeningBal 0 and one
// sum per period; p = 3 adds SUM(CASE WHEN GLPeriod = 3 THEN Amount END), which fills Amount3.
std::string periodSums(const char* table)
{
    std::string sql;
    for (int p = 1; p <= 12; ++p) sql += ", SUM(CASE WHEN GLPeriod = " + std::to_string(p) + " THEN Amount END)";
    return std::string("INSERT INTO ") + table +
           " (GLAccountID, GLYear, ActualBudget, OpeningBal, Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, "
           "Amount7, Amount8, Amount9, Amount10, Amount11, Amount12) SELECT GLAccountID, 2024, 'A', 0" +
           sql + " FROM GLHist GROUP BY GLAccountID";
}

void fill(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion) "
        "VALUES (1, 'Bench', 2024, '2020.1')");
    bench::insertSeries(
        db, Accounts,
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) SELECT i, " + bench::zeroPadded("i", 5) +
            ", 'Akun nomor ' || i, 1 + i % 5 FROM n");
    bench::insertSeries(
        db, 300,
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName) SELECT 10000 + i, 'V' || " + bench::zeroPadded("i", 4) +
            ", 'Pemasok ' || i FROM n",
        {}, 0);
    // Line i goes to account 1 + i % 2000 and period 1 + (i / 2000) % 12, so i = 4001 lands on
    // account 2, period 3; four consecutive lines share a JVNumber, and amounts run from
    // -4,980,000 to 4,980,000.
    bench::insertSeries(
        db, HistoryLines,
        "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, "
        "TransDescription, VendorID) SELECT 1 + i % :accounts, 2024, 1 + (i / :accounts) % 12, CASE WHEN i % 10 = 0 "
        "THEN 'AP' ELSE 'GL' END, 'JV', 1000 + i / 4, " +
            bench::dateText("2024", "1 + (i / :accounts) % 12", "1 + i % 28") +
            ", (i % 997) * 10000 - 4980000, 'Baris buku besar ' || i, 10000 + i % 300 FROM n",
        {{":accounts", Accounts}}, 0);
    // The balance rows are summed from GLHist, so they must follow its insert.
    db.exec(periodSums("GLActual"));
    std::string budget = periodSums("GLBudget");
    // The first quoted 'A' in the text is the ActualBudget literal, swapped for 'B'; HAVING keeps
    // the even account IDs, 1,000 of the 2,000.
    budget.replace(budget.find("'A'"), 3, "'B'");
    db.exec(budget + " HAVING GLAccountID % 2 = 0");
}

// The company file, made once and opened as the program's session.
db::Database& ledgerFile() { return bench::openedCompany(fill); }

void BM_TrialBalance(benchmark::State& state)
{
    // Fetched before measureRender, so making the file on the first call falls outside the timed
    // rounds.
    db::Database& db = ledgerFile();
    bench::measureRender(state, [&] {
        TrptTrialBalance report(db, Period, 2024, true);
        return report.render().pageCount();
    });
}

void BM_GeneralLedger(benchmark::State& state)
{
    db::Database& db = ledgerFile();
    bench::measureRender(state, [&] {
        TrptGeneralLedger report(db, Period, 2024, true);
        return report.render().pageCount();
    });
}

void BM_GeneralLedgerFirstPage(benchmark::State& state)
{
    db::Database& db = ledgerFile();
    // Only the layout and its page 0 are asked for, set against the full render of
    // BM_GeneralLedger.
    bench::measureFirstPage(state, [&] {
        TrptGeneralLedger report(db, Period, 2024, true);
        return report.layOut()->page(0) != nullptr;
    });
}

}  // namespace

BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_GeneralLedger)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GeneralLedgerFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
