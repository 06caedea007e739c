// The quantity-available report over 20,000 stock items of two types and 200,000 open order
// lines: 100,000 sales-order lines on 10,000 open orders (every other order has a posted
// shipment, so those lines count only what is still to ship) and 100,000 purchase-order lines
// on 10,000 open orders, each line one of the item's vendor items of 12 stock units; requested
// dates spread over 2024. Measured: the projection alone, and the report rendered into the
// page model, both for every item and for the items below their minimum only.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "manufacturing/QuantityAvailable.h"
#include "manufacturing/QuantityAvailableReport.h"

namespace {

constexpr int Items = 20000;
constexpr int Orders = 10000;
constexpr int LinesPerOrder = 10;

void fill(db::Database& db)
{
    db.exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Bahan', 1, 1),"
        " (2, 'Barang Jadi', 1, 1), (3, 'Jasa', 0, 1)");
    db.exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, MinimumQty, "
        "Backorderable)\n"
        "SELECT i, printf('B%06d', i), 'Barang nomor ' || i, 1 + i % 2, 0, 50 + i % 40, i % 3 <> 0 FROM n");
    db.exec(
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)"
        " SELECT ItemID, 1, 40 + ItemID % 90, ItemID % 3 FROM Item UNION ALL"
        " SELECT ItemID, 2, 25, NULL FROM Item WHERE ItemID % 2 = 0");
    bench::insertSeries(db, 100,
                        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, AllowBackorders) SELECT i, "
                        "printf('C%04d', i), 'Pelanggan ' || i, i % 4 <> 0 FROM n");
    bench::insertSeries(
        db, 50,
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName) SELECT i, printf('V%04d', i), 'Pemasok ' || i "
        "FROM n");
    db.exec(
        "INSERT INTO VendItem (VItemID, VItemNo, VendorID, ItemID, QtyPerVItem)"
        " SELECT ItemID, 'V' || ItemNo, 1 + ItemID % 50, ItemID, 12 FROM Item");
    bench::insertSeries(
        db, Orders,
        "INSERT INTO SOrder (OrderID, OrderNo, RequestedShipDate, CustomerID, OrderStatus)\n"
        "SELECT i, printf('S%06d', i), date('2024-01-01', '+' || (i % 365) || ' days'), 1 + i % 100, 2 FROM n");
    db.exec(
        "INSERT INTO Shipment (ShipmentID, OrderID, Posted) SELECT OrderID, OrderID, 1 FROM SOrder"
        " WHERE OrderID % 2 = 0");
    bench::insertSeries(
        db, Orders * LinesPerOrder,
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed)\n"
        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7919) % :items, 1 + i % 9, i % 4, i % 17 = 0 FROM n",
        {{":per", LinesPerOrder}, {":items", Items}}, 0);
    bench::insertSeries(
        db, Orders,
        "INSERT INTO POrder (OrderID, PurchaseOrderNo, RequestedReceiptDate, VendorID, OrderStatus)\n"
        "SELECT i, printf('P%06d', i), date('2024-01-01', '+' || (i * 7 % 365) || ' days'), 1 + i % 50, 2 "
        "FROM n");
    bench::insertSeries(db, Orders * LinesPerOrder,
                        "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, QtyReceived, Completed)\n"
                        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 104729) % :items, 1 + i % 5, 0, 0 FROM n",
                        {{":per", LinesPerOrder}, {":items", Items}}, 0);
}

// Made on first use, which each benchmark asks for before its timing starts.
db::Database& ordersFile() { return bench::openedCompany(fill); }

// Every item (argument 0) or the items below their minimum only (1).
manufacturing::QuantityAvailableSelection selectionOf(const benchmark::State& state)
{
    manufacturing::QuantityAvailableSelection selection;
    selection.belowMinOnly = state.range(0) != 0;
    return selection;
}

void BM_Projection(benchmark::State& state)
{
    db::Database& db = ordersFile();
    const auto selection = selectionOf(state);
    size_t items = 0;
    for (auto _ : state) items = manufacturing::projectQuantityAvailable(db, selection).size();
    state.counters["items"] = double(items);
    bench::perSecond(state, "lines/s", 2.0 * Orders * LinesPerOrder);
}

void BM_Render(benchmark::State& state)
{
    db::Database& db = ordersFile();
    const auto selection = selectionOf(state);
    bench::measureRender(state, [&] {
        TrptQuantityAvailable report(db, selection, QStringLiteral("Dibawah stok min"), true);
        return report.render().pageCount();
    });
    bench::perSecond(state, "lines/s", 2.0 * Orders * LinesPerOrder);
}

void BM_FirstPage(benchmark::State& state)
{
    db::Database& db = ordersFile();
    const auto selection = selectionOf(state);
    bench::measureFirstPage(state, [&] {
        TrptQuantityAvailable report(db, selection, QStringLiteral("Dibawah stok min"), true);
        return report.layOut()->page(0) != nullptr;
    });
}

}  // namespace

BENCHMARK(BM_Projection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Render)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FirstPage)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
