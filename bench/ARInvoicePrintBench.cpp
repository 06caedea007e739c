// Printing the batch of unprinted receivables invoices: 500 invoices of 7 lines each over 100
// customers, read with their worked-out fields as the print dialog opens, laid out through the
// shipped report file (one page each, the line variables answered by the callback), and then
// marked printed in one transaction. Reports invoices per second. Run on the offscreen platform
// (reports measure their text with the application's fonts).
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFile.h"
#include "receivables/ARInvoicesPrintForm.h"
#include "receivables/InvoicePrintData.h"

namespace {

constexpr int Invoices = 500;
constexpr int LinesPerInvoice = 7;

void fillCompany(db::Database& db)
{
    bench::addLetterhead(db);
    bench::addCurrencies(db, 1);
    db.exec(
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES (1, 'PPN', 11, "
        "'P', 'PPN', 1)");
    bench::insertSeries(
        db, 100,
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, AddressLine1, City, Country)\n"
        "SELECT i, printf('C%03d', i), 'Konsumen nomor ' || i, 'Jl. Merdeka ' || i, 'Bandung', 'Indonesia' "
        "FROM n");
    bench::insertSeries(
        db, 1000,
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, COGSGLAccountID, "
        "InventoryGLAccountID, UnitWgtGross)\n"
        "SELECT i, printf('I-%05d', i), 'Barang nomor ' || i, 1, 1, 1, 1, 50 FROM n");
    bench::insertSeries(
        db, Invoices,
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear, "
        "GLPeriod, Printed, Posted, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1, CurrencyID, "
        "IsBalance, UpdateNo, NetDays)\n"
        "SELECT i, 1 + i % 100, printf('%06d', 10000 + i), '2025-01-10', 11100000000, 11100000000, 2025, 1, 0, 0, 1, "
        "'P', 11, 'P', 10000000000, 1, 0, 1, 30 FROM n");
    bench::insertSeries(
        db, Invoices * LinesPerInvoice,
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes)\n"
        "SELECT 1 + i / :lines, 1 + i % :lines, 1 + i % 1000, 500 * (1 + i % 7), 1250000000, 'P' FROM n",
        {{":lines", LinesPerInvoice}}, 0);
}

db::Database& company() { return bench::openedCompany(fillCompany); }

void BM_ARInvoiceBatchPrint(benchmark::State& state)
{
    db::Database& db = company();
    bench::measureBatchPrint(state, Invoices, [&] {
        receivables::InvoicePrintData data(db, 0);
        std::unique_ptr<report::Report> report = report::loadReportFile(QStringLiteral(ZUVO_INVOICE_REPORT));
        report->setDataSource(QStringLiteral("fdbInvoice"), &data.invoices());
        report->onGetValue = [&data](const QString& name, QVariant& value) { data.answer(name, value); };
        return bench::batchLacks(data.invoiceIds().size(), report->render().pages.size(), Invoices, true);
    });
}
BENCHMARK(BM_ARInvoiceBatchPrint)->Unit(benchmark::kMillisecond);

// The marking after a confirmed print, as the dialog runs it.
class Marking : public TfrmARInvoicesPrint {
public:
    using TfrmARInvoicesPrint::markDocuments;
    using TfrmARInvoicesPrint::TfrmARInvoicesPrint;
};

void BM_ARInvoiceBatchMarkPrinted(benchmark::State& state)
{
    db::Database& db = company();
    for (auto _ : state) {
        state.PauseTiming();
        db.exec("UPDATE ARInv SET Printed = 0");
        Marking dialog(db, 0);
        state.ResumeTiming();
        if (!dialog.markDocuments([] {})) state.SkipWithError("an invoice was skipped");
    }
    state.SetItemsProcessed(state.iterations() * Invoices);
}
BENCHMARK(BM_ARInvoiceBatchMarkPrinted)->Unit(benchmark::kMillisecond);

}  // namespace
