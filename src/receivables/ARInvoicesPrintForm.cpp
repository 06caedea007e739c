/*
 * Sets up the shared document print dialog for receivables invoices and prints them straight
 * through the report file, whose data comes from InvoicePrintData. The dialog's documents are that
 * data's invoice ids, so what is printed and what is later marked printed are the same rows.
 * printInvoices builds the dialog, switches it to a reprint when the chosen invoice is already
 * printed, and runs it modally.
 */
#include "receivables/ARInvoicesPrintForm.h"

#include "platform/db/Database.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/ReportFile.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/WaitCursor.h"
#include "receivables/ARInvoiceForm.h"
#include "receivables/InvoicePrintData.h"

namespace {

const QString FirstPrint = QStringLiteral("Cetak Faktur Piutang");

core::DocumentPrintSetup invoicePrint()
{
    // The entries are positional, so their order must follow the members of DocumentPrintSetup,
    // ending with the table and key column that the marking updates.
    core::DocumentPrintSetup s{"frmARInvoicesPrint",
                               FirstPrint,
                               QStringLiteral(" faktur yang akan dicetak"),
                               QStringLiteral(" faktur yang akan diperbaharui"),
                               QStringLiteral("Apakah faktur tercetak tanpa masalah?"),
                               QStringLiteral("Memperbaharui faktur"),
                               TfrmARInvoice::InstanceName,
                               QString(),  // the open editor is brought to the front instead
                               QStringLiteral("Faktur Piutang"),
                               "ARInv",
                               "ARInvoiceID"};
    // Shown when some of the listed invoices could not be marked printed because they were changed
    // or deleted after the list was read.
    s.skipped = QStringLiteral(
        "Satu atau lebih faktur tidak dapat diubah (status sudah tercetak) karena data telah diubah atau dihapus "
        "sejak terakhir data ditampilkan.");
    return s;
}

}  // namespace

TfrmARInvoicesPrint::TfrmARInvoicesPrint(db::Database& db, std::optional<qint64> invoiceId, QWidget* parent)
    : core::DocumentPrintDialog(db, invoicePrint(), parent),
      invoiceId_(invoiceId),
      data_(std::make_unique<receivables::InvoicePrintData>(db, invoiceId))
{
    // The documents are exactly the invoices the print data reads: the one chosen id, or every
    // unprinted invoice when there is none.
    setDocuments(data_->invoiceIds());
}

TfrmARInvoicesPrint::~TfrmARInvoicesPrint() = default;

void TfrmARInvoicesPrint::setReprint(bool reprint, const QString& invoiceNo)
{
    reprint_ = reprint;
    // With reprint set and number X the title is "Cetak Ulang Faktur Piutang X"; otherwise it is
    // FirstPrint, a space, then X.
    setWindowTitle((reprint ? QStringLiteral("Cetak Ulang Faktur Piutang ") : FirstPrint + QLatin1Char(' ')) +
                   invoiceNo);
}

std::unique_ptr<report::Report> TfrmARInvoicesPrint::loadInvoiceReport(receivables::InvoicePrintData& data)
{
    std::unique_ptr<report::Report> report =
        report::loadReportFile(services::AppPaths::reportsFolder() + QStringLiteral("/Invoice.fr3"));
    report->setDataSource(QStringLiteral("fdbInvoice"), &data.invoices());
    // The callback captures data by reference, so the InvoicePrintData must outlive the report;
    // createReport passes data_, which the dialog owns.
    report->onGetValue = [&data](const QString& name, QVariant& value) { data.answer(name, value); };
    return report;
}

std::unique_ptr<report::Report> TfrmARInvoicesPrint::createReport() { return loadInvoiceReport(*data_); }

bool TfrmARInvoicesPrint::printDocuments()
{
    // The report file names its printer and copies: a dot-matrix form prints without asking.
    ui::WaitCursor wait;
    // A fresh report is loaded for each print, so a report file changed on disk is read again.
    std::unique_ptr<report::Report> report = createReport();
    return report::printDirect(*report);
}

bool TfrmARInvoicesPrint::printInvoices(db::Database& db, std::optional<qint64> invoiceId, QWidget* list)
{
    return runModal([&]() -> std::unique_ptr<core::DocumentPrintDialog> {
        auto dialog = std::make_unique<TfrmARInvoicesPrint>(db, invoiceId, list);
        if (invoiceId) {
            db::Statement st(db, "SELECT InvoiceNo, Printed FROM ARInv WHERE ARInvoiceID = :id");
            st.bind(":id", int64_t(*invoiceId));
            // A NULL Printed counts as not printed. When no row comes back, setReprint is skipped
            // and the dialog keeps its default caption and first-print marking.
            if (st.step()) dialog->setReprint(!st.isNull(1) && st.getBool(1), st.getText(0));
        }
        return dialog;
    });
}
