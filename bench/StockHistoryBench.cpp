// The stock history window over 500,000 movements (1,000 items, three warehouses, ten years):
// opening it unfiltered, as the main menu does, until its first rows are drawn; and the export
// of a 100,000-movement history to a delimited file, as "&Ekport..." writes it.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "inventory/InvHistoryForm.h"

namespace {

// A company file with `movements` history rows of every type, made once per size.
db::Database& company(int movements)
{
    return bench::companyOfSize(movements, [movements](const QString& path) {
        return bench::filledCompany(path, [movements](db::Database& db) {
            db.exec(
                "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang'), (3, 'Gudang "
                "\"B\"')");
            bench::insertSeries(db, 1000,
                                "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
                                "SELECT i, 'I' || i, 'Barang ' || i, 1, 0 FROM n");
            bench::insertSeries(
                db, movements,
                "INSERT INTO IHist (IHistID, ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, "
                "UnitCost, TransDescription, AdjustmentID)\n"
                "SELECT i, 1 + i % 1000, 1 + i % 3, 2015 + i % 10, 1 + i % 12, 1 + i % 6, printf('%04d-%02d-%02d', "
                "2015 + i % 10, 1 + i % 12, 1 + i % 28), (i % 17) + 0.5, (i % 1000) * 10000, 'Mutasi ' || i, i FROM n");
        });
    });
}

void BM_OpenStockHistory(benchmark::State& state)
{
    const int movements = static_cast<int>(state.range(0));
    bench::measureListOpen<TfrmInvHistory>(
        state, company(movements), [&](int rows) { return rows == movements; }, "not every movement is listed",
        bench::Closing::Untimed);
}

void BM_ExportStockHistory(benchmark::State& state)
{
    const int movements = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    TfrmInvHistory list(company(movements));
    bench::measureExport(state, list, dir.filePath(QStringLiteral("Histori Inventori.txt")), movements);
}

}  // namespace

BENCHMARK(BM_OpenStockHistory)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportStockHistory)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
