#pragma once
// Export of rendered pages to files: PDF (every page as printed) and a spreadsheet (.xlsx)
// whose rows are the report's lines, each text in the column its position falls into.
// Both throw ReportError when the file cannot be written.

#include <QString>

#include "platform/report/PageModel.h"

namespace report {

class Report;

// Renders the report and prints it without a preview on the printer and with the copies its
// page setup names (the default printer when that printer does not exist). Returns false when
// the user cancelled; throws ReportError.
bool printDirect(Report& report);

void exportPdf(const Document& document, const QString& path);
void exportXlsx(const Document& document, const QString& path);

}  // namespace report
