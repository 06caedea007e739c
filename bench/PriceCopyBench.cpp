// Price copy throughput: a price list of 50,000 items copied into a second list at +7.5 % with
// two decimals, in one run as the copy dialog does it. The first run inserts every target
// row, the next ones update them in place; reports rows per second. The company file has the
// full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "inventory/PriceCopy.h"

namespace {

void writeItemsWithPrices(db::Database& db, int items)
{
    db::Transaction tx(db);
    bench::insertSeries(db, items,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold)\n"
                        "SELECT i, printf('%06d', i), 'Barang ' || i, 1 + i % 5, 0, 1 FROM n");
    db.exec("INSERT INTO PriceLst (PriceListID, PriceListName) VALUES (1, 'Umum'), (2, 'Grosir')");
    // Prices from 0.0001 to about 1,000,000 with every fourth decimal in use.
    db.exec(
        "INSERT INTO Price (PriceListID, ItemID, UnitPrice) SELECT 1, ItemID, (ItemID * 7919) % 10000000000 "
        "FROM Item");
    tx.commit();
}

template <bool Fresh> void BM_PriceCopy(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    auto db = bench::emptyCompany(dir.filePath(QStringLiteral("bench.abs")));
    writeItemsWithPrices(*db, items);
    inventory::PriceCopy copy(*db);
    copy.PriceListIDFrom = 1;
    copy.PriceListIDTo = 2;
    copy.ChangePercent = 7.5;
    copy.DecimalPlaces = 2;
    if (!Fresh) copy.run();  // the target holds every row: each run updates
    for (auto _ : state) {
        if (Fresh) {
            state.PauseTiming();
            db->exec("DELETE FROM Price WHERE PriceListID = 2");
            state.ResumeTiming();
        }
        if (copy.run().written != items) state.SkipWithError("not every price was written");
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(items) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_PriceCopy<true>)
    ->Name("BM_PriceCopy/insert")
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_PriceCopy<false>)
    ->Name("BM_PriceCopy/update")
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
