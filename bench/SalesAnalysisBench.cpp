// The sales analysis over 1,000,000 posted invoice lines: 100,000 invoices of ten lines in 2024,
// spread over the twelve periods, for 1,000 customers of five types and ten salesmen, 2,000
// items of ten types, every other invoice in another currency. Measured: the analysis by
// customer, type and item up to period 6 (half the lines) rendered into the page model, and
// the invoice register of period 6.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "sales/SalesAnalysisReports.h"

namespace {

constexpr int Customers = 1000;
constexpr int Items = 2000;
constexpr int Invoices = 100000;
constexpr int LinesPerInvoice = 10;

void fill(db::Database& db)
{
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
        " INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) SELECT i, 'Tipe ' || i, 1, 1 FROM n");
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
        " INSERT INTO Salesman (SalesmanID, FirstName, LastName) SELECT i, 'Sales', 'Nomor ' || i FROM n");
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)"
        " INSERT INTO CusType (CustomerTypeID, TypeName) SELECT i, 'Jenis ' || i FROM n");
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, UnitWgtGross, Sold)\n"
          "SELECT i, printf('B%06d', i), 'Barang nomor ' || i, 1 + i % 10, 0, CASE WHEN i % 2 = 0 THEN 50 ELSE 0 END,"
          " 1 FROM n")
        .bind(":count", Items)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CustomerTypeID, SalesmanID, Phone)\n"
          "SELECT i, printf('C%05d', i), 'Pelanggan ' || i, 1 + i % 5, 1 + i % 10, '021-' || i FROM n")
        .bind(":count", Customers)
        .exec();
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, GLPeriod, GLYear, Posted,"
          " ExchangeRate, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1)\n"
          "SELECT i, printf('%07d', i), 1 + i % :customers, '2024-01-01', 1000000 + i, 1 + i % 12, 2024, 1,"
          " CASE WHEN i % 2 = 0 THEN 1 ELSE 15000 END, 1, 'P', 11, 'P', 900000 FROM n")
        .bind(":count", Invoices)
        .bind(":customers", Customers)
        .exec();
    db.exec(
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES"
        " (1, 'PPN', 11, 'P', 'PPN', 0)");
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last)\n"
          "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice)\n"
          "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7919) % :items, 1 + i % 90, (1000 + i % 5000) * 10000 FROM n")
        .bind(":last", Invoices * LinesPerInvoice - 1)
        .bind(":per", LinesPerInvoice)
        .bind(":items", Items)
        .exec();
}

db::Database& salesFile()
{
    static bench::OpenCompany file(fill);
    return file.db();
}

void BM_AnalysisByCustTypeItem(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        TrptSalesByCustTypeItem report(salesFile(), 6, 2024, {}, true);
        pages = report.render().pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["lines/s"] =
        benchmark::Counter(Invoices * LinesPerInvoice / 2.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// What the preview waits for before it shows: the query and the first page laid out.
void BM_AnalysisFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        TrptSalesByCustTypeItem report(salesFile(), 6, 2024, {}, true);
        if (!report.layOut()->page(0)) state.SkipWithError("no first page");
    }
}

void BM_InvoiceRegister(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        TrptSalesInvoiceRegister report(salesFile(), 6, 2024, true);
        pages = report.render().pageCount();
    }
    state.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(BM_AnalysisByCustTypeItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AnalysisFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InvoiceRegister)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
