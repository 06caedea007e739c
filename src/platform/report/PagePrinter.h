#pragma once
// The print job: a rendered document sent to a printer (or to the built-in PDF printer's
// file) as one job. Which printers exist and the print dialog are services::PrinterService's;
// tests install RecordingPrinterService (tests/support), which records every job.

#include "platform/report/PageModel.h"
#include "platform/services/PrinterService.h"

namespace report {

class PagePrinter {
public:
    virtual ~PagePrinter() = default;

    // Prints the document as one job. Returns false when the user cancelled (choosing the PDF
    // file of the built-in printer); throws ReportError when printing fails.
    virtual bool print(const Document& document, const services::PrintRequest& request) = 0;

    static PagePrinter& instance();
    static void setInstance(PagePrinter* printer);  // nullptr restores the system printers
};

class SystemPagePrinter : public PagePrinter {
public:
    bool print(const Document& document, const services::PrintRequest& request) override;
};

}  // namespace report
