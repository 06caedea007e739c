// The receivables invoice editor over a company with 100,000 invoices of five lines each and 2,000
// items: opening an invoice of 100, 1,000 and 5,000 lines, changing its first line and saving it
// where the company posts invoices on saving (header, lines, the posting claim and the customer's
// balance in one transaction); and typing 100 and 500 lines into a new invoice, each line stored
// with the totals worked out again from every line. Run under the offscreen platform or Xvfb
// (typing also 5,000 lines, once).
#include <benchmark/benchmark.h>

#include <ctime>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "receivables/ARInvoiceForm.h"

namespace {

constexpr int Invoices = 100000;
constexpr int LinesPerInvoice = 5;
constexpr int Items = 2000;

void fillCompany(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, DefaultPeriodYYYY, DefaultPeriodPP, AutoCreateAR,"
        " ApplicationVersion) VALUES (1, 'Bench', 2020, 2024, 6, 1, '2020.1');"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');"
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1);"
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID)"
        " VALUES (1, 'PPN', 11, 'P', 'PPN 11%', 3);"
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, Tax1ID) VALUES (1, '1001', 'Toko', 1)");
    bench::insertSeries(
        db, Items,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold, TaxCodes, "
        "WgtAvgCost, UnitWgtGross)\n"
        "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0, 1, CASE i % 3 WHEN 0 THEN 'P' END, "
        "12345000, CASE WHEN i % 5 = 0 THEN 50 END FROM n");
    bench::insertSeries(db, Invoices,
                        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, GLYear, GLPeriod, "
                        "InvoiceAmount, Owing, Posted, IsBalance, UpdateNo)\n"
                        "SELECT i, 1, i, '2024-06-15', 2024, 6, 1000000, 1000000, 1, 0, 1 FROM n");
    bench::insertSeries(db, Invoices * LinesPerInvoice,
                        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice)\n"
                        "SELECT 1 + i / :per, 1 + i % :per, 1 + (i * 7) % :items, 1 + i % 9, 1000000 FROM n",
                        {{":per", LinesPerInvoice}, {":items", Items}}, 0);
    for (const int lines : {100, 1000, 5000}) {
        db.prepare(
              "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, GLYear, GLPeriod, Tax1ID,"
              " Tax1Code, Tax1Rate, Posted, IsBalance, UpdateNo) VALUES (:id, 1, :id, '2024-06-15', 2024, 6, 1, 'P',"
              " 11, 0, 0, 0)")
            .bind(":id", 1000000 + lines)
            .exec();
        bench::insertSeries(db, lines,
                            "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes)\n"
                            "SELECT :id, i, 1 + i % :items, 1 + i % 7, 2500000, CASE i % 3 WHEN 0 THEN 'P' END FROM n",
                            {{":id", 1000000 + lines}, {":items", Items}});
    }
    db.exec("INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (2000000, 2000000)");
}

db::Database& company() { return bench::openedCompany(fillCompany); }

void BM_ARInvoiceEditorSave(benchmark::State& state)
{
    db::Database& db = company();
    const int lines = static_cast<int>(state.range(0));
    const int id = 1000000 + lines;
    bench::measureChangeAndSave<TfrmARInvoice>(
        state, db, id, lines,
        {// Each round saves and posts the invoice afresh.
         .beforeRound =
             [&] { db.prepare("UPDATE ARInv SET Posted = 0 WHERE ARInvoiceID = :id").bind(":id", id).exec(); },
         .opened = [](TfrmARInvoice& editor) { editor.GetBillToData(); },
         .change = [](db::Query& line,
                      int round) { line.setValue(QStringLiteral("Quantity"), double(round % 50 + 1)); }});
}

double threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Besides the whole typing, the CPU time of one new line early in the invoice (lines 1 to 20:
// `us_line_10`) and at its end (its last 20 lines: `us_line_last`), and their ratio
// (`x_last_line`): a line costs the same at line 10 as at line 5,000 when it is near 1.
void BM_ARInvoiceLinesTyped(benchmark::State& state)
{
    db::Database& db = company();
    const int count = static_cast<int>(state.range(0));
    constexpr int Sample = 20;
    double earlyNs = 0, lastNs = 0;
    for (auto _ : state) {
        auto* editor = new TfrmARInvoice(db);
        editor->openNew();
        editor->header().setValue(QStringLiteral("CustomerID"), 1);
        editor->show();
        db::Query& lines = *editor->lines();
        for (int i = 1; i <= count; ++i) {
            const double start = threadCpuNs();
            lines.append();
            lines.setValue(QStringLiteral("Quantity"), double(i % 9 + 1));
            lines.setValue(QStringLiteral("ItemID"), qint64(1 + (i * 13) % Items));
            lines.post();
            const double spent = threadCpuNs() - start;
            if (i <= Sample) earlyNs += spent;
            if (i > count - Sample) lastNs += spent;
        }
        editor->buffer().cancel();
        delete editor;
    }
    const double samples = double(Sample) * double(state.iterations());
    state.counters["lines"] = double(count);
    state.counters["us_line_10"] = earlyNs / samples / 1e3;
    state.counters["us_line_last"] = lastNs / samples / 1e3;
    state.counters["x_last_line"] = earlyNs > 0 ? lastNs / earlyNs : 0;
}

}  // namespace

BENCHMARK(BM_ARInvoiceEditorSave)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ARInvoiceLinesTyped)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ARInvoiceLinesTyped)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
