// Journal posting throughput: unposted four-line vouchers (100,000 of them) posted in one
// run, as the posting dialog does it, and written through the voucher writer in one
// transaction, as a sub-ledger's posting does; both report ledger lines per second. The
// company file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "ledger/JournalPosting.h"

namespace {

using bench::emptyCompany;
using bench::LinesPerVoucher;
using bench::writeVouchers;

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
