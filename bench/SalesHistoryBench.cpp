// The sales history over 500,000 posted invoice lines: 50,000 invoices of ten lines over five
// years, 1,000 customers with ten salesmen, 2,000 items, every other invoice in another
// currency. Measured: opening the browser unfiltered until its first rows are drawn, and the
// export of every line to a delimited file, as "&Ekport..." writes it.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "sales/SalesHistoryForm.h"

namespace {

// 50,000 invoices of ten lines give the 500,000 rows that the open check and the export count.
constexpr int Customers = 1000;
constexpr int Items = 2000;
constexpr int Invoices = 50000;
constexpr int LinesPerInvoice = 10;

void fill(db::Database& db)
{
    bench::insertSeries(
        db, 10, "INSERT INTO Salesman (SalesmanID, FirstName, LastName) SELECT i, 'Sales', 'Nomor ' || i FROM n");
    // Every item description holds double quotes, so the exported delimited text carries quote
    // characters.
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, UnitWgtGross, "
        "Sold)\n"
        "SELECT i, printf('B%06d', i), 'Barang \"nomor\" ' || i, 1, 0, CASE WHEN i % 2 = 0 THEN 50 ELSE 0 "
        "END, 1 FROM n");
    bench::insertSeries(db, Customers,
                        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, SalesmanID)\n"
                        "SELECT i, printf('C%05d', i), 'Pelanggan ' || i, 1 + i % 10 FROM n");
    // Day 1 + i % 28 keeps every date valid. Invoice 13 falls on 2023-02-14, with GLPeriod 2 and
    // GLYear 2023 taken from the same terms. Even invoices have rate 1 and odd ones 15000.
    bench::insertSeries(
        db, Invoices,
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, GLPeriod, GLYear, Posted, "
        "ExchangeRate)\n"
        "SELECT i, printf('%07d', i), 1 + i % :customers, printf('%04d-%02d-%02d', 2020 + i % 5, 1 + i % 12, 1 + i % "
        "28), 1 + i % 12, 2020 + i % 5, 1, CASE WHEN i % 2 = 0 THEN 1 ELSE 15000 END FROM n",
        {{":customers", Customers}});
    // Line i belongs to invoice 1 + i / 10 at Seq 1 + i % 10; its item is 1 + (i * 7919) % 2000.
    bench::insertSeries(
        db, Invoices * LinesPerInvoice,
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, UnitCost)\n"
        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7919) % :items, 1 + i % 90, (1000 + i % 5000) * 10000, "
        "(500 + i % 3000) * 10000 FROM n",
        {{":per", LinesPerInvoice}, {":items", Items}}, 0);
}

db::Database& historyFile() { return bench::openedCompany(fill); }

void BM_OpenSalesHistory(benchmark::State& state)
{
    // The round fails with the message unless the browser lists exactly every line; closing is
    // passed as Untimed.
    bench::measureListOpen<TfrmSalesHistory>(
        state, historyFile(), [](int rows) { return rows == Invoices * LinesPerInvoice; }, "not every line is listed",
        bench::Closing::Untimed);
}

void BM_ExportSalesHistory(benchmark::State& state)
{
    // The directory and the export written into it are removed when this function returns.
    QTemporaryDir dir;
    // The browser is built before timing; the export is expected to hold all 500,000 lines.
    TfrmSalesHistory list(historyFile());
    bench::measureExport(state, list, dir.filePath(QStringLiteral("Histori Penjualan.txt")),
                         Invoices * LinesPerInvoice);
}

}  // namespace

BENCHMARK(BM_OpenSalesHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Two rounds only, each writing every line to the file.
BENCHMARK(BM_ExportSalesHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
