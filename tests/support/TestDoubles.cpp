#include "support/TestDoubles.h"

namespace services {

RecordingPrinterService::RecordingPrinterService()
{
    PrinterService::setInstance(this);
    report::PagePrinter::setInstance(this);
}

RecordingPrinterService::~RecordingPrinterService()
{
    report::PagePrinter::setInstance(nullptr);
    PrinterService::setInstance(nullptr);
}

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
