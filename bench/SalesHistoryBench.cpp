// The sales history over 500,000 posted invoice lines: 50,000 invoices of ten lines over five
// years, 1,000 customers with ten salesmen, 2,000 items, every other invoice in another
// currency. Measured: opening the browser unfiltered until its first rows are drawn, and the
// export of every line to a delimited file, as "&Ekport..." writes it.
#include <benchmark/benchmark.h>

#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include "BenchCompany.h"
#include "platform/db/Database.h"
#include "sales/SalesHistoryForm.h"

namespace {

constexpr int Customers = 1000;
constexpr int Items = 2000;
constexpr int Invoices = 50000;
constexpr int LinesPerInvoice = 10;

void fill(db::Database& db)
{
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
        " INSERT INTO Salesman (SalesmanID, FirstName, LastName) SELECT i, 'Sales', 'Nomor ' || i FROM n");
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, UnitWgtGross, Sold)\n"
          "SELECT i, printf('B%06d', i), 'Barang \"nomor\" ' || i, 1, 0, CASE WHEN i % 2 = 0 THEN 50 ELSE 0 END,"
          " 1 FROM n")
        .bind(":count", Items)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, SalesmanID)\n"
          "SELECT i, printf('C%05d', i), 'Pelanggan ' || i, 1 + i % 10 FROM n")
        .bind(":count", Customers)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, GLPeriod, GLYear, Posted,"
          " ExchangeRate)\n"
          "SELECT i, printf('%07d', i), 1 + i % :customers,"
          " printf('%04d-%02d-%02d', 2020 + i % 5, 1 + i % 12, 1 + i % 28), 1 + i % 12, 2020 + i % 5, 1,"
          " CASE WHEN i % 2 = 0 THEN 1 ELSE 15000 END FROM n")
        .bind(":count", Invoices)
        .bind(":customers", Customers)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last)\n"
          "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, UnitCost)\n"
          "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7919) % :items, 1 + i % 90, (1000 + i % 5000) * 10000,"
          " (500 + i % 3000) * 10000 FROM n")
        .bind(":last", Invoices * LinesPerInvoice - 1)
        .bind(":per", LinesPerInvoice)
        .bind(":items", Items)
        .exec();
}

db::Database& historyFile()
{
    static bench::OpenCompany file(fill);
    return file.db();
}

void BM_OpenSalesHistory(benchmark::State& state)
{
    db::Database& db = historyFile();
    for (auto _ : state) {
        auto list = std::make_unique<TfrmSalesHistory>(db);
        list->show();
        list->grid()->viewport()->grab();
        if (list->query().recordCount() != Invoices * LinesPerInvoice) state.SkipWithError("not every line is listed");
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

void BM_ExportSalesHistory(benchmark::State& state)
{
    db::Database& db = historyFile();
    QTemporaryDir dir;
    auto list = std::make_unique<TfrmSalesHistory>(db);
    const QString file = dir.filePath(QStringLiteral("Histori Penjualan.txt"));
    for (auto _ : state) {
        ui::writeDelimited(file, list->query(), list->settings().exportColumns, QLatin1Char(','));
        state.PauseTiming();
        if (bench::linesInFile(file) != Invoices * LinesPerInvoice + 1) state.SkipWithError("not every line was written");
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(Invoices * LinesPerInvoice) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_OpenSalesHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportSalesHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
