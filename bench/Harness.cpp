/*
 * Runs benchmark rounds that each get a new company file in a temporary directory, timing only the
 * run on it, and turns per-round counts into rate counters.
 */
#include "Harness.h"

#include <QTemporaryDir>

#include "BenchCompany.h"

namespace bench {

void perSecond(benchmark::State& state, const char* name, double perRound)
{
    // kIsRate divides the total by the timed seconds, so 2,000 cheques × 3 rounds over 6 s reads
    // 1,000 cheques/s.
    state.counters[name] = benchmark::Counter(perRound * double(state.iterations()), benchmark::Counter::kIsRate);
}

void measureOnNewFile(benchmark::State& state,
                      const std::function<std::unique_ptr<db::Database>(const QString& path)>& make,
                      const std::function<const char*(db::Database&)>& run)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = make(dir.filePath(QStringLiteral("bench.abs")));
        state.ResumeTiming();

        if (const char* fault = run(*db)) state.SkipWithError(fault);

        state.PauseTiming();
        // The database is closed before dropCompany removes its file.
        db.reset();
        dropCompany(dir.filePath(QStringLiteral("bench.abs")));
        state.ResumeTiming();
    }
}

}  // namespace bench
