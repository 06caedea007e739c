#include "platform/services/PrinterService.h"

#include <stdexcept>

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/PagePainter.h"
#include "platform/services/Prompter.h"

namespace services {

static SystemPrinterService systemPrinters;
static PrinterService* current = &systemPrinters;

PrinterService& PrinterService::instance() { return *current; }
void PrinterService::setInstance(PrinterService* service) { current = service ? service : &systemPrinters; }

void PrinterService::requireDefaultPrinter()
{
    if (!instance().hasDefaultPrinter()) throw std::runtime_error(missingPrinterMessage().toStdString());
}

QString PrinterService::missingPrinterMessage()
{
    return QStringLiteral("Default printer tidak ditemukan.\n\nUntuk melihat atau mencetak laporan harus ada default "
                          "printer, walaupun tidak terkoneksi ke perangkat.");
}

QString PrinterService::pdfPrinterName() { return QStringLiteral("PDF"); }

// ---------------------------------------------------------------------------------------
// System printers

bool SystemPrinterService::hasDefaultPrinter() const { return !defaultPrinterName().isEmpty(); }

QString SystemPrinterService::defaultPrinterName() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull() && !info.printerName().isEmpty()) return info.printerName();
    return pdfPrinterName();
}

QPageSize SystemPrinterService::defaultPageSize() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull() && info.defaultPageSize().isValid()) return info.defaultPageSize();
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
}

namespace {

bool isSystemPrinter(const QString& name)
{
    return !name.isEmpty() && name != PrinterService::pdfPrinterName() && !QPrinterInfo::printerInfo(name).isNull();
}

void setUpPage(QPrinter& printer, const report::Document& doc)
{
    QSizeF mm = doc.pageSizeMm();
    if (doc.landscape) mm.transpose();
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), doc.landscape ? QPageLayout::Landscape
                                                                                         : QPageLayout::Portrait,
                                      QMarginsF()));
}

}  // namespace

std::optional<PrintRequest> SystemPrinterService::printDialog(const PrintDialogSetup& setup, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = setup.printerName.isEmpty() ? defaultPrinterName() : setup.printerName;
    if (isSystemPrinter(name)) {
        printer.setPrinterName(name);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.documentName.isEmpty() ? QStringLiteral("laporan.pdf")
                                                                : setup.documentName + QStringLiteral(".pdf"));
    }
    printer.setDocName(setup.documentName);
    printer.setCopyCount(setup.copies);
    printer.setCollateCopies(setup.collate);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(setup.fromPage, setup.toPage);
    QPrintDialog dlg(&printer, parent);
    dlg.setMinMax(setup.minPage, setup.maxPage);
    dlg.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                   QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    PrintRequest r;
    if (printer.outputFormat() == QPrinter::PdfFormat) r.outputFile = printer.outputFileName();
    else r.printerName = printer.printerName();
    if (printer.printRange() == QPrinter::PageRange) {
        r.fromPage = printer.fromPage();
        r.toPage = printer.toPage();
    }
    r.copies = qMax(1, printer.copyCount());
    r.collate = printer.collateCopies();
    return r;
}

bool SystemPrinterService::print(const report::Document& document, const PrintRequest& request)
{
    QPrinter printer(QPrinter::HighResolution);
    QString outputFile = request.outputFile;
    // A printer named by a layout that this machine does not have gives way to the default.
    const QString name = isSystemPrinter(request.printerName) ? request.printerName : defaultPrinterName();
    if (outputFile.isEmpty() && !isSystemPrinter(name)) {
        // The built-in PDF printer needs a file to print into.
        FileRequest fr;
        fr.title = QStringLiteral("Cetak ke PDF");
        fr.fileName = document.title.isEmpty() ? QStringLiteral("laporan.pdf") : document.title + QStringLiteral(".pdf");
        fr.filters = {QStringLiteral("PDF Files (*.pdf)")};
        fr.defaultSuffix = QStringLiteral("pdf");
        outputFile = Prompter::instance().chooseSaveFile(fr);
        if (outputFile.isEmpty()) return false;
    }
    if (!outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
    } else {
        printer.setPrinterName(name);
    }
    printer.setDocName(document.title);
    setUpPage(printer, document);
    const int copies = qMax(1, request.copies);
    // The printer makes the copies when it can; otherwise the job holds them, still one job.
    int paintedCopies = 1;
    printer.setCopyCount(copies);
    printer.setCollateCopies(request.collate);
    if (!printer.supportsMultipleCopies()) {
        printer.setCopyCount(1);
        paintedCopies = copies;
    }
    QPainter painter;
    if (!painter.begin(&printer) ||
        !report::paintDocument(painter, printer, document, request.fromPage, request.toPage, paintedCopies,
                               request.collate)) {
        throw report::ReportError(QStringLiteral("Laporan tidak dapat dicetak ke printer \"%1\".")
                                      .arg(outputFile.isEmpty() ? name : outputFile));
    }
    painter.end();
    return true;
}

// ---------------------------------------------------------------------------------------
// Test double

RecordingPrinterService::RecordingPrinterService() { PrinterService::setInstance(this); }
RecordingPrinterService::~RecordingPrinterService() { PrinterService::setInstance(nullptr); }

std::optional<PrintRequest> RecordingPrinterService::printDialog(const PrintDialogSetup& setup, QWidget*)
{
    dialogs.push_back(setup);
    if (!dialogAnswers.empty()) {
        const bool cancelled = !dialogAnswers.front().has_value();
        const PrintRequest answer = cancelled ? PrintRequest() : *dialogAnswers.front();
        dialogAnswers.pop_front();
        if (cancelled) return std::nullopt;
        return answer;
    }
    PrintRequest r;
    r.printerName = setup.printerName;
    r.fromPage = setup.fromPage;
    r.toPage = setup.toPage;
    r.copies = setup.copies;
    r.collate = setup.collate;
    return r;
}

bool RecordingPrinterService::print(const report::Document& document, const PrintRequest& request)
{
    jobs.push_back(Job{document, request});
    return true;
}

}  // namespace services
