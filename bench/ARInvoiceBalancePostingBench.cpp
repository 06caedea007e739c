// Posting receivables invoices by balance only: 10,000 unposted invoices spread over 500
// customers, counted and posted in one run as the invoice list's posting does it: each claimed
// with its guarded update, its amount gathered for its customer, the customers' balances
// written once per customer at the end. The second run starts from a file already holding
// 500,000 posted invoices of earlier years. Reports invoices per second.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "receivables/InvoiceBalancePosting.h"

namespace {

constexpr int Invoices = 10000;

std::unique_ptr<db::Database> companyWithInvoices(const QString& path, int invoices, int earlier)
{
    auto db = bench::emptyCompany(path);
    db::Transaction tx(*db);
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing,"
          " GLYear, GLPeriod, Posted, UpdateNo)\n"
          "SELECT i, 10000 + i % 500, i, '2025-01-15', 1234567, 1234567, 2025, 1 + i % 12, i <= :earlier, 1"
          " FROM n")
        .bind(":count", invoices + earlier)
        .bind(":earlier", earlier)
        .exec();
    tx.commit();
    return db;
}

void BM_ARInvoiceBalancePosting(benchmark::State& state)
{
    const int invoices = static_cast<int>(state.range(0));
    const int earlier = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = companyWithInvoices(dir.filePath(QStringLiteral("bench.abs")), invoices, earlier);
        state.ResumeTiming();

        receivables::InvoiceBalancePosting posting(*db);
        if (posting.post(posting.unposted()).posted != invoices) state.SkipWithError("not every invoice was posted");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["invoices/s"] =
        benchmark::Counter(double(invoices) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ARInvoiceBalancePosting)
    ->Args({Invoices, 0})
    ->Args({Invoices, 500000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
