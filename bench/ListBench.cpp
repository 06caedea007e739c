// The journal list over 100,000 and 1,000,000 vouchers: opening it, scrolling to its end and
// refreshing it, as the user does; time per step, and the resident memory the open list holds
// above the program without it ("MB").
#include <benchmark/benchmark.h>

#include <QAction>
#include <QScrollBar>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "ledger/JVsForm.h"
#include "platform/db/Database.h"

namespace {

double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Memory freed by the last run goes back first, so each figure is the list's own.
double settledResidentMB()
{
    malloc_trim(0);
    return residentMB();
}

// The company file of each size, made once.
db::Database& company(int vouchers)
{
    return bench::companyOfSize(
        vouchers, [vouchers](const QString& path) { return bench::companyWithJournalList(path, vouchers); });
}

std::unique_ptr<TfrmJVs> openList(db::Database& db) { return bench::shownList<TfrmJVs>(db); }

// Times `step` over the list (and its opening when `timeOpening`), after an untimed `prepare`;
// records the most resident memory held above the program without the list.
void measure(benchmark::State& state, bool timeOpening, const std::function<void(TfrmJVs&)>& prepare,
             const std::function<bool(TfrmJVs&)>& step, const char* fault)
{
    db::Database& db = company(static_cast<int>(state.range(0)));
    double above = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = settledResidentMB();
        std::unique_ptr<TfrmJVs> list;
        if (!timeOpening) {
            list = openList(db);
            prepare(*list);
        }
        state.ResumeTiming();
        if (timeOpening) list = openList(db);
        const bool ok = step(*list);
        state.PauseTiming();
        above = std::max(above, residentMB() - before);
        if (!ok) state.SkipWithError(fault);
        list.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = above;
}

void BM_OpenList(benchmark::State& state)
{
    measure(
        state, true, {}, [&](TfrmJVs& list) { return list.query().recordCount() == state.range(0); },
        "the list lacks rows");
}

void BM_ScrollListToEnd(benchmark::State& state)
{
    measure(
        state, false, [](TfrmJVs&) {},
        [&](TfrmJVs& list) {
            QTableView* grid = list.grid();
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
            grid->viewport()->grab();
            return list.query().currentRow() == state.range(0) - 1;
        },
        "not at the end");
}

void BM_RefreshList(benchmark::State& state)
{
    QVariant key;
    measure(
        state, false,
        [&](TfrmJVs& list) {
            list.query().setRecNo(int(state.range(0) / 2));
            key = list.currentKey();
        },
        [&](TfrmJVs& list) {
            list.findChild<QAction*>(QStringLiteral("mnuRefresh"))->trigger();
            list.grid()->viewport()->grab();
            return list.currentKey() == key;
        },
        "the refresh lost the row");
}

}  // namespace

BENCHMARK(BM_OpenList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ScrollListToEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RefreshList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
