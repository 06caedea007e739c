// The receivables aging, in detail and in summary, and the aging with a minimum owed (which
// reads every customer's open total), rendered into the page model over 100,000 open invoices
// spread over 5,000 customers in three currencies (one at rate 0, one at rate 1, one
// converting) and dated over the two years before the as-of date; and the customer statements
// over the same file. The company file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "receivables/ARStatementsReport.h"
#include "receivables/AgedReceivablesReport.h"

namespace {

constexpr int Customers = 5000;
constexpr int Invoices = 100000;

class ReceivablesFile {
public:
    ReceivablesFile() : db_(bench::emptyCompany(dir_.filePath(QStringLiteral("receivables.abs"))))
    {
        db::Transaction tx(*db_);
        db_->exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
            "APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID) VALUES "
            "(1, 'Rupiah', 1, 1, 1, 1, 1, 1, 1), (2, 'USD', 15000, 1, 1, 1, 1, 1, 1), (3, 'Tanpa Kurs', 0, 1, 1, 1, 1, "
            "1, 1)");
        db_->prepare(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
               "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Phone, AddressLine1, City, "
               "PrintStatement)\n"
               "SELECT i, printf('C%05d', i), 'Konsumen nomor ' || i, 1 + i % 3, '021-' || i, 'Jl. ' || i, "
               "'Bandung', 1 FROM n")
            .bind(":count", Customers)
            .exec();
        db_->prepare(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
               "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, NetDays, "
               "GLPeriod, GLYear, Posted)\n"
               "SELECT i, 1 + i % :customers, printf('F%07d', i), date('2024-12-31', '-' || (i % 730) || ' days'),\n"
               "1000000 + i % 99991, 1000000 + i % 99991, 30, 1 + i % 12, 2024, i % 2 FROM n")
            .bind(":count", Invoices)
            .bind(":customers", Customers)
            .exec();
        tx.commit();
    }
    db::Database& db() { return *db_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
};

ReceivablesFile& receivablesFile()
{
    static ReceivablesFile file;
    return file;
}

void countPages(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

template <class Layout> void renderAged(benchmark::State& state, db::Money minOwing)
{
    db::Database& db = receivablesFile().db();
    int pages = 0;
    for (auto _ : state) {
        Layout report(db, true);
        report.setAsOfDate(QDate(2024, 12, 31));
        report.setMinimums(minOwing, 0);
        pages = report.render().pageCount();
    }
    countPages(state, pages);
}

void BM_AgedTrialBalance(benchmark::State& state) { renderAged<TrptAgedTrialBalance>(state, {}); }
void BM_AgedReceivablesSummary(benchmark::State& state) { renderAged<TrptAgedReceivablesSummary>(state, {}); }
// Half the customers owe less than the minimum.
void BM_AgedTrialBalanceMinimum(benchmark::State& state)
{
    renderAged<TrptAgedTrialBalance>(state, db::Money::fromDouble(2100));
}

// What the preview waits for before it shows: the query and the first page laid out.
void BM_AgedTrialBalanceFirstPage(benchmark::State& state)
{
    db::Database& db = receivablesFile().db();
    for (auto _ : state) {
        TrptAgedTrialBalance report(db, true);
        report.setAsOfDate(QDate(2024, 12, 31));
        report.setMinimums({}, 0);
        if (!report.layOut()->page(0)) state.SkipWithError("no first page");
    }
}

void BM_ARStatements(benchmark::State& state)
{
    db::Database& db = receivablesFile().db();
    int pages = 0;
    for (auto _ : state) {
        TrptARStatements report(db, true);
        report.setAsOfDate(QDate(2024, 12, 31));
        report.setSelection(receivables::customerSelection());
        pages = report.render().pageCount();
    }
    countPages(state, pages);
}

}  // namespace

BENCHMARK(BM_AgedTrialBalance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedReceivablesSummary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedTrialBalanceMinimum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedTrialBalanceFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ARStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
