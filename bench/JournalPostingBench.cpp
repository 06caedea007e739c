// Journal posting throughput: unposted four-line vouchers (100,000 of them) posted in one
// run, as the posting dialog does it, and written through the voucher writer in one
// transaction, as a sub-ledger's posting does; both report ledger lines per second. The
// company file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/DatabaseStructure.h"
#include "ledger/JVWriter.h"
#include "ledger/JournalPosting.h"

namespace {

constexpr int LinesPerVoucher = 4;

std::unique_ptr<db::Database> emptyCompany(const QString& path)
{
    auto db = db::Database::create(path.toStdString());
    core::TDatabaseStructure(*db).CreateDatabase();
    return db;
}

// Writes `vouchers` unposted vouchers spread over 12 periods and 40 accounts.
void writeVouchers(db::Database& db, int vouchers)
{
    db::Transaction tx(db);
    ledger::JVWriter writer(db);
    for (int i = 0; i < vouchers; ++i) {
        ledger::JVDocument jv;
        jv.GLYear = 2025;
        jv.GLPeriod = 1 + i % 12;
        jv.Source = QStringLiteral("AP");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = QDate(2025, jv.GLPeriod, 1 + i % 28);
        jv.TransDescription = QStringLiteral("AP Invoice %1").arg(i);
        jv.links.VendorID = 10000 + i % 300;
        jv.links.APInvoiceID = i;
        const int64_t cents = 1000 + i % 977;
        const int64_t base = 100 + i % 40;
        auto line = [&](int64_t account, int64_t amount) {
            ledger::JVLine l;
            l.GLAccountID = account;
            l.GLAmount = db::Money::fromRaw(amount * 100);
            return l;
        };
        jv.lines = {line(base, cents), line(base + 1, cents / 2), line(500, -cents), line(510, -cents / 2)};
        writer.write(jv);
    }
    tx.commit();
}

void reportLinesPerSecond(benchmark::State& state, int vouchers)
{
    state.counters["lines/s"] =
        benchmark::Counter(double(vouchers) * LinesPerVoucher * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_JournalPosting(benchmark::State& state)
{
    const int vouchers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = emptyCompany(dir.filePath(QStringLiteral("bench.abs")));
        writeVouchers(*db, vouchers);
        state.ResumeTiming();

        ledger::JournalPosting posting(*db);
        const auto result = posting.post(posting.unposted());
        if (result.posted != vouchers) state.SkipWithError("not every voucher was posted");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    reportLinesPerSecond(state, vouchers);
}

void BM_JVWriter(benchmark::State& state)
{
    const int vouchers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = emptyCompany(dir.filePath(QStringLiteral("bench.abs")));
        state.ResumeTiming();

        writeVouchers(*db, vouchers);

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    reportLinesPerSecond(state, vouchers);
}

}  // namespace

BENCHMARK(BM_JournalPosting)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_JVWriter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
