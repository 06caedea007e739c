// The stock adjustment windows over a company with 100,000 adjustments of ten lines each:
// opening the adjustment list (its first rows drawn), and opening a document of 100, 1,000 and
// 5,000 lines in the editor, changing its first line and saving it (header and lines in one
// transaction), as the user does. Run under the offscreen platform or Xvfb.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "inventory/InvAdjustmentForm.h"
#include "inventory/InvAdjustmentsForm.h"
#include "platform/ui/Formats.h"

namespace {

constexpr int Adjustments = 100000;
constexpr int LinesPerAdjustment = 10;
constexpr int Items = 2000;

void fillCompany(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
        " VALUES (1, 'Bench', 2020, '2020.1');"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang'), (3, 'Toko')");
    bench::insertSeries(db, Items,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
                        "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0 FROM n");
    bench::insertSeries(
        db, Adjustments,
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, "
        "FromWarehouseID, Posted, UpdateNo, IsBalance)\n"
        "SELECT i, 2020 + i / 20000, 1 + i % 12, printf('%04d-%02d-15', 2020 + i / 20000, 1 + i % 12), "
        "'Penyesuaian ' || i, 1 + i % 3, CASE WHEN i % 10 = 0 THEN 1 + (i + 1) % 3 END, i % 2, 1, 0 FROM n");
    bench::insertSeries(db, Adjustments * LinesPerAdjustment,
                        "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity)\n"
                        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % :items, (i % 9) - 4 + 0.25 FROM n",
                        {{":per", LinesPerAdjustment}, {":items", Items}}, 0);
    // The documents the editor opens: one per size, unposted, in the company's period.
    for (const int lines : {100, 1000, 5000}) {
        db.prepare(
              "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription,"
              " WarehouseID, Posted, UpdateNo, IsBalance) VALUES (:id, 2024, 6, '2024-06-15',"
              " 'Opname besar', 1, 0, 0, 0)")
            .bind(":id", 1000000 + lines)
            .exec();
        bench::insertSeries(db, lines,
                            "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity)\n"
                            "SELECT :id, i, 1 + i % :items, i % 7 FROM n",
                            {{":id", 1000000 + lines}, {":items", Items}});
    }
}

db::Database& company() { return bench::openedCompany(fillCompany); }

void BM_AdjustmentListOpen(benchmark::State& state)
{
    bench::measureListOpen<TfrmInvAdjustments>(
        state, company(), [](int rows) { return rows >= Adjustments; }, "the list lacks documents");
}

void BM_AdjustmentEditorSave(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    bench::measureChangeAndSave<TfrmInvAdjustment>(
        state, company(), 1000000 + lines, lines, {.change = [](db::Query& line, int round) {
            ui::setFieldText(line, QStringLiteral("Quantity"), QString::number(round));
        }});
}

}  // namespace

BENCHMARK(BM_AdjustmentListOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AdjustmentEditorSave)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
