// Sales return posting throughput: 1,000 (and 10,000) unposted returns of five lines each over
// 2,000 items (two thirds stocked, half of those with their own accounts, a third in lots of
// 25), against shipments of which half have an invoice with its voucher, a quarter an invoice
// without (the return rides on it: its voucher has only the cost pairs) and a quarter were cash
// sales, posted in one run as the posting dialog does it: one voucher per return with its cost
// pairs, stock history and balances, the invoices reduced and the customers' balances lowered.
// The company file has the full schema, every index included. Runs on the posting harness
// (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "sales/SalesReturnPosting.h"

namespace {

constexpr int LinesPerReturn = 5;
constexpr int Items = 2000;

void writeReturns(db::Database& db, int returns)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, DfltSalesReturnGLAccountID, DfltCOGSGLAccountID,"
        " DfltInventoryGLAccountID) VALUES ('1', 'Bench', 2024, 3, 4, 1);"
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
        " (1, '1100', 'Persediaan', 1), (2, '1200', 'Piutang', 1), (3, '4200', 'Retur penjualan', 3),"
        " (4, '5100', 'HPP', 4);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID, ARGLAccountID,"
        " ARDiscGLAccountID) VALUES (1, 'Rupiah', 1, 2, 2, 2, 2);"
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID) VALUES"
        " (1, 'C-1', 'Toko A', 1), (2, 'C-2', 'Toko B', 1), (3, 'C-3', 'Toko C', 1);"
        "INSERT INTO CBalance (CustomerID, Balance) VALUES (1, 0), (2, 0);"
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1),"
        " (2, 'Jasa', 0, 1);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, UnitWgtGross, "
        "COGSGLAccountID, InventoryGLAccountID)\n"
        "SELECT i, 'I-' || i, 'Barang ' || i, CASE WHEN i % 3 = 0 THEN 2 ELSE 1 END, 3, CASE WHEN i % 3 = 1 "
        "THEN 25 END, CASE WHEN i % 2 = 0 THEN 4 END, CASE WHEN i % 2 = 0 THEN 1 END FROM n");
    bench::insertSeries(
        db, Items, "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) SELECT i, 2, 100 FROM n WHERE i % 2 = 0");
    bench::insertSeries(
        db, returns,
        "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, Posted, InvoiceNo) SELECT i, 'S' || i, 1 + i % 3, 1,"
        " CASE WHEN i % 4 = 3 THEN 'Cash' END FROM n");
    // Shipment i has invoice i when i % 4 is not 3 (else it was a cash sale); with its voucher
    // when i is even.
    bench::insertSeries(
        db, returns,
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceAmount, PaidAmount, Owing, "
        "Description, Posted, ShipmentID, UpdateNo)\n"
        "SELECT i, 'INV-' || i, 1 + i % 3, 1000000000, 0, 1000000000, 'Penjualan', CASE WHEN i % 2 = 0 THEN 1 ELSE 0 END, i, 1 FROM n "
        "WHERE i % 4 <> 3");
    bench::insertSeries(
        db, returns,
        "INSERT INTO JV (JVID, JVNumber, Source, TransType, ARInvoiceID, Posted) SELECT 100000 + i, 100000 + i, "
        "'AR', 'Inv', i, 1 FROM n WHERE i % 2 = 0");
    db.exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (1, 1001)");
    bench::insertSeries(
        db, returns,
        "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate, "
        "WarehouseID, GLYear, GLPeriod, Posted, UpdateNo, ReturnAmount)\n"
        "SELECT i, CAST(10000 + i AS TEXT), i, 'S' || i, 1 + i % 3, " + bench::SeriesDate2024 + ", 1 + i % 2, 2024, 1 + i % 12, 0, 1, 2000000 FROM n");
    bench::insertSeries(
        db, returns * LinesPerReturn,
        "INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, ItemID, QtyReturn, UnitPrice)\n"
        "SELECT 1 + i / :per, 1 + i % :per, 1 + i / :per, 1 + (i * 7) % :items, 1 + i % 3, 33350 + (i % 4) * "
        "5000 FROM n",
        {{":per", LinesPerReturn}, {":items", Items}}, 0);
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_SalesReturnPosting", {bench::emptyCompanyWith(writeReturns), bench::postAll<sales::SalesReturnPosting>},
    {{1000, 0}}, {"returns", "existing"});

}  // namespace
