#pragma once
// The printers the program prints on. "Is there a default printer" (PrinterDefined), the
// default paper (QuickReportA4) and the print dialog go through this seam; the print job
// itself is the report layer's (report::PagePrinter). Where the machine has no system
// printer, Qt's PDF output counts as the default printer, so preview and export always work.
// Tests install RecordingPrinterService (tests/support).

#include <QPageSize>
#include <QString>

#include <optional>

class QWidget;

namespace services {

// What the print dialog asks for.
struct PrintDialogSetup {
    QString documentName;
    QString printerName;   // "" = the default printer
    int minPage = 1, maxPage = 1;
    int fromPage = 1, toPage = 1;
    int copies = 1;
    bool collate = false;
};

// One print job: the page range printed once, with the copy count handed to the printer.
struct PrintRequest {
    QString printerName;   // "" = the default printer
    QString outputFile;    // the PDF file when printing on the built-in PDF printer
    int fromPage = 1;
    int toPage = 0;        // 0 = to the last page
    int copies = 1;
    bool collate = false;
};

class PrinterService {
public:
    virtual ~PrinterService() = default;

    // True when a default printer with a non-empty name exists.
    virtual bool hasDefaultPrinter() const = 0;
    virtual QString defaultPrinterName() const = 0;
    virtual QPageSize defaultPageSize() const = 0;
    bool defaultPaperIsA4() const { return defaultPageSize().id() == QPageSize::A4; }

    // The print dialog; nullopt when cancelled.
    virtual std::optional<PrintRequest> printDialog(const PrintDialogSetup& setup, QWidget* parent = nullptr) = 0;

    // The refusal every report and print command gives without a default printer, and the
    // check that throws it (std::runtime_error) before a report is made.
    static QString missingPrinterMessage();
    static void requireDefaultPrinter();
    // Name of the built-in PDF printer.
    static QString pdfPrinterName();

    static PrinterService& instance();
    static void setInstance(PrinterService* service);   // nullptr restores the system printers
};

class SystemPrinterService : public PrinterService {
public:
    bool hasDefaultPrinter() const override;
    QString defaultPrinterName() const override;
    QPageSize defaultPageSize() const override;
    std::optional<PrintRequest> printDialog(const PrintDialogSetup& setup, QWidget* parent) override;

    // True for a printer this machine has (not the built-in PDF printer).
    static bool isSystemPrinter(const QString& name);
};

}  // namespace services
