// Purchase return posting throughput: 1,000 (and 10,000) unposted returns of five lines each
// over 2,000 items (vendor items in units of 1, 6 and 12, a third of them of a vendor paid in a
// foreign currency), against receipts of which half have a posted invoice, posted in one run as
// the posting dialog does it: stock history and balances, one voucher per return, the invoices
// reduced and the vendors' balances lowered. The company file has the full schema, every index
// included. Runs on the posting harness (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "purchasing/ReturnPosting.h"

namespace {

constexpr int LinesPerReturn = 5;
constexpr int Items = 2000;

void writeReturns(db::Database& db, int returns)
{
    db.exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1100', "
        "'Persediaan', 1), (2, '2100', 'Hutang', 2), (3, '7100', 'Selisih kurs', 4);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID, "
        "ARGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID) VALUES (1, 'Rupiah', 1, 2, 2, 2, 2, 3), (2, "
        "'USD', 15000, 2, 2, 2, 2, 3);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::insertSeries(db, Items,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, SalesGLAccountID, InventoryGLAccountID)\n"
                        "SELECT i, 'I-' || i, 'Barang ' || i, 1, 1 FROM n");
    bench::addVendorItemsInThreeUnits(db, Items);
    db.exec("INSERT INTO VBalance (VendorID, Balance) VALUES (1, 0), (2, 0)");
    // Receipt i has invoice i when i is even: posted, nothing paid.
    bench::insertSeries(
        db, returns,
        "INSERT INTO APInv (APInvoiceID, InvoiceNo, VendorID, InvoiceAmount, PaidAmount, Owing, Description, "
        "Posted, ReceiptID, UpdateNo)\n"
        "SELECT i, 'INV-' || i, 1 + i % 3, 1000000000, 0, 1000000000, 'Pembelian', 1, i, 1 FROM n WHERE i % 2 = 0");
    bench::insertSeries(
        db, returns,
        "INSERT INTO POReturn (ReturnID, ReturnNo, GLYear, GLPeriod, ReturnDate, ReceiptID, ReceiptNo, "
        "PurchaseOrderNo, VendorID, WarehouseID, Posted, UpdateNo)\n"
        "SELECT i, CAST(1000 + i AS TEXT), 2024, 1 + i % 12, " + bench::SeriesDate2024 + ", i, CAST(5000 + i AS TEXT), CASE WHEN i % 5 = 0 THEN 'PO-' || i END, 1 + i % 3, 1 + i % 2, 0, 1 "
        "FROM n");
    bench::insertSeries(
        db, returns * LinesPerReturn,
        "INSERT INTO PORetDet (ReturnID, Seq, VItemID, QtyReturn, UnitCost)\n"
        "SELECT 1 + i / :per, 1 + i % :per, ((1 + i / :per) % 3) * :items + 1 + (i * 7) % :items, 1 + i % 3, "
        "33350 + (i % 4) * 5000 FROM n",
        {{":per", LinesPerReturn}, {":items", Items}}, 0);
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_ReturnPosting", {bench::emptyCompanyWith(writeReturns), bench::postAll<purchasing::ReturnPosting>}, {{1000, 0}},
    {"returns", "existing"});

}  // namespace
