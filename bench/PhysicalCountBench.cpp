// Physical count throughput: a count started over 20,000 stocked items in five warehouses
// (100,000 count lines, half the items with a balance row), then, with every third line
// counted differently and the rest left uncounted, its variances applied for all warehouses in
// one run. Reports count lines per second for each step. The company file has the full
// schema, every index included.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "Harness.h"
#include "inventory/PhysicalCount.h"

namespace {

constexpr int Warehouses = 5;

void writeItems(db::Database& db, int items)
{
    db.exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'G1'), (2, 'G2'), (3, 'G3'), (4, 'G4'),"
        " (5, 'G5');");
    bench::insertSeries(db, items,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
                        "SELECT i, printf('%06d', i), 'Barang ' || i, 1, 0 FROM n");
    bench::insertSeries(
        db, items,
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
        "SELECT i, w.w, (i % 17) + 0.5, 0 FROM n, (SELECT 1 AS w UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
        "SELECT 4 UNION ALL SELECT 5) w WHERE i % 2 = 0");
}

const QDateTime Now(QDate(2024, 3, 15), QTime(9, 0));

void BM_StartCount(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    bench::measureOnNewFile(
        state,
        [&](const QString& path) {
            return bench::filledCompany(path, [&](db::Database& db) { writeItems(db, items); });
        },
        [&](db::Database& db) -> const char* {
            if (inventory::PhysicalCount(db).start(0, 0, Now) != items * Warehouses) return "not every item got a line";
            return nullptr;
        });
    bench::perSecond(state, "lines/s", double(items) * Warehouses);
}

void BM_ApplyVariances(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    bench::measureOnNewFile(
        state,
        [&](const QString& path) {
            auto db = bench::filledCompany(path, [&](db::Database& db) { writeItems(db, items); });
            inventory::PhysicalCount(*db).start(0, 0, Now);
            db->exec(
                "UPDATE ICount SET PhysicalQtyOnHand = SystemQtyOnHand + (ICountID % 7) - 3"
                " WHERE ICountID % 3 = 0");
            return db;
        },
        [&](db::Database& db) -> const char* {
            if (inventory::PhysicalCount(db).applyVariances(0, 2024, 3, QDate(2024, 3, 31)).size() != Warehouses)
                return "not one adjustment per warehouse";
            return nullptr;
        });
    bench::perSecond(state, "lines/s", double(items) * Warehouses);
}

}  // namespace

BENCHMARK(BM_StartCount)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ApplyVariances)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
