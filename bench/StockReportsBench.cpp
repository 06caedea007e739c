// The stock reports rendered into the page model. The perpetual reports by item, detailed and
// summary, over 10,000 items with 100 history rows each (1,000,000 rows over 2023 to 2025, all
// types, two warehouses), for period 6 of 2024, so that about two thirds of each item's history
// is read back to the start of the period; the value report per type, item and warehouse over
// 100,000 balance rows (50,000 items in two warehouses, five item types, both costing
// methods). The company files have the full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "inventory/PerpetualReport.h"
#include "inventory/StockValueReport.h"

namespace {

constexpr int Items = 10000;
constexpr int RowsPerItem = 100;
constexpr int ValueItems = 50000;

class StockFile {
public:
    StockFile() : db_(bench::emptyCompany(dir_.filePath(QStringLiteral("bench.abs"))))
    {
        db::Transaction tx(*db_);
        db_->exec("INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1)");
        db_->exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
        db_->prepare(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
               "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
               "SELECT i, printf('B%06d', i), 'Barang nomor ' || i, 1, 0 FROM n")
            .bind(":count", Items)
            .exec();
        db_->exec(
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) "
            "SELECT ItemID, 1, 500 + ItemID % 37, 0 FROM Item UNION ALL "
            "SELECT ItemID, 2, 100, 0 FROM Item WHERE ItemID % 2 = 0");
        // Row i of an item: month i % 36 from January 2023, type 1 + i % 6, a purchase return
        // on every other type 6.
        db_->prepare(
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last)\n"
               "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, "
               "TransDescription, POReturnID, SOReturnID)\n"
               "SELECT 1 + i / :per, 1 + i % 2, 2023 + (i % 36) / 12, 1 + i % 12, 1 + i % 6,\n"
               "printf('%04d-%02d-%02d', 2023 + (i % 36) / 12, 1 + i % 12, 1 + i % 28), 1 + i % 5,\n"
               "'Transaksi ' || i, CASE WHEN i % 12 = 5 THEN i END, CASE WHEN i % 12 = 11 THEN i END FROM n")
            .bind(":last", Items * RowsPerItem - 1)
            .bind(":per", RowsPerItem)
            .exec();
        tx.commit();
    }
    db::Database& db() { return *db_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
};

StockFile& stockFile()
{
    static StockFile file;
    return file;
}

// 50,000 items of five types in two warehouses: 100,000 balance rows.
class ValueFile {
public:
    ValueFile() : db_(bench::emptyCompany(dir_.filePath(QStringLiteral("value.abs"))))
    {
        db::Transaction tx(*db_);
        db_->exec(
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Bahan', 1, 1), "
            "(2, 'Barang Jadi', 1, 2), (3, 'Kemasan', 1, 1), (4, 'Suku Cadang', 1, 2), (5, 'Lain-lain', 1, 1)");
        db_->exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
        db_->prepare(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
               "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, StandardCost, "
               "WgtAvgCost)\n"
               "SELECT i, printf('B%06d', i), 'Barang nomor ' || i, 1 + i % 5, 0, 10050 + i % 1000, "
               "20000 + i % 777 FROM n")
            .bind(":count", ValueItems)
            .exec();
        db_->exec(
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) "
            "SELECT ItemID, W.WarehouseID, 1 + (ItemID * W.WarehouseID) % 97 + 0.25, 0 FROM Item, Warehse W");
        tx.commit();
    }
    db::Database& db() { return *db_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
};

void BM_ValueByTypeItemWhse(benchmark::State& state)
{
    static ValueFile file;
    int pages = 0;
    for (auto _ : state) {
        TrptStockValue report(file.db(), TrptStockValue::ByTypeItemWhse, true);
        pages = report.render().pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["rows/s"] =
        benchmark::Counter(2.0 * ValueItems * double(state.iterations()), benchmark::Counter::kIsRate);
}

void renderLayout(benchmark::State& state, TrptPerpetual::Layout layout)
{
    db::Database& db = stockFile().db();
    int pages = 0;
    for (auto _ : state) {
        TrptPerpetual report(db, layout, true);
        report.GLYear = 2024;
        report.GLPeriod = 6;
        report.setPeriodCaption(QStringLiteral("Periode: 06/2024"));
        pages = report.render().pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["items/s"] =
        benchmark::Counter(double(Items) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PerpetualByItem(benchmark::State& state) { renderLayout(state, TrptPerpetual::ByItem); }
void BM_PerpetualSummaryByItem(benchmark::State& state) { renderLayout(state, TrptPerpetual::SummaryByItem); }

}  // namespace

BENCHMARK(BM_PerpetualByItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PerpetualSummaryByItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ValueByTypeItemWhse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
