// Journal posting throughput: unposted four-line vouchers (100,000 of them) posted in one run,
// as the posting dialog does it, into an empty history and into one already holding 1,000,000
// lines of the same year and accounts; and written through the voucher writer in one
// transaction, as a sub-ledger's posting does. Both report ledger lines per second. The
// company file has the full schema, every index included.
//
// Every posting iteration also times the reference the posting is measured against: the bare
// INSERT … SELECT of the same history rows from an in-memory staging table, into a file alike
// (same rows, same indexes, same commit and checkpoint), and reports the ratio as
// `x_bare_insert` (the posting's time over the reference's).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchCompany.h"
#include "ledger/JournalPosting.h"

namespace {

using bench::LinesPerVoucher;
using bench::writeVouchers;

const char* const HistoryColumns =
    "GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, GLPeriod, Source, TransType, JVNumber, "
    "TransDate, Amount, TransDescription, VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID, JVID, "
    "Reconciled, Reconciling";

// The rows the posting writes, as it writes them, staged in memory (not timed).
void stageReference(db::Database& db)
{
    db.exec(
        std::string("CREATE TEMP TABLE Reference AS\n"
                    "SELECT d.GLAccountID, d.SubAccount1ID, d.SubAccount2ID, d.SubAccount3ID, j.GLYear, j.GLPeriod, "
                    "j.Source, j.TransType, j.JVNumber, j.TransDate, d.GLAmount AS Amount, j.TransDescription, "
                    "j.VendorID, j.APInvoiceID, j.ChequeID, j.CustomerID, j.ARInvoiceID, j.PaymentID, d.JVID, "
                    "0 AS Reconciled, 0 AS Reconciling\n"
                    "FROM main.JV j JOIN main.JVDet d ON d.JVID = j.JVID ORDER BY j.JVID, d.Seq"));
}

// The bare insert of the staged rows, with the posting's commit and checkpoint.
void insertReference(db::Database& db)
{
    db::CheckpointAfterRun checkpoint(db);
    db::Transaction tx(db);
    db.exec(std::string("INSERT INTO main.GLHist (") + HistoryColumns + ")\nSELECT " + HistoryColumns +
            " FROM temp.Reference ORDER BY rowid");
    tx.commit();
}

std::unique_ptr<db::Database> company(const QTemporaryDir& dir, const char* file, int existingLines)
{
    const QString path = dir.filePath(QString::fromLatin1(file));
    if (existingLines == 0) return bench::emptyCompany(path);
    return bench::copyOfTemplate(QStringLiteral("ledger-%1").arg(existingLines), path,
                                 [&](db::Database& db) { bench::addLedgerHistory(db, existingLines); });
}

void BM_JournalPosting(benchmark::State& state)
{
    const int vouchers = static_cast<int>(state.range(0));
    const int existing = static_cast<int>(state.range(1));
    double postingNs = 0, referenceNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = company(dir, "bench.abs", existing);
        writeVouchers(*db, vouchers);
        auto reference = company(dir, "reference.abs", existing);
        writeVouchers(*reference, vouchers);
        stageReference(*reference);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        ledger::JournalPosting posting(*db);
        const auto result = posting.post(posting.unposted());
        postingNs += double(timer.nsecsElapsed());
        if (result.posted != vouchers) state.SkipWithError("not every voucher was posted");

        state.PauseTiming();
        timer.restart();
        insertReference(*reference);
        referenceNs += double(timer.nsecsElapsed());
        db.reset();
        reference.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(double(vouchers) * LinesPerVoucher * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["x_bare_insert"] = referenceNs > 0 ? postingNs / referenceNs : 0;
    state.counters["bare_insert_ms"] = referenceNs / 1e6 / double(state.iterations());
}

void BM_JVWriter(benchmark::State& state)
{
    const int vouchers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = bench::emptyCompany(dir.filePath(QStringLiteral("bench.abs")));
        state.ResumeTiming();

        writeVouchers(*db, vouchers);

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(double(vouchers) * LinesPerVoucher * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_JournalPosting)
    ->Args({100000, 0})
    ->Args({100000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_JVWriter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
