#pragma once
// The test doubles of the program's seams. Each installs itself for its lifetime and puts
// the real implementation back when it goes.

#include <QPageSize>

#include <deque>
#include <optional>
#include <vector>

#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"

namespace services {

// Answers the print dialog from a queue and records every job.
class RecordingPrinterService : public PrinterService, public report::PagePrinter {
public:
    RecordingPrinterService();             // installs itself
    ~RecordingPrinterService() override;   // restores the system printers

    bool printerPresent = true;
    QString printerName = QStringLiteral("Printer Uji");
    QPageSize pageSize{QPageSize::A4};
    // Answers of the print dialog in order; with none left the dialog is confirmed as set up.
    std::deque<std::optional<PrintRequest>> dialogAnswers;
    std::vector<PrintDialogSetup> dialogs;
    struct Job {
        report::Document document;
        PrintRequest request;
    };
    std::vector<Job> jobs;

    bool hasDefaultPrinter() const override { return printerPresent && !printerName.isEmpty(); }
    QString defaultPrinterName() const override { return printerPresent ? printerName : QString(); }
    QPageSize defaultPageSize() const override { return pageSize; }
    std::optional<PrintRequest> printDialog(const PrintDialogSetup& setup, QWidget* parent) override;
    bool print(const report::Document& document, const PrintRequest& request) override;
};

}  // namespace services
