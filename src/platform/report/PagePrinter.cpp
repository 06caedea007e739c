/*
 * Sends a Document to a real printer or into a PDF file as one print job. A static
 * SystemPagePrinter serves instance() until setInstance installs another printer. The system
 * printer picks the target printer, asks for a PDF file when no system printer of that name is
 * present, and sets the paper and copy handling on a QPrinter. It then hands the painting to
 * paintDocument.
 */
#include "platform/report/PagePrinter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "platform/report/PagePainter.h"
#include "platform/services/Prompter.h"

namespace report {

static SystemPagePrinter systemPrinter;
static PagePrinter* current = &systemPrinter;

PagePrinter& PagePrinter::instance() { return *current; }
// A null argument falls back to the static system printer, so instance() has an object to return
// in every state.
void PagePrinter::setInstance(PagePrinter* printer) { current = printer ? printer : &systemPrinter; }

namespace {

void setUpPage(QPrinter& printer, const Document& doc)
{
    QSizeF mm = doc.pageSizeMm();
    if (doc.landscape) mm.transpose();
    // Full-page mode puts the painter's origin at the paper's corner, matching the page model's
    // coordinates, with zero margins.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter),
                                      doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

}  // namespace

bool SystemPagePrinter::print(const Document& document, const services::PrintRequest& request)
{
    using services::SystemPrinterService;
    QPrinter printer(QPrinter::HighResolution);
    QString outputFile = request.outputFile;
    // A printer named by a layout that this machine does not have gives way to the default.
    const QString name = SystemPrinterService::isSystemPrinter(request.printerName)
                             ? request.printerName
                             : SystemPrinterService().defaultPrinterName();
    if (outputFile.isEmpty() && !SystemPrinterService::isSystemPrinter(name)) {
        // The built-in PDF printer needs a file to print into.
        services::FileRequest fr;
        fr.title = QStringLiteral("Cetak ke PDF");
        fr.fileName =
            document.title.isEmpty() ? QStringLiteral("laporan.pdf") : document.title + QStringLiteral(".pdf");
        fr.filters = {QStringLiteral("PDF Files (*.pdf)")};
        fr.defaultSuffix = QStringLiteral("pdf");
        outputFile = services::Prompter::instance().chooseSaveFile(fr);
        // An empty path from the save dialog means the user cancelled, so print returns false
        // without throwing.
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
    // Example: 3 copies on a printer without copy support give a copy count of 1, and
    // paintDocument paints the pages three times in the requested collate order.
    if (!printer.supportsMultipleCopies()) {
        printer.setCopyCount(1);
        paintedCopies = copies;
    }
    QPainter painter;
    if (!painter.begin(&printer) ||
        !paintDocument(painter, printer, document, request.fromPage, request.toPage, paintedCopies, request.collate)) {
        throw ReportError(QStringLiteral("Laporan tidak dapat dicetak ke printer \"%1\".")
                              .arg(outputFile.isEmpty() ? name : outputFile));
    }
    painter.end();
    return true;
}

}  // namespace report
