/*
 * Routes printer questions to a replaceable service and implements the system service over Qt's
 * printer info and print dialog. The static checks go through instance(), so an installed service
 * decides them too. The system service treats Qt's PDF output as the default printer whenever the
 * machine reports none. Its print dialog turns the user's choices into a PrintRequest that names
 * either a printer or a PDF file.
 */
#include "platform/services/PrinterService.h"

#include <stdexcept>

#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace services {

static SystemPrinterService systemPrinters;
// Declared after systemPrinters in the same file, so the address is ready when this pointer is
// set; setInstance(nullptr) points back to it.
static PrinterService* current = &systemPrinters;

PrinterService& PrinterService::instance() { return *current; }
void PrinterService::setInstance(PrinterService* service) { current = service ? service : &systemPrinters; }

void PrinterService::requireDefaultPrinter()
{
    // Asks the installed service, so an installed service with no default printer makes every
    // report refuse with this message.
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
    // A printer with an empty name counts as none and the PDF printer's name is given instead, so
    // the result is never empty and hasDefaultPrinter stays true on this service.
    if (!info.isNull() && !info.printerName().isEmpty()) return info.printerName();
    return pdfPrinterName();
}

QPageSize SystemPrinterService::defaultPageSize() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull() && info.defaultPageSize().isValid()) return info.defaultPageSize();
    // With no valid paper from the printer, the system locale decides: US imperial gives Letter,
    // and any other gives A4.
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
}

bool SystemPrinterService::isSystemPrinter(const QString& name)
{
    // The PDF name is refused even if a queue by that name exists, so it always means Qt's own PDF
    // output.
    return !name.isEmpty() && name != PrinterService::pdfPrinterName() && !QPrinterInfo::printerInfo(name).isNull();
}

std::optional<PrintRequest> SystemPrinterService::printDialog(const PrintDialogSetup& setup, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = setup.printerName.isEmpty() ? defaultPrinterName() : setup.printerName;
    if (isSystemPrinter(name)) {
        printer.setPrinterName(name);
    } else {
        // An unknown name or the PDF printer prints to a file named after the document, for
        // example "Sales" gives "Sales.pdf".
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.documentName.isEmpty() ? QStringLiteral("laporan.pdf")
                                                                : setup.documentName + QStringLiteral(".pdf"));
    }
    printer.setDocName(setup.documentName);
    printer.setCopyCount(setup.copies);
    printer.setCollateCopies(setup.collate);
    // All pages stay selected while setFromTo only fills in the range boxes; the range counts only
    // if the user switches to a page range.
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
    // Otherwise the request keeps fromPage 1 and toPage 0, which means the whole document.
    if (printer.printRange() == QPrinter::PageRange) {
        r.fromPage = printer.fromPage();
        r.toPage = printer.toPage();
    }
    // A copy count below 1 from the printer is raised to 1.
    r.copies = qMax(1, printer.copyCount());
    r.collate = printer.collateCopies();
    return r;
}

}  // namespace services
