// Journal posting: unposted four-line vouchers (10,000, and 100,000 for the growth) posted in one
// run, as the posting dialog does it, into an empty history and into one already holding
// 1,000,000 lines of the same year and accounts, on the posting harness (x_bare_insert,
// x_growth); and 100,000 written through the voucher writer in one transaction, as a
// sub-ledger's posting does (ledger lines per second). The company file has the full schema,
// every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "ledger/JournalPosting.h"

namespace {

using bench::LinesPerVoucher;
using bench::writeVouchers;

void BM_JournalPosting(benchmark::State& state)
{
    bench::measurePosting(state, {[](const QString& path, int vouchers, int existing) {
                                      auto db = bench::companyWithLedgerLines(path, existing);
                                      writeVouchers(*db, vouchers);
                                      return db;
                                  },
                                  bench::postAll<ledger::JournalPosting>});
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
    ->Args({10000, 0})
    ->Args({10000, 1000000})
    ->ArgNames({"vouchers", "history"})
    ->Apply(bench::postingSettings);
BENCHMARK(BM_JVWriter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
