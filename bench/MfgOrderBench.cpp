// The production order windows over a company with 100,000 orders of five material and two
// resource lines: opening the order list on its outstanding orders (its first rows drawn), and
// a new order of an item whose bill has 10, 100 or 1,000 formula lines and as many resource
// lines: the quantity typed (the explosion replacing the lines) and the order saved (header and
// lines in one transaction), as the user does. Run under the offscreen platform or Xvfb.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "manufacturing/MfgOrderForm.h"
#include "manufacturing/MfgOrdersForm.h"
#include "platform/ui/Formats.h"

namespace {

constexpr int Orders = 100000;
constexpr int Items = 2000;

void fill(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
        " VALUES (1, 'Bench', 2020, '2020.1');"
        "INSERT INTO Resource (ResourceID, ResourceName, StandardCostHr) VALUES (1, 'Mixer', 10000),"
        " (2, 'Oven', 20000)");
    bench::insertSeries(db, Items,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Material, "
                        "Manufactured, QtyProducedPerBatch, Suspended)\n"
                        "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0, i > 10, i <= 10, 50, 0 FROM n");
    // Items 1, 2 and 3 carry bills of 10, 100 and 1,000 lines of each kind.
    int item = 1;
    for (const int lines : {10, 100, 1000}) {
        for (const char* sql : {"INSERT INTO ItemMtl (ItemID, Seq, MaterialItemID, UtopianQty, WastePC)\n"
                                "SELECT :item, i, 11 + i % 1900, 1 + i % 7, i % 3 FROM n",
                                "INSERT INTO ItemRes (ItemID, Seq, ResourceID, Hours, Task)\n"
                                "SELECT :item, i, 1 + i % 2, 0.5 + i % 4, 'Kerja ' || i FROM n"})
            bench::insertSeries(db, lines, sql, {{":item", item}});
        ++item;
    }
    bench::insertSeries(
        db, Orders,
        "INSERT INTO MOrder (OrderID, MfgOrderNo, OrderDate, RequestedReceiptDate, OrderStatus, ItemID, "
        "QtyOrdered, QtyProducedPerBatch, BillofMtlPrinted, NumberOfReceipts)\n"
        "SELECT i, CAST(10000 + i AS TEXT), date('2020-01-01', '+' || (i / 50) || ' days'), "
        "date('2020-01-05', '+' || (i / 50) || ' days'), 1 + i % 4, 1 + i % 10, 100, 50, 0, 0 FROM n");
    bench::insertSeries(db, Orders * 5,
                        "INSERT INTO MOrdMtl (OrderID, Seq, MaterialItemID, QtyOrdered, WastePC)\n"
                        "SELECT 1 + i / 5, 1 + i % 5, 11 + i % 1900, 10, 0 FROM n",
                        {}, 0);
    bench::insertSeries(db, Orders * 2,
                        "INSERT INTO MOrdRes (OrderID, Seq, ResourceID, HoursOrdered, Task)\n"
                        "SELECT 1 + i / 2, 1 + i % 2, 1 + i % 2, 3, 'Kerja' FROM n",
                        {}, 0);
    db.exec("INSERT INTO ItemCtl (NextMfgOrderID, NextMfgOrderNo) VALUES (200001, 200001)");
}

db::Database& company() { return bench::openedCompany(fill); }

void BM_MfgOrderListOpen(benchmark::State& state)
{
    bench::measureListOpen<TfrmMfgOrders>(
        state, company(), [](int rows) { return rows >= Orders / 4; }, "the list lacks orders");
}

void BM_MfgOrderExplodeAndSave(benchmark::State& state)
{
    db::Database& db = company();
    const int item = state.range(0) == 10 ? 1 : state.range(0) == 100 ? 2 : 3;
    for (auto _ : state) {
        auto* editor = new TfrmMfgOrder(db);
        editor->openNew();
        editor->show();
        editor->header().setValue(QStringLiteral("ItemID"), item);
        ui::setFieldText(editor->header(), QStringLiteral("QtyOrdered"), QStringLiteral("125"));
        if (editor->materials().recordCount() != state.range(0)) state.SkipWithError("the bill was not exploded");
        if (!editor->save()) state.SkipWithError("the save failed");
        delete editor;
    }
    state.counters["lines"] = double(2 * state.range(0));
}

}  // namespace

BENCHMARK(BM_MfgOrderListOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MfgOrderExplodeAndSave)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
