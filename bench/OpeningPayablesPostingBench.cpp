// Posting the opening payables: 10,000 unposted opening invoices in a foreign currency (so
// each is converted and its voucher carries an exchange line) spread over 200 vendors, with
// 10,000 ordinary invoices beside them that the run must leave alone, counted and posted in
// one run as the opening posting dialog does it: each claimed with its guarded update, its
// voucher of three lines written through the voucher writer, the vendors' balances written
// once per vendor at the end. Reports opening invoices per second. The second run starts from
// a file already holding a million journal vouchers of earlier years.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "payables/OpeningPosting.h"

namespace {

constexpr int Invoices = 10000;

std::unique_ptr<db::Database> companyWithOpenings(const QString& path, int invoices, int earlierVouchers)
{
    auto db = earlierVouchers > 0 ? bench::companyWithJournalList(path, earlierVouchers) : bench::emptyCompany(path);
    db::Transaction tx(*db);
    if (earlierVouchers > 0)
        db->prepare("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (:id, 1001)")
            .bind(":id", earlierVouchers + 1)
            .exec();
    db->exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
        " (2, '2100', 'Hutang Dagang', 2), (3, '7100', 'Selisih Kurs', 4), (10, '1400', 'Persediaan', 1);"
        "UPDATE Company SET DfltInventoryGLAccountID = 10;"
        "INSERT INTO Company (DfltInventoryGLAccountID) SELECT 10 WHERE NOT EXISTS (SELECT 1 FROM Company);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
        " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
        " VALUES (3, 'USD', 15000.5, 2, 2, 2, 2, 3)");
    // Odd identifiers are opening invoices, even ones ordinary invoices.
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, Owing,"
          " GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo)\n"
          "SELECT i, 10000 + i % 200, 'S' || i, '2024-12-31', '2025-01-30', 1234567, 1234567,"
          " 2024, 12, 0, 3, i % 2, 1 FROM n")
        .bind(":count", 2 * invoices)
        .exec();
    tx.commit();
    return db;
}

void BM_OpeningPayablesPosting(benchmark::State& state)
{
    const int invoices = static_cast<int>(state.range(0));
    const int earlierVouchers = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = companyWithOpenings(dir.filePath(QStringLiteral("bench.abs")), invoices, earlierVouchers);
        state.ResumeTiming();

        payables::OpeningPosting posting(*db);
        const payables::InvoicePosting::Result r = posting.post(posting.unposted());
        if (r.posted != invoices || !r.refused.empty()) state.SkipWithError("not every opening invoice was posted");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["invoices/s"] =
        benchmark::Counter(double(invoices) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_OpeningPayablesPosting)
    ->Args({Invoices, 0})
    ->Args({Invoices, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
