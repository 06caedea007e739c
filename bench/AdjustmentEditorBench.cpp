// The stock adjustment windows over a company with 100,000 adjustments of ten lines each:
// opening the adjustment list (its first rows drawn), and opening a document of 100, 1,000 and
// 5,000 lines in the editor, changing its first line and saving it (header and lines in one
// transaction), as the user does. Run under the offscreen platform or Xvfb.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

#include "BenchCompany.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/InvAdjustmentForm.h"
#include "inventory/InvAdjustmentsForm.h"
#include "platform/ui/Formats.h"

namespace {

constexpr int Adjustments = 100000;
constexpr int LinesPerAdjustment = 10;
constexpr int Items = 2000;

class Company {
public:
    Company()
    {
        const QString path = dir_.filePath(QStringLiteral("bench.abs"));
        {
            auto db = bench::emptyCompany(path);
            db::Transaction tx(*db);
            db->exec(
                "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
                " VALUES (1, 'Bench', 2020, '2020.1');"
                "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang'), (3, 'Toko')");
            db->prepare(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
                  "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID)\n"
                  "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0 FROM n")
                .bind(":count", Items)
                .exec();
            db->prepare(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
                  "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID,"
                  " FromWarehouseID, Posted, UpdateNo, IsBalance)\n"
                  "SELECT i, 2020 + i / 20000, 1 + i % 12, printf('%04d-%02d-15', 2020 + i / 20000, 1 + i % 12),"
                  " 'Penyesuaian ' || i, 1 + i % 3, CASE WHEN i % 10 = 0 THEN 1 + (i + 1) % 3 END, i % 2, 1, 0"
                  " FROM n")
                .bind(":count", Adjustments)
                .exec();
            db->prepare(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last)\n"
                  "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity)\n"
                  "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % :items, (i % 9) - 4 + 0.25 FROM n")
                .bind(":last", Adjustments * LinesPerAdjustment - 1)
                .bind(":per", LinesPerAdjustment)
                .bind(":items", Items)
                .exec();
            // The documents the editor opens: one per size, unposted, in the company's period.
            for (const int lines : {100, 1000, 5000}) {
                db->prepare(
                      "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription,"
                      " WarehouseID, Posted, UpdateNo, IsBalance) VALUES (:id, 2024, 6, '2024-06-15',"
                      " 'Opname besar', 1, 0, 0, 0)")
                    .bind(":id", 1000000 + lines)
                    .exec();
                db->prepare(
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
                      "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity)\n"
                      "SELECT :id, i, 1 + i % :items, i % 7 FROM n")
                    .bind(":count", lines)
                    .bind(":id", 1000000 + lines)
                    .bind(":items", Items)
                    .exec();
            }
            tx.commit();
        }
        if (!core::Session::current().connectTo(path, nullptr)) throw std::runtime_error("cannot open");
    }
    ~Company()
    {
        core::dmLookUps().closeAll();
        core::Session::current().disconnect();
    }
    db::Database& db() { return *core::Session::current().database(); }

private:
    QTemporaryDir dir_;
};

Company& company()
{
    static Company c;
    return c;
}

void BM_AdjustmentListOpen(benchmark::State& state)
{
    db::Database& db = company().db();
    for (auto _ : state) {
        TfrmInvAdjustments list(db);
        list.show();
        list.grid()->viewport()->grab();
        if (list.query().recordCount() < Adjustments) state.SkipWithError("the list lacks documents");
    }
}

void BM_AdjustmentEditorSave(benchmark::State& state)
{
    db::Database& db = company().db();
    const int id = 1000000 + static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        auto* editor = new TfrmInvAdjustment(db);
        if (!editor->openRecord(id)) state.SkipWithError("no document");
        editor->show();
        db::Query& lines = *editor->lines();
        lines.first();
        lines.edit();
        ui::setFieldText(lines, QStringLiteral("Quantity"), QString::number(++round));
        lines.post();
        if (!editor->save()) state.SkipWithError("the save failed");
        delete editor;
    }
    state.counters["lines"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BM_AdjustmentListOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AdjustmentEditorSave)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
