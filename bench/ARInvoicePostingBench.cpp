// Receivables invoice posting throughput: 2,000 (and 20,000) printed invoices of five lines
// each over 2,000 items (three in five stocked at an average cost, the others services) and 500
// customers, a third of them in a foreign currency, tax 10 %, posted in one run as the posting
// dialog does it: each invoice claimed, its voucher of sales, cost, inventory, tax, receivable
// and exchange lines written, its stocked lines' unit costs stored and their stock taken off,
// the customers' balances raised once per customer. The second run starts from a file already
// holding a million stock history lines. Runs on the posting harness (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "receivables/ReceivablesInvoicePosting.h"

namespace {

constexpr int LinesPerInvoice = 5;
constexpr int Items = 2000;
constexpr int Customers = 500;

void writeInvoices(db::Database& db, int invoices)
{
    db.exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
        " (1, '1300', 'Piutang', 1), (2, '4100', 'Penjualan', 3), (3, '5100', 'HPP', 4),"
        " (4, '1400', 'Persediaan', 1), (5, '2200', 'PPN', 2), (6, '7100', 'Selisih kurs', 4);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID, ARGLAccountID,"
        " ARDiscGLAccountID, GainLossExchangeGLAccntID)"
        " VALUES (1, 'Rupiah', 1, 1, 1, 1, 1, 6), (2, 'USD', 15000, 1, 1, 1, 1, 6);"
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES (1, 'PPN', 10, 'P', "
        "'PPN',"
        " 5);"
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1), (2, 'Jasa',"
        " 0, 1);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang')");
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, COGSGLAccountID, "
        "InventoryGLAccountID, WgtAvgCost)\n"
        "SELECT i, 'I-' || i, 'Barang ' || i, CASE WHEN i % 5 < 3 THEN 1 ELSE 2 END, 2, 3, 4, 60000 + (i % 7) * "
        "10000 FROM n");
    bench::insertSeries(
        db, Customers,
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) SELECT i, 'C-' || i, 'Konsumen ' || i "
        "FROM n");
    bench::insertSeries(
        db, invoices * LinesPerInvoice,
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes)\n"
        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % :items, 1 + i % 3, 1000000 * (1 + i % 4), 'P' FROM n",
        {{":per", LinesPerInvoice}, {":items", Items}}, 0);
    bench::insertSeries(
        db, invoices,
        ",\n"
        "t(id, bucket) AS (SELECT ARInvoiceID, CAST(SUM(Quantity * UnitPrice) AS INT) FROM ARInvDet GROUP BY "
        "ARInvoiceID)\n"
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, WarehouseID, InvoiceDate, InvoiceAmount, "
        "Owing, GLYear, GLPeriod, Printed, Posted, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, "
        "TaxableAmount1, CurrencyID, IsBalance, UpdateNo)\n"
        "SELECT i, 1 + i % :customers, CAST(10000 + i AS TEXT), 1 + i % 2, '2025-01-15', t.bucket * 11 / 10, "
        "t.bucket * 11 / 10, 2025, 1 + i % 12, 1, 0, 1, 'P', 10, 'P', t.bucket, CASE WHEN i % 3 = 0 THEN 2 "
        "ELSE 1 END, 0, 1 FROM n JOIN t ON t.id = n.i",
        {{":customers", Customers}});
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_ARInvoicePosting",
    {[](const QString& path, int invoices, int history) {
         return bench::copyOfTemplate(QStringLiteral("ar-invoices-%1-%2").arg(invoices).arg(history), path,
                                      [&](db::Database& built) {
                                          writeInvoices(built, invoices);
                                          if (history > 0) bench::addStockHistory(built, history);
                                      });
     },
     bench::postAll<receivables::ReceivablesInvoicePosting>},
    {{2000, 0}, {2000, 1000000}}, {"invoices", "stock_history"});

}  // namespace
