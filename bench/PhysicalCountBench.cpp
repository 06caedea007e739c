// Physical count throughput: a count started over 20,000 stocked items in five warehouses
// (100,000 count lines, half the items with a balance row), then, with every third line
// counted differently and the rest left uncounted, its variances applied for all warehouses in
// one run. Reports count lines per second for each step. The company file has the full
// schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "inventory/PhysicalCount.h"

namespace {

constexpr int Warehouses = 5;

void writeItems(db::Database& db, int items)
{
    db::Transaction tx(db);
    db.exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'G1'), (2, 'G2'), (3, 'G3'), (4, 'G4'),"
        " (5, 'G5');");
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
          "SELECT i, printf('%06d', i), 'Barang ' || i, 1, 0 FROM n")
        .bind(":count", items)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
          "SELECT i, w.w, (i % 17) + 0.5, 0 FROM n, (SELECT 1 AS w UNION ALL SELECT 2 UNION ALL SELECT 3"
          " UNION ALL SELECT 4 UNION ALL SELECT 5) w WHERE i % 2 = 0")
        .bind(":count", items)
        .exec();
    tx.commit();
}

struct Company {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
};

std::unique_ptr<Company> company(int items)
{
    auto c = std::make_unique<Company>();
    c->db = bench::emptyCompany(c->dir.filePath(QStringLiteral("bench.abs")));
    writeItems(*c->db, items);
    return c;
}

const QDateTime Now(QDate(2024, 3, 15), QTime(9, 0));

void BM_StartCount(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto c = company(items);
        state.ResumeTiming();

        if (inventory::PhysicalCount(*c->db).start(0, 0, Now) != items * Warehouses)
            state.SkipWithError("not every item got a line");

        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(items) * Warehouses * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ApplyVariances(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto c = company(items);
        inventory::PhysicalCount count(*c->db);
        count.start(0, 0, Now);
        c->db->exec(
            "UPDATE ICount SET PhysicalQtyOnHand = SystemQtyOnHand + (ICountID % 7) - 3"
            " WHERE ICountID % 3 = 0");
        state.ResumeTiming();

        if (count.applyVariances(0, 2024, 3, QDate(2024, 3, 31)).size() != Warehouses)
            state.SkipWithError("not one adjustment per warehouse");

        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(items) * Warehouses * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_StartCount)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ApplyVariances)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
