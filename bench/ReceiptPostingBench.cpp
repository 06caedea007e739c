// Receipt posting throughput: 2,000 (and 20,000) unposted receipts of five lines each over
// 2,000 items (their vendor items in units of 1, 6 and 12, a third of them of a vendor paid in
// a foreign currency), two warehouses, every fifth receipt on a purchase order it fills, posted
// in one run as the posting dialog does it: history, balances, the running average cost, the
// vendor prices written back and the orders' lines and orders completed. The company
// file has the full schema, every index included. Runs on the posting harness (x_bare_insert,
// x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "purchasing/ReceiptPosting.h"

namespace {

constexpr int LinesPerReceipt = 5;
constexpr int Items = 2000;

void writeReceipts(db::Database& db, int receipts)
{
    db.exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID, "
        "ARGLAccountID, ARDiscGLAccountID) VALUES (1, 'Rupiah', 1, 1, 1, 1, 1), (2, 'USD', 15000, 1, 1, 1, 1);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, SalesGLAccountID, WgtAvgCost)\n"
        "SELECT i, 'I-' || i, 'Barang ' || i, 1, CASE WHEN i % 4 = 0 THEN NULL ELSE 10000 * (i % 50 + 1) END "
        "FROM n");
    bench::addVendorItemsInThreeUnits(db, Items);
    bench::insertSeries(
        db, receipts,
        "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID, "
        "FrtPaymentMethod, Posted, UpdateNo, PurchaseOrderNo)\n"
        "SELECT i, CAST(1000 + i AS TEXT), 2024, 1 + i % 12, " + bench::SeriesDate2024 + ", 1 + i % 3, 1 + i % 2, 1, 0, 1, CASE WHEN i % 5 = 0 THEN 'PO-' || i END FROM n");
    db.exec(
        "INSERT INTO POrder (OrderID, PurchaseOrderNo, VendorID, OrderStatus)\n"
        "SELECT ReceiptID, PurchaseOrderNo, VendorID, 2 FROM IReceipt WHERE PurchaseOrderNo IS NOT NULL;"
        "UPDATE IReceipt SET OrderID = ReceiptID WHERE PurchaseOrderNo IS NOT NULL");
    // A line on an order orders what it receives, so each order is filled by its receipt.
    bench::insertSeries(
        db, receipts * LinesPerReceipt,
        "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost, OrderID)\n"
        "SELECT 1 + i / :per, 1 + i % :per, ((1 + i / :per) % 3) * :items + 1 + (i * 7) % :items, 1 + i % 9, "
        "110000 + (i % 4) * 5000, CASE WHEN (1 + i / :per) % 5 = 0 THEN 1 + i / :per END FROM n",
        {{":per", LinesPerReceipt}, {":items", Items}}, 0);
    db.exec(
        "INSERT INTO POrdDet (OrderID, Seq, QtyOrdered, Completed)\n"
        "SELECT OrderID, Seq, QtyReceived, 0 FROM IRecDet WHERE OrderID IS NOT NULL");
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_ReceiptPosting", {bench::emptyCompanyWith(writeReceipts), bench::postAll<purchasing::ReceiptPosting>},
    {{2000, 0}}, {"receipts", "existing"});

}  // namespace
