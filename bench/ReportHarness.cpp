/*
 * Timing loops shared by the report and print benchmarks: each runs the caller's closure once per
 * round and records pages or documents a second. batchLacks turns selection and page counts into
 * an error text or nullptr.
 */
#include "ReportHarness.h"

namespace bench {

int measureRender(benchmark::State& state, const std::function<int()>& render)
{
    int pages = 0;
    for (auto _ : state) pages = render();
    state.counters["pages"] = pages;
    return pages;
}

void measureFirstPage(benchmark::State& state, const std::function<bool()>& firstPage)
{
    for (auto _ : state)
        if (!firstPage()) state.SkipWithError("no first page");
}

void measureBatchPrint(benchmark::State& state, int documents, const std::function<const char*()>& printBatch)
{
    for (auto _ : state)
        if (const char* lack = printBatch()) state.SkipWithError(lack);
    state.SetItemsProcessed(state.iterations() * documents);
}

const char* batchLacks(size_t selected, size_t pages, int documents, bool exactPages)
{
    if (selected != size_t(documents)) return "the batch lacks documents";
    // For 100 documents, 101 pages pass unless exactPages is set, and 99 pages always fail.
    if (exactPages ? pages != size_t(documents) : pages < size_t(documents)) return "a document lacks its page";
    return nullptr;
}

}  // namespace bench
