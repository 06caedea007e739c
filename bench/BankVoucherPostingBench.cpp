// Posting bank receipts with account lines into journal vouchers: 20,000 unposted receipts of
// two lines each, counted and posted in one run as the list's posting dialog does it (each
// claimed with its guarded update, its journal voucher of three lines written through the
// voucher writer); reports receipts per second. The company file has the full schema, every
// index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "bank/VoucherJournalPosting.h"

namespace {

constexpr int Receipts = 20000;

std::unique_ptr<db::Database> companyWithReceipts(const QString& path, int receipts)
{
    auto db = bench::emptyCompany(path);
    db::Transaction tx(*db);
    db->exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
        " (2, '1200', 'Bank', 1), (10, '4100', 'Penjualan', 3), (11, '4200', 'Pendapatan Lain', 3);"
        "INSERT INTO Bank (BankID, BankName, CurrencyID, BankGLAccountID) VALUES (1, 'Bank BCA', 1, 2)");
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO BankIn (BankInID, BankInNo, GLYear, GLPeriod, BankInDate, BankID, Description, BankInAmount,"
          " Posted, UpdateNo)\n"
          "SELECT i, CAST(1000 + i AS TEXT), 2025, 1 + i % 12, '2025-01-15', 1, 'Setoran ' || i, 15000000, 0, 1"
          " FROM n")
        .bind(":count", receipts)
        .exec();
    db->exec(
        "INSERT INTO BankInDet (BankInID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
        " SELECT BankInID, 1, 10, NULL, 10000000 FROM BankIn;"
        "INSERT INTO BankInDet (BankInID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
        " SELECT BankInID, 2, 11, NULL, 5000000 FROM BankIn");
    tx.commit();
    return db;
}

void BM_BankReceiptPosting(benchmark::State& state)
{
    const int receipts = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = companyWithReceipts(dir.filePath(QStringLiteral("bench.abs")), receipts);
        state.ResumeTiming();

        bank::VoucherJournalPosting posting(*db, bank::receiptKind());
        if (posting.post(posting.unposted()).posted != receipts) state.SkipWithError("not every receipt was posted");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["receipts/s"] =
        benchmark::Counter(double(receipts) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_BankReceiptPosting)->Arg(Receipts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
