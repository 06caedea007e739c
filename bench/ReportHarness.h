#pragma once
// The one harness the report and print benchmarks run on: each says how its report is built and
// laid out; the harness runs it round after round and prints the same figures for all.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>

#include "Harness.h"

namespace bench {

// Times `render` (the report built, queried and laid out whole into the page model; returns its
// page count) round after round and prints `pages`. Returns the page count.
int measureRender(benchmark::State& state, const std::function<int()>& render);

// Times what the preview waits for before it shows: `firstPage` builds the report, runs its query
// and lays out its first page; it answers whether there is one.
void measureFirstPage(benchmark::State& state, const std::function<bool()>& firstPage);

// Times `printBatch` (a batch selected as its print dialog opens and laid out, a page or more per
// document) round after round; it returns what the batch lacked, or nullptr. Prints the documents a
// second (items_per_second).
void measureBatchPrint(benchmark::State& state, int documents, const std::function<const char*()>& printBatch);

// What a batch lacks: its `documents` selected and a page for each (`exactPages`: one apiece).
const char* batchLacks(size_t selected, size_t pages, int documents, bool exactPages = false);

}  // namespace bench
