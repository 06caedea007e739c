// Adjustment posting throughput: 10,000 unposted adjustments of ten lines each (every tenth a
// transfer) over 1,000 items and three warehouses, posted in one run as the posting dialog does
// it, into an empty stock history and into one already holding 1,000,000 lines; reports
// adjustment lines per second. The company file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "inventory/AdjustmentPosting.h"

namespace {

constexpr int LinesPerAdjustment = 10;

void writeAdjustments(db::Database& db, int adjustments)
{
    db::Transaction tx(db);
    db.prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
               "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID,"
               " FromWarehouseID, Posted, UpdateNo, IsBalance)\n"
               "SELECT i, 2024, 1 + i % 12, '2024-01-15', 'Penyesuaian ' || i, 1 + i % 3,"
               " CASE WHEN i % 10 = 0 THEN 1 + (i + 1) % 3 ELSE 0 END, 0, 0, 0 FROM n")
        .bind(":count", adjustments)
        .exec();
    db.prepare("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last)\n"
               "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity)\n"
               "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % 1000, (i % 9) - 4 + 0.25 FROM n")
        .bind(":last", adjustments * LinesPerAdjustment - 1)
        .bind(":per", LinesPerAdjustment)
        .exec();
    tx.commit();
}

void BM_AdjustmentPosting(benchmark::State& state)
{
    const int adjustments = static_cast<int>(state.range(0));
    const int existing = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.abs"));
        auto db = existing == 0 ? bench::emptyCompany(path)
                                : bench::copyOfTemplate(QStringLiteral("stock-%1").arg(existing), path,
                                                        [&](db::Database& d) { bench::addStockHistory(d, existing); });
        writeAdjustments(*db, adjustments);
        state.ResumeTiming();

        inventory::AdjustmentPosting posting(*db);
        const auto result = posting.post(posting.unposted());
        if (result.posted != adjustments) state.SkipWithError("not every adjustment was posted");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(double(adjustments) * LinesPerAdjustment * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_AdjustmentPosting)
    ->Args({10000, 0})
    ->Args({10000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
