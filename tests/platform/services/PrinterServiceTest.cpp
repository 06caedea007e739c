// The system printers: the built-in PDF output stands in as the default printer, and a print
// job with copies makes each copy once.

#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include "platform/report/PagePrinter.h"
#include "platform/report/Report.h"
#include "platform/services/PrinterService.h"
#include "support/TestSupport.h"

namespace {

// Counts a PDF's pages by running the external pdfinfo tool and reading the number after "Pages:"
// in its output. It returns -1 when the tool gives no such line, so a missing tool makes the page
// count check fail instead of pass.
int pdfPages(const QString& path)
{
    QProcess p;
    p.start("pdfinfo", {path});
    p.waitForFinished(30000);
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(SystemPrinterService, ThereIsAlwaysADefaultPrinter)
{
    services::SystemPrinterService printers;
    EXPECT_TRUE(printers.hasDefaultPrinter());
    // With no installed printers, the built-in PDF output is the default, so hasDefaultPrinter
    // must hold on any machine.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_EQ(printers.defaultPrinterName(), services::PrinterService::pdfPrinterName());
    }
    EXPECT_TRUE(printers.defaultPageSize().isValid());
    EXPECT_EQ(services::PrinterService::missingPrinterMessage(),
              "Default printer tidak ditemukan.\n\nUntuk melihat atau mencetak laporan harus ada default printer, "
              "walaupun tidak terkoneksi ke perangkat.");
}

TEST(SystemPagePrinter, PrintsTheRangeWithEachCopyOnce)
{
    testing_support::TempDir dir;
    report::MemoryDataSource rows({"N"});
    for (int i = 1; i <= 3; ++i) rows.addRow({i});
    report::Report r;
    r.page.paper = report::Paper::A5;
    r.setDataSource("rows", &rows);
    r.master().source = "rows";
    r.master().detail().height = 20;
    // With a 20-high detail band and a new page before each row, each of the three rows gets its
    // own page, so the rendered document has exactly three pages.
    r.master().detail().newPageBefore = true;
    r.master().detail().field("N", {0, 0, 50, 20});
    const report::Document doc = r.render();
    ASSERT_EQ(doc.pageCount(), 3);

    report::SystemPagePrinter printer;
    services::PrintRequest req;
    req.outputFile = dir.path() + "/cetak.pdf";
    // Pages 2 to 3 in three collated copies: 2 × 3 = 6 pages in the output PDF.
    req.fromPage = 2;
    req.toPage = 3;
    req.copies = 3;
    req.collate = true;
    ASSERT_TRUE(printer.print(doc, req));
    // Two pages, three copies: six sheets, not the copies multiplied once more.
    EXPECT_EQ(pdfPages(req.outputFile), 6);
}
