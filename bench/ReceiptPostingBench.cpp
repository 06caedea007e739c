// Receipt posting throughput: 2,000 (and 20,000) unposted receipts of five lines each over
// 2,000 items (their vendor items in units of 1, 6 and 12, a third of them of a vendor paid in
// a foreign currency), two warehouses, posted in one run as the posting dialog does it:
// history, balances, the running average cost and the vendor prices written back. The company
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
    db::Transaction tx(db);
    db.exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID, ARGLAccountID,"
        " ARDiscGLAccountID) VALUES (1, 'Rupiah', 1, 1, 1, 1, 1), (2, 'USD', 15000, 1, 1, 1, 1);"
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID) VALUES"
        " (1, 'V-1', 'Lokal', 1), (2, 'V-2', 'Impor', 2), (3, 'V-3', 'Grosir', 1);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :items)\n"
          "INSERT INTO Item (ItemID, ItemNo, ItemDescription, SalesGLAccountID, WgtAvgCost)\n"
          "SELECT i, 'I-' || i, 'Barang ' || i, 1, CASE WHEN i % 4 = 0 THEN NULL ELSE 10000 * (i % 50 + 1) END"
          " FROM n")
        .bind(":items", Items)
        .exec();
    // Every item has a vendor item of each vendor: vendor v sells item i as VItemID (v - 1) × items + i.
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last)\n"
          "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem)\n"
          "SELECT i + 1, 'VI-' || (i + 1), 'Barang', 120000, 1 + i / :items, 1 + i % :items,"
          " CASE i / :items WHEN 0 THEN 1 WHEN 1 THEN 6 ELSE 12 END FROM n")
        .bind(":last", 3 * Items - 1)
        .bind(":items", Items)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID,"
          " FrtPaymentMethod, Posted, UpdateNo, PurchaseOrderNo)\n"
          "SELECT i, CAST(1000 + i AS TEXT), 2024, 1 + i % 12, date('2024-01-01', '+' || (i % 360) || ' days'),"
          " 1 + i % 3, 1 + i % 2, 1, 0, 1, CASE WHEN i % 5 = 0 THEN 'PO-' || i END FROM n")
        .bind(":count", receipts)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last)\n"
          "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost)\n"
          "SELECT 1 + i / :per, 1 + i % :per, ((1 + i / :per) % 3) * :items + 1 + (i * 7) % :items,"
          " 1 + i % 9, 110000 + (i % 4) * 5000 FROM n")
        .bind(":last", receipts * LinesPerReceipt - 1)
        .bind(":per", LinesPerReceipt)
        .bind(":items", Items)
        .exec();
    tx.commit();
}

void BM_ReceiptPosting(benchmark::State& state)
{
    bench::measurePosting(state, {bench::emptyCompanyWith(writeReceipts), bench::postAll<purchasing::ReceiptPosting>});
}

}  // namespace

BENCHMARK(BM_ReceiptPosting)->Args({2000, 0})->ArgNames({"receipts", "existing"})->Apply(bench::postingSettings);

BENCHMARK_MAIN();
