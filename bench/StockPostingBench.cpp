// Adjustment posting: unposted adjustments of ten lines each (every tenth a transfer) over 1,000
// items and three warehouses, posted in one run as the posting dialog does it, into an empty
// stock history and into one already holding 1,000,000 lines, on the posting harness (1,000 and
// 10,000 adjustments; x_bare_insert, x_growth).
//
// BM_AdjustmentPerLine posts 10,000 adjustments and, in a file alike, the same documents document
// by document through the stock ledger's per-line form (as the posting ran before its set form),
// and reports how many times faster the set form is as `x_per_line`.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "core/DocumentPosting.h"
#include "inventory/AdjustmentPosting.h"

namespace {

constexpr int LinesPerAdjustment = 10;

void writeAdjustments(db::Database& db, int adjustments)
{
    db::Transaction tx(db);
    // The items and warehouses the lines move (a posting refuses one that is not there).
    db.exec("INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1)"
            " ON CONFLICT DO NOTHING");
    db.exec(
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang'), (3, 'Toko')"
        " ON CONFLICT DO NOTHING");
    bench::insertSeries(db, 1000,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
                        "SELECT i, 'I-' || i, 'Barang ' || i, 1, 0 FROM n WHERE true ON CONFLICT DO NOTHING");
    bench::insertSeries(db, adjustments,
                        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, "
                        "FromWarehouseID, Posted, UpdateNo, IsBalance)\n"
                        "SELECT i, 2024, 1 + i % 12, '2024-01-15', 'Penyesuaian ' || i, 1 + i % 3, CASE WHEN i % 10 = "
                        "0 THEN 1 + (i + 1) % 3 "
                        "ELSE 0 END, 0, 0, 0 FROM n");
    bench::insertSeries(db, adjustments * LinesPerAdjustment,
                        "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity)\n"
                        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % 1000, (i % 9) - 4 + 0.25 FROM n",
                        {{":per", LinesPerAdjustment}}, 0);
    tx.commit();
}

std::unique_ptr<db::Database> company(const QString& path, int existing, int adjustments)
{
    auto db = bench::companyWithStockLines(path, existing);
    writeAdjustments(*db, adjustments);
    return db;
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_AdjustmentPosting",
    {[](const QString& path, int adjustments, int existing) { return company(path, existing, adjustments); },
     bench::postAll<inventory::AdjustmentPosting>},
    {{1000, 0}, {1000, 1000000}}, {"adjustments", "stock_history"});

void BM_AdjustmentPerLine(benchmark::State& state)
{
    const int adjustments = static_cast<int>(state.range(0));
    const int existing = static_cast<int>(state.range(1));
    double setNs = 0, perLineNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = company(dir.filePath(QStringLiteral("bench.abs")), existing, adjustments);
        auto reference = company(dir.filePath(QStringLiteral("per-line.abs")), existing, adjustments);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        inventory::AdjustmentPosting posting(*db);
        const auto result = posting.post(posting.unposted());
        setNs += double(timer.nsecsElapsed());
        if (result.posted != adjustments) state.SkipWithError("not every adjustment was posted");

        state.PauseTiming();
        timer.restart();
        {
            core::DocumentPosting perLine(*reference, "IAdjust", "AdjustmentID");
            inventory::StockLedger stock(*reference);
            const auto r = perLine.post(perLine.unposted(), [&](const core::CountedDocument& d) {
                inventory::AdjustmentPosting::moveStock(*reference, stock, d.key);
            });
            if (r.posted != adjustments) state.SkipWithError("the per-line form did not post every adjustment");
        }
        perLineNs += double(timer.nsecsElapsed());
        db.reset();
        reference.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(
        double(adjustments) * LinesPerAdjustment * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_per_line"] = setNs > 0 ? perLineNs / setNs : 0;
    state.counters["per_line_ms"] = perLineNs / 1e6 / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_AdjustmentPerLine)->Args({10000, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
