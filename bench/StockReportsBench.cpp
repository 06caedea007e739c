// The stock reports rendered into the page model. The perpetual reports by item, detailed and
// summary, over 10,000 items with 100 history rows each (1,000,000 rows over 2023 to 2025, all
// types, two warehouses), for period 6 of 2024, so that about two thirds of each item's history
// is read back to the start of the period; the value report per type, item and warehouse over
// 100,000 balance rows (50,000 items in two warehouses, five item types, both costing
// methods). The company files have the full schema, every index included.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "inventory/PerpetualReport.h"
#include "inventory/StockValueReport.h"

namespace {

constexpr int Items = 10000;
constexpr int RowsPerItem = 100;
constexpr int ValueItems = 50000;

void fillStock(db::Database& db)
{
    db.exec("INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1)");
    db.exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::insertSeries(db, Items,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
                        "SELECT i, printf('B%06d', i), 'Barang nomor ' || i, 1, 0 FROM n");
    db.exec(
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) "
        "SELECT ItemID, 1, 500 + ItemID % 37, 0 FROM Item UNION ALL "
        "SELECT ItemID, 2, 100, 0 FROM Item WHERE ItemID % 2 = 0");
    // Row i of an item: month i % 36 from January 2023, type 1 + i % 6, a purchase return
    // on every other type 6.
    bench::insertSeries(db, Items * RowsPerItem,
                        "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, "
                        "TransDescription, POReturnID, SOReturnID)\n"
                        "SELECT 1 + i / :per, 1 + i % 2, 2023 + (i % 36) / 12, 1 + i % 12, 1 + i % 6,\n"
                        "printf('%04d-%02d-%02d', 2023 + (i % 36) / 12, 1 + i % 12, 1 + i % 28), 1 + i % 5,\n"
                        "'Transaksi ' || i, CASE WHEN i % 12 = 5 THEN i END, CASE WHEN i % 12 = 11 THEN i END FROM n",
                        {{":per", RowsPerItem}}, 0);
}

// Made on first use, which each benchmark asks for before its timing starts.
db::Database& stockFile()
{
    static bench::CompanyFile file(fillStock);
    return file.db();
}

// 50,000 items of five types in two warehouses: 100,000 balance rows.
void fillValue(db::Database& db)
{
    db.exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Bahan', 1, 1), "
        "(2, 'Barang Jadi', 1, 2), (3, 'Kemasan', 1, 1), (4, 'Suku Cadang', 1, 2), (5, 'Lain-lain', 1, 1)");
    db.exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::insertSeries(
        db, ValueItems,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, StandardCost, "
        "WgtAvgCost)\n"
        "SELECT i, printf('B%06d', i), 'Barang nomor ' || i, 1 + i % 5, 0, 10050 + i % 1000, 20000 + i % 777 "
        "FROM n");
    db.exec(
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) "
        "SELECT ItemID, W.WarehouseID, 1 + (ItemID * W.WarehouseID) % 97 + 0.25, 0 FROM Item, Warehse W");
}

void BM_ValueByTypeItemWhse(benchmark::State& state)
{
    static bench::CompanyFile file(fillValue);
    bench::measureRender(state, [] {
        TrptStockValue report(file.db(), TrptStockValue::ByTypeItemWhse, true);
        return report.render().pageCount();
    });
    bench::perSecond(state, "rows/s", 2.0 * ValueItems);
}

void renderLayout(benchmark::State& state, TrptPerpetual::Layout layout)
{
    db::Database& db = stockFile();
    bench::measureRender(state, [&] {
        TrptPerpetual report(db, layout, true);
        report.GLYear = 2024;
        report.GLPeriod = 6;
        report.setPeriodCaption(QStringLiteral("Periode: 06/2024"));
        return report.render().pageCount();
    });
    bench::perSecond(state, "items/s", Items);
}

void BM_PerpetualByItem(benchmark::State& state) { renderLayout(state, TrptPerpetual::ByItem); }
void BM_PerpetualSummaryByItem(benchmark::State& state) { renderLayout(state, TrptPerpetual::SummaryByItem); }

}  // namespace

BENCHMARK(BM_PerpetualByItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PerpetualSummaryByItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ValueByTypeItemWhse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
