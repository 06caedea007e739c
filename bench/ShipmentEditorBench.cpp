// The shipment editor over a company with 50,000 shipments of ten lines each, 2,000 items on a
// price list and 500 customers: opening a shipment of 100, 1,000 and 5,000 lines, changing the
// quantity of its first line (the buckets, taxes and total worked out again from every line)
// and saving it (header and lines in one transaction), as the user does; and a new shipment
// numbered, given a customer and 20 lines and saved. Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "sales/ShipmentForm.h"

namespace {

constexpr int Shipments = 50000;
constexpr int LinesPerShipment = 10;
constexpr int Items = 2000;
constexpr int Customers = 500;

void fillCompany(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion, AutoCreateInvoice)"
        " VALUES (1, 'Bench', 2020, '2020.1', 0);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::addSalesTaxesAndPriceList(db);
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold, "
        "UnitWgtGross, TaxCodes, WgtAvgCost)\n"
        "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0, 1, 25 * (i % 3), CASE i % 4 WHEN 0 THEN "
        "'PN' ELSE 'P' END, 5000 * 10000 FROM n");
    db.exec(
        "INSERT INTO Price (PriceListID, ItemID, UnitPrice) SELECT 1, ItemID, 1000 * ItemID FROM Item;"
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) SELECT ItemID, 1 + ItemID % 2, 100 FROM Item");
    bench::insertSeries(db, Customers,
                        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, PriceListID, Tax1ID, "
                        "Tax2ID)\n"
                        "SELECT i, printf('C%04d', i), 'Toko nomor ' || i, 1, 1, 1, 2 FROM n");
    bench::insertSeries(
        db, Shipments,
        "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID, "
        "GLPeriod, GLYear, Posted, BillOfLadingPrinted, UpdateNo, Tax1ID, Tax1Code, Tax1Rate, Tax2ID, "
        "Tax2Code, Tax2Rate)\n"
        "SELECT i, printf('%03d%d%d', i % 1000, 1 + i % 12, 2020 + i / 10000), 1 + i % :customers, "
        "printf('%04d-%02d-15', 2020 + i / 10000, 1 + i % 12), 1, 1, 1 + i % 12, 2020 + i / 10000, i % 2, 0, 1, 1, "
        "'P', 11, 2, 'N', 20 FROM n",
        {{":customers", Customers}});
    bench::insertSeries(
        db, Shipments * LinesPerShipment,
        "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice, TaxCodes)\n"
        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % :items, 10 + i % 90, 1000 * 10000, 'P' FROM n",
        {{":per", LinesPerShipment}, {":items", Items}}, 0);
    // The shipments the editor opens: one per size, unposted.
    for (const int lines : {100, 1000, 5000}) {
        // The ids 1,000,100, 1,001,000 and 1,005,000 lie above the 50,000 seeded shipments and
        // below NextShipmentID 2,000,000, so they collide with neither; BM_ShipmentEditorSave
        // finds them again with the same 1000000 + lines.
        const int id = 1000000 + lines;
        db.prepare(
              "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID,"
              " GLPeriod, GLYear, Posted, BillOfLadingPrinted, UpdateNo, Tax1ID, Tax1Code, Tax1Rate, Tax2ID,"
              " Tax2Code, Tax2Rate) VALUES (:id, 'BESAR', 1, '2024-06-15', 1, 1, 6, 2024, 0, 0, 0, 1, 'P', 11, 2,"
              " 'N', 20)")
            .bind(":id", id)
            .exec();
        // Item 1 + i % Items repeats items within the 5,000-line shipment, and every fourth line
        // carries both tax codes ('PN'), so the recalculated taxes cover both taxes.
        bench::insertSeries(
            db, lines,
            "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice, TaxCodes)\n"
            "SELECT :id, i, 1 + i % :items, 5 + i % 7, 1250 * 10000, CASE i % 4 WHEN 0 THEN 'PN' ELSE 'P' END "
            "FROM n",
            {{":id", id}, {":items", Items}});
    }
    // New shipments made by BM_NewShipmentOfTwentyLines take ids from 2,000,000 on, clear of every
    // seeded shipment.
    db.exec("INSERT INTO ARInvCtl (NextShipmentID, NextShipmentNo) VALUES (2000000, 1)");
}

db::Database& company() { return bench::openedCompany(fillCompany); }

void BM_ShipmentEditorSave(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    // Each round sets the first line's QtyShipped to 10 + round % 50, a value between 10 and 59,
    // so the buckets, taxes and total are recalculated from every line before the save.
    bench::measureChangeAndSave<TfrmShipment>(
        state, company(), 1000000 + lines, lines,
        {.change = [](db::Query& line, int round) { line.setValue(QStringLiteral("QtyShipped"), 10 + round % 50); }});
}

void BM_NewShipmentOfTwentyLines(benchmark::State& state)
{
    db::Database& db = company();
    int round = 0;
    // A fresh editor per round, so opening a new shipment and numbering it are timed along with
    // the save.
    for (auto _ : state) {
        auto* editor = new TfrmShipment(db);
        editor->openNew();
        editor->show();
        db::Query& h = editor->header();
        // Pre-increment makes the first round use customer 2; round 499 gives 1 + 499 = 500 and
        // round 500 gives 1, so the rounds cycle through all 500 customers.
        h.setValue(QStringLiteral("CustomerID"), 1 + ++round % Customers);
        h.setValue(QStringLiteral("CarrierID"), 1);
        db::Query& lines = *editor->lines();
        for (int i = 0; i < 20; ++i) {
            lines.append();
            // Each round takes 20 consecutive items starting at round * 20, so for example round 3
            // uses items 61 to 80; the pattern wraps around after 100 rounds over the 2,000 items.
            lines.setValue(QStringLiteral("ItemID"), 1 + (round * 20 + i) % Items);
            lines.setValue(QStringLiteral("QtyShipped"), 50 + i);
            lines.post();
        }
        // A failed save marks the benchmark as skipped, but the editor is still deleted below.
        if (!editor->save()) state.SkipWithError("the save failed");
        delete editor;
    }
}

}  // namespace

// Real time is measured because the opening, recalculation and saving work happens outside the CPU
// time of this thread alone.
BENCHMARK(BM_ShipmentEditorSave)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewShipmentOfTwentyLines)->Unit(benchmark::kMillisecond)->UseRealTime();
