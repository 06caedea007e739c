// Export of rendered reports: PDF read back with pdftotext, .xlsx read back from the archive.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "support/TestSupport.h"
#include "platform/report/ReportTestSupport.h"

using namespace report;
using namespace report_test;

namespace {

// Used for both the detail amounts and the total, so with English separators they read as in
// 1,000.50.
const QString kMoney = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// Builds a small solid-colour PNG in memory, to be stored as a blob in the company source for the
// title's image field.
QByteArray logoPng()
{
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Sixty orders over two A4 pages, with a logo from a blob and a total.
struct OrderList {
    MemoryDataSource orders{{"OrderNo", "Customer", "Amount"}};
    MemoryDataSource company{{"CompanyName", "Logo"}};
    Report r;

    // The 60 rows of 16 points do not fit on one A4 page, which is why the tests expect two pages.
    OrderList()
    {
        for (int i = 1; i <= 60; ++i)
            orders.addRow({QStringLiteral("ORD-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Pelanggan %1").arg(i % 7),
                           money(i * 10005000)});
        company.addRow({"PT Contoh Niaga", logoPng()});
        r.title = "Daftar Order";
        r.page.paper = Paper::A4;
        r.setDataSource("orders", &orders);
        r.setDataSource("company", &company);
        Band& title = r.setBand(BandKind::Title, 50);
        title.imageField("company", "Logo", {0, 0, 60, 30}, "logo");
        title.fieldOf("company", "CompanyName", {110, 0, 300, 16}).setBold().setSize(10);
        title.label("Daftar Order", {110, 18, 300, 20}).setBold().setSize(16);
        Band& head = r.setBand(BandKind::ColumnHeader, 20);
        head.label("No. Order", {0, 2, 100, 16}).setBold();
        head.label("Konsumen", {110, 2, 200, 16}).setBold();
        head.label("Jumlah", {500, 2, 150, 16}).setBold().alignRight();
        // Rules above and below the header row.
        head.line({0, 1}, {650, 1});
        head.line({0, 19}, {650, 19});
        // The detail band repeats once for each row of the orders source.
        r.master().source = "orders";
        Band& d = r.master().detail();
        d.height = 16;
        d.field("OrderNo", {0, 0, 100, 16});
        d.field("Customer", {110, 0, 200, 16});
        d.field("Amount", {500, 0, 150, 16}, kMoney).alignRight();
        // The "total" sum adds Amount over the master rows; the summary's computed field reads it
        // through the context.
        r.addSum("total", "Amount", r.master());
        Band& s = r.setBand(BandKind::Summary, 24);
        s.label("Total:", {110, 4, 100, 16}).setBold();
        s.line({550, 2}, {650, 2});
        s.computed("total", [](const Context& c) { return c.sum("total"); }, {500, 4, 150, 16}, kMoney).alignRight().setBold();
        Band& f = r.setBand(BandKind::PageFooter, 24);
        f.line({0, 2}, {650, 2});
        f.printTime("Printed at %1", {0, 6, 300, 16}, "dd/mm/yyyy hh:nn");
        // The second number is the page count, which renders as "Hal 1 dari 2" on the first of two
        // pages.
        f.pageNumber("Hal %1 dari %2", {500, 6, 150, 16}).alignRight();
    }
};

}  // namespace

TEST(ReportExport, PdfHoldsTheReportsText)
{
    // English separators make the amounts render with a comma for thousands and a point for
    // decimals, as the expected strings below are written.
    SeparatorsGuard separators(english());
    testing_support::TempDir dir;
    OrderList o;
    const Document doc = o.r.render();
    ASSERT_EQ(doc.pageCount(), 2);
    const QString pdf = dir.path() + "/order.pdf";
    exportPdf(doc, pdf);

    QProcess p;
    // "-layout" keeps the text in its columns, and "-" sends the output to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 1,830,915.00 is 1000.5 times 1 + 2 + ... + 60 = 1830.
    for (const char* expected : {"PT Contoh Niaga", "Daftar Order", "ORD-0001", "ORD-0060", "1,000.50", "60,030.00",
                                 "Pelanggan 6", "Hal 1 dari 2", "Hal 2 dari 2", "1,830,915.00"})
        EXPECT_TRUE(text.contains(expected)) << expected;
    // pdftotext ends each page with a form feed, so the count of form feeds is the page count.
    EXPECT_EQ(text.count('\f'), 2);   // two pages
}

TEST(ReportExport, SpreadsheetHoldsEachDetailRowAsCells)
{
    SeparatorsGuard separators(english());
    testing_support::TempDir dir;
    OrderList o;
    const QString xlsx = dir.path() + "/order.xlsx";
    exportXlsx(o.r.render(), xlsx);

    // Maps each sheet row to its cells, keyed by column letter.
    const auto rows = testing_support::sheetCells(xlsx);
    int found = 0;
    for (const auto& [row, cells] : rows) {
        const auto a = cells.find("A");
        // Only detail rows begin with an order number in column A.
        if (a == cells.end() || !a->second.startsWith("ORD-")) continue;
        // mid(4) drops "ORD-", so "0007" gives 7.
        const int i = a->second.mid(4).toInt();
        ++found;
        // Exactly three cells, one per detail field, with nothing else placed in the row.
        EXPECT_EQ(cells.size(), 3u) << row;
        EXPECT_EQ(cells.at("B"), QStringLiteral("Pelanggan %1").arg(i % 7));
        EXPECT_DOUBLE_EQ(cells.at("C").toDouble(), i * 1000.5);   // a number, not text
    }
    EXPECT_EQ(found, 60);
    // Headings and the total keep their columns.
    bool heading = false, total = false;
    for (const auto& [row, cells] : rows) {
        // The heading labels sit in the same columns as the detail fields below them, A and C.
        heading = heading || (cells.count("A") && cells.at("A") == "No. Order" && cells.count("C") && cells.at("C") == "Jumlah");
        total = total || (cells.count("B") && cells.at("B") == "Total:" && cells.count("C") && cells.at("C").toDouble() == 1830915.0);
    }
    EXPECT_TRUE(heading);
    EXPECT_TRUE(total);
}

TEST(ReportExport, UnwritableFileIsAClearError)
{
    OrderList o;
    const Document doc = o.r.render();
    // Both exporters take a document and a path, so one loop checks them both.
    for (auto exporter : {&exportPdf, &exportXlsx}) {
        try {
            exporter(doc, "/tidak-ada/folder/laporan.out");
            // Reached only when the export returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            // The message begins with the quoted path that could not be written.
            EXPECT_TRUE(e.message().startsWith("File \"/tidak-ada/folder/laporan.out\" tidak dapat ditulis.")) << e.what();
        }
    }
}
