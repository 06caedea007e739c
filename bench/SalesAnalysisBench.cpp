// The sales analysis over 1,000,000 posted invoice lines: 100,000 invoices of ten lines in 2024,
// spread over the twelve periods, for 1,000 customers of five types and ten salesmen, 2,000
// items of ten types, every other invoice in another currency. Measured: the analysis by
// customer, type and item up to period 6 (half the lines) rendered into the page model, and
// the invoice register of period 6.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "sales/SalesAnalysisReports.h"

namespace {

constexpr int Customers = 1000;
constexpr int Items = 2000;
constexpr int Invoices = 100000;
constexpr int LinesPerInvoice = 10;

void fill(db::Database& db)
{
    bench::insertSeries(
        db, 10,
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) SELECT i, 'Tipe ' || i, 1, 1 "
        "FROM n");
    bench::insertSeries(
        db, 10, "INSERT INTO Salesman (SalesmanID, FirstName, LastName) SELECT i, 'Sales', 'Nomor ' || i FROM n");
    bench::insertSeries(db, 5, "INSERT INTO CusType (CustomerTypeID, TypeName) SELECT i, 'Jenis ' || i FROM n");
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, UnitWgtGross, "
        "Sold)\n"
        "SELECT i, printf('B%06d', i), 'Barang nomor ' || i, 1 + i % 10, 0, CASE WHEN i % 2 = 0 THEN 50 ELSE 0 "
        "END, 1 FROM n");
    bench::insertSeries(
        db, Customers,
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CustomerTypeID, SalesmanID, Phone)\n"
        "SELECT i, printf('C%05d', i), 'Pelanggan ' || i, 1 + i % 5, 1 + i % 10, '021-' || i FROM n");
    bench::insertSeries(
        db, Invoices,
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, GLPeriod, "
        "GLYear, Posted, ExchangeRate, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1)\n"
        "SELECT i, printf('%07d', i), 1 + i % :customers, '2024-01-01', 1000000 + i, 1 + i % 12, 2024, 1, "
        "CASE WHEN i % 2 = 0 THEN 1 ELSE 15000 END, 1, 'P', 11, 'P', 900000 FROM n",
        {{":customers", Customers}});
    db.exec(
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES"
        " (1, 'PPN', 11, 'P', 'PPN', 0)");
    bench::insertSeries(
        db, Invoices * LinesPerInvoice,
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice)\n"
        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7919) % :items, 1 + i % 90, (1000 + i % 5000) * 10000 "
        "FROM n",
        {{":per", LinesPerInvoice}, {":items", Items}}, 0);
}

// Made on first use, which each benchmark asks for before its timing starts.
db::Database& salesFile() { return bench::openedCompany(fill); }

void BM_AnalysisByCustTypeItem(benchmark::State& state)
{
    db::Database& db = salesFile();
    bench::measureRender(state, [&] {
        TrptSalesByCustTypeItem report(db, 6, 2024, {}, true);
        return report.render().pageCount();
    });
    bench::perSecond(state, "lines/s", Invoices * LinesPerInvoice / 2.0);
}

void BM_AnalysisFirstPage(benchmark::State& state)
{
    db::Database& db = salesFile();
    bench::measureFirstPage(state, [&] {
        TrptSalesByCustTypeItem report(db, 6, 2024, {}, true);
        return report.layOut()->page(0) != nullptr;
    });
}

void BM_InvoiceRegister(benchmark::State& state)
{
    db::Database& db = salesFile();
    bench::measureRender(state, [&] {
        TrptSalesInvoiceRegister report(db, 6, 2024, true);
        return report.render().pageCount();
    });
}

}  // namespace

BENCHMARK(BM_AnalysisByCustTypeItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AnalysisFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InvoiceRegister)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
