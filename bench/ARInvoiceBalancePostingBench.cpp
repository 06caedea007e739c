// Posting receivables invoices by balance only: 1,000 (and 10,000) unposted invoices spread
// over 500 customers, counted and posted in one run as the invoice list's posting does it: each
// claimed with its guarded update, its amount gathered for its customer, the customers'
// balances written once per customer at the end. The second run starts from a file already
// holding 500,000 posted invoices of earlier years. Runs on the posting harness (x_bare_insert,
// x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "receivables/InvoiceBalancePosting.h"

namespace {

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
    bench::measurePosting(state, {companyWithInvoices, bench::postAll<receivables::InvoiceBalancePosting>});
}

}  // namespace

BENCHMARK(BM_ARInvoiceBalancePosting)
    ->Args({1000, 0})
    ->Args({1000, 500000})
    ->ArgNames({"invoices", "earlier_invoices"})
    ->Apply(bench::postingSettings);

BENCHMARK_MAIN();
