// The receivables aging, in detail and in summary, and the aging with a minimum owed (which
// reads every customer's open total), rendered into the page model over 100,000 open invoices
// spread over 5,000 customers in three currencies (one at rate 0, one at rate 1, one
// converting) and dated over the two years before the as-of date; and the customer statements
// over the same file. The company file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "receivables/ARStatementsReport.h"
#include "receivables/AgedReceivablesReport.h"

namespace {

constexpr int Customers = 5000;
constexpr int Invoices = 100000;

void fill(db::Database& db)
{
    bench::addCurrencies(db);
    bench::insertSeries(
        db, Customers,
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Phone, AddressLine1, City, "
        "PrintStatement)\n"
        "SELECT i, printf('C%05d', i), 'Konsumen nomor ' || i, 1 + i % 3, '021-' || i, 'Jl. ' || i, "
        "'Bandung', 1 FROM n");
    bench::insertSeries(
        db, Invoices,
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, NetDays, "
        "GLPeriod, GLYear, Posted)\n"
        "SELECT i, 1 + i % :customers, printf('F%07d', i), date('2024-12-31', '-' || (i % 730) || ' days'),\n"
        "1000000 + i % 99991, 1000000 + i % 99991, 30, 1 + i % 12, 2024, i % 2 FROM n",
        {{":customers", Customers}});
}

// Made on first use, which each benchmark asks for before its timing starts.
db::Database& receivablesFile()
{
    static bench::CompanyFile file(fill);
    return file.db();
}

// The report of every customer as of the end of 2024, owing at least `minOwing`.
template <class Layout> void asOfYearEnd(Layout& report, db::Money minOwing = {})
{
    report.setAsOfDate(QDate(2024, 12, 31));
    report.setMinimums(minOwing, 0);
}

template <class Layout> void renderAged(benchmark::State& state, db::Money minOwing)
{
    db::Database& db = receivablesFile();
    const int pages = bench::measureRender(state, [&] {
        Layout report(db, true);
        asOfYearEnd(report, minOwing);
        return report.render().pageCount();
    });
    bench::perSecond(state, "pages/s", pages);
}

void BM_AgedTrialBalance(benchmark::State& state) { renderAged<TrptAgedTrialBalance>(state, {}); }
void BM_AgedReceivablesSummary(benchmark::State& state) { renderAged<TrptAgedReceivablesSummary>(state, {}); }
// Half the customers owe less than the minimum.
void BM_AgedTrialBalanceMinimum(benchmark::State& state)
{
    renderAged<TrptAgedTrialBalance>(state, db::Money::fromDouble(2100));
}

void BM_AgedTrialBalanceFirstPage(benchmark::State& state)
{
    db::Database& db = receivablesFile();
    bench::measureFirstPage(state, [&] {
        TrptAgedTrialBalance report(db, true);
        asOfYearEnd(report);
        return report.layOut()->page(0) != nullptr;
    });
}

void BM_ARStatements(benchmark::State& state)
{
    db::Database& db = receivablesFile();
    const int pages = bench::measureRender(state, [&] {
        TrptARStatements report(db, true);
        report.setAsOfDate(QDate(2024, 12, 31));
        report.setSelection(receivables::customerSelection());
        return report.render().pageCount();
    });
    bench::perSecond(state, "pages/s", pages);
}

}  // namespace

BENCHMARK(BM_AgedTrialBalance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedReceivablesSummary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedTrialBalanceMinimum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedTrialBalanceFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ARStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
