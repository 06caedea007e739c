// The sales order editor over a company with 20,000 orders of ten lines each, 2,000 items on a
// price list and 500 customers taking backorders: opening an order of 2,000 lines that all show
// a quantity on backorder (the order has a posted shipment), storing a change of one line's
// quantity in the open editor (its buckets, taxes and total worked out again from the lines in
// memory), and the whole round of opening, changing one line and saving header and lines in
// one transaction. Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "sales/SalesOrderForm.h"

namespace {

constexpr int Orders = 20000;
constexpr int LinesPerOrder = 10;
constexpr int Items = 2000;
constexpr int Customers = 500;
constexpr int BigOrder = 1000000;
constexpr int BigOrderLines = 2000;

void fillCompany(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion) VALUES (1, 'Bench', 2020,"
        " '2020.1');"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat')");
    bench::addSalesTaxesAndPriceList(db);
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold, "
        "Backorderable, TaxCodes, WgtAvgCost)\n"
        "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0, 1, 1, CASE i % 4 WHEN 0 THEN 'PN' ELSE 'P' "
        "END, 5000 * 10000 FROM n");
    db.exec("INSERT INTO Price (PriceListID, ItemID, UnitPrice) SELECT 1, ItemID, 1000 * ItemID FROM Item");
    bench::insertSeries(db, Customers,
                        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, PriceListID, Tax1ID, "
                        "Tax2ID, AllowBackorders)\n"
                        "SELECT i, printf('C%04d', i), 'Toko nomor ' || i, 1, 1, 1, 2, 1 FROM n");
    bench::insertSeries(
        db, Orders,
        "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, RequestedShipDate, CustomerID, FrtPaymentMethod, "
        "OrderStatus, PkSlipPrinted, Tax1ID, Tax1Code, Tax1Rate, Tax2ID, Tax2Code, Tax2Rate, UpdateNo)\n"
        "SELECT i, CAST(10000 + i AS TEXT), printf('%04d-%02d-15', 2020 + i / 5000, 1 + i % 12), "
        "printf('%04d-%02d-20', 2020 + i / 5000, 1 + i % 12), 1 + i % :customers, 1, 2, 0, 1, 'P', 11, 2, "
        "'N', 20, 0 FROM n",
        {{":customers", Customers}});
    bench::insertSeries(
        db, Orders * LinesPerOrder,
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed, UnitPrice, TaxCodes)\n"
        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % :items, 10 + i % 90, 0, 0, 1000 * 10000, 'P' FROM n",
        {{":per", LinesPerOrder}, {":items", Items}}, 0);
    // The order the editor opens: shipped in part by a posted shipment, every line still owed.
    db.prepare(
          "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, RequestedShipDate, CustomerID, FrtPaymentMethod,"
          " OrderStatus, PkSlipPrinted, Tax1ID, Tax1Code, Tax1Rate, Tax2ID, Tax2Code, Tax2Rate, NumberOfShipments,"
          " UpdateNo) VALUES (:id, 'BESAR', '2024-06-15', '2024-06-20', 1, 1, 2, 0, 1, 'P', 11, 2, 'N', 20, 1, 0)")
        .bind(":id", BigOrder)
        .exec();
    bench::insertSeries(
        db, BigOrderLines,
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed, UnitPrice, TaxCodes)\n"
        "SELECT :id, i, 1 + i % :items, 10 + i % 7, 3, 0, 1250 * 10000, CASE i % 4 WHEN 0 THEN 'PN' ELSE 'P' END "
        "FROM n",
        {{":id", BigOrder}, {":items", Items}});
    db.prepare(
          "INSERT INTO Shipment (ShipmentID, OrderNo, OrderID, CustomerID, ShippedDate, WarehouseID, CarrierID,"
          " GLPeriod, GLYear, Posted, BillOfLadingPrinted) VALUES (1, '00162024', :id, 1, '2024-06-16', 1, 1, 6,"
          " 2024, 1, 1)")
        .bind(":id", BigOrder)
        .exec();
    db.exec("INSERT INTO ARInvCtl (NextOrderID, NextOrderNo) VALUES (2000000, 10001)");
}

db::Database& company() { return bench::openedCompany(fillCompany); }

TfrmSalesOrder* openBigOrder(benchmark::State& state)
{
    return bench::shownEditor<TfrmSalesOrder>(state, company(), BigOrder);
}

void changeQuantity(db::Query& line, int round) { line.setValue(QStringLiteral("QtyOrdered"), 10 + round % 50); }

void BM_SalesOrderOpen(benchmark::State& state)
{
    for (auto _ : state) {
        TfrmSalesOrder* editor = openBigOrder(state);
        // Every line's backorder worked out as the grid shows it.
        double owed = 0;
        db::Query& lines = *editor->lines();
        for (int i = 0; i < lines.recordCount(); ++i)
            owed += lines.record(i).asDouble(QStringLiteral("QtyOnBackorder"));
        benchmark::DoNotOptimize(owed);
        delete editor;
    }
    state.counters["lines"] = BigOrderLines;
}

void BM_SalesOrderLineChange(benchmark::State& state)
{
    TfrmSalesOrder* editor = openBigOrder(state);
    int round = 0;
    for (auto _ : state)
        bench::changeFirstLine(*editor->lines(), [&](db::Query& line) { changeQuantity(line, ++round); });
    editor->buffer().cancel();
    delete editor;
    state.counters["lines"] = BigOrderLines;
}

void BM_SalesOrderChangeAndSave(benchmark::State& state)
{
    bench::measureChangeAndSave<TfrmSalesOrder>(state, company(), BigOrder, BigOrderLines, {.change = changeQuantity});
}

}  // namespace

BENCHMARK(BM_SalesOrderOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SalesOrderLineChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SalesOrderChangeAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();
