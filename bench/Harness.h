#pragma once
// What every benchmark harness shares: rates, and rounds that each run on a new company file.
#include <benchmark/benchmark.h>

#include <QString>

#include <functional>
#include <memory>

#include "platform/db/Database.h"

namespace bench {

// `perRound` units a second of the benchmark's time, printed as `name` (rows/s, cheques/s).
void perSecond(benchmark::State& state, const char* name, double perRound);

// Times `run` round after round, each on a new company file `make` makes (the making, and the
// closing of the file, untimed); `run` returns what went wrong, or nullptr.
void measureOnNewFile(benchmark::State& state,
                      const std::function<std::unique_ptr<db::Database>(const QString& path)>& make,
                      const std::function<const char*(db::Database&)>& run);

}  // namespace bench
