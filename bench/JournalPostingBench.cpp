// Journal posting throughput: unposted four-line vouchers (100,000 of them) posted in one
// run, as the posting dialog does it; reports ledger lines per second.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "ledger/JournalPosting.h"

namespace {

using bench::companyWithVouchers;
using bench::LinesPerVoucher;

void BM_JournalPosting(benchmark::State& state)
{
    const int vouchers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = companyWithVouchers(dir.filePath(QStringLiteral("bench.abs")), vouchers);
        state.ResumeTiming();

        ledger::JournalPosting posting(*db);
        const auto result = posting.post(posting.unposted());
        if (result.posted != vouchers) state.SkipWithError("not every voucher was posted");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(vouchers) * LinesPerVoucher * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_JournalPosting)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
