// The stock history window over 500,000 movements (1,000 items, three warehouses, ten years):
// opening it unfiltered, as the main menu does, until its first rows are drawn; and the export
// of a 100,000-movement history to a delimited file, as "&Ekport..." writes it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "BenchCompany.h"
#include "inventory/InvHistoryForm.h"
#include "platform/db/Database.h"

namespace {

struct Company {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
};

// A company file with `movements` history rows of every type, made once per size.
db::Database& company(int movements)
{
    static std::map<int, std::unique_ptr<Company>> files;
    std::unique_ptr<Company>& c = files[movements];
    if (c) return *c->db;
    c = std::make_unique<Company>();
    c->db = bench::emptyCompany(c->dir.filePath(QStringLiteral("bench.abs")));
    db::Database& db = *c->db;
    db::Transaction tx(db);
    db.exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang'), (3, 'Gudang \"B\"')");
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)\n"
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
        "SELECT i, 'I' || i, 'Barang ' || i, 1, 0 FROM n");
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO IHist (IHistID, ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity,"
          " UnitCost, TransDescription, AdjustmentID)\n"
          "SELECT i, 1 + i % 1000, 1 + i % 3, 2015 + i % 10, 1 + i % 12, 1 + i % 6,"
          " printf('%04d-%02d-%02d', 2015 + i % 10, 1 + i % 12, 1 + i % 28), (i % 17) + 0.5, (i % 1000) * 10000,"
          " 'Mutasi ' || i, i FROM n")
        .bind(":count", movements)
        .exec();
    tx.commit();
    return db;
}

void BM_OpenStockHistory(benchmark::State& state)
{
    db::Database& db = company(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto list = std::make_unique<TfrmInvHistory>(db);
        list->show();
        list->grid()->viewport()->grab();
        if (list->query().recordCount() != state.range(0)) state.SkipWithError("not every movement is listed");
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

void BM_ExportStockHistory(benchmark::State& state)
{
    db::Database& db = company(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    auto list = std::make_unique<TfrmInvHistory>(db);
    const QString file = dir.filePath(QStringLiteral("Histori Inventori.txt"));
    for (auto _ : state) {
        ui::writeDelimited(file, list->query(), list->settings().exportColumns, QLatin1Char(','));
        state.PauseTiming();
        if (bench::linesInFile(file) != state.range(0) + 1) state.SkipWithError("not every movement was written");
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_OpenStockHistory)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportStockHistory)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
