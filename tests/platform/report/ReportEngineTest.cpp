// The banded engine: one layout with every band kind, page numbering per document, band
// heights and placement, paper sizes.

#include <gtest/gtest.h>

#include <map>

#include <QFontMetricsF>
#include <QImage>

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "support/TestDoubles.h"
#include "platform/report/ReportTestSupport.h"

using namespace report;
using namespace report_test;

namespace {

// The same money format as the list tests: parentheses for negatives, two decimals and an optional
// third.
const QString kMoney = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// The width of a printed text in report units, measured as a 96-dpi page prints it.
double textWidthOf(const PageItem& it)
{
    // The 1x1 image only serves as a paint device whose resolution is set to kUnitsPerInch.
    // Dividing by 0.0254 converts dots per inch to dots per metre, so the font metrics come out in
    // report units.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(kUnitsPerInch / 0.0254));
    device.setDotsPerMeterY(qRound(kUnitsPerInch / 0.0254));
    return QFontMetricsF(qtFont(it.font), &device).horizontalAdvance(it.text);
}

// A small square page without margins: 378 units high, 20-unit bands.
void smallPage(Report& r)
{
    // Custom paper with every margin zero, so the body covers the whole page and band positions
    // equal page positions.
    r.page.paper = Paper::Custom;
    r.page.customMm = QSizeF(100, 100);
    r.page.leftMm = r.page.topMm = r.page.rightMm = r.page.bottomMm = 0;
}

// A report of `rows` on the small page; its 16-unit detail band.
Band& rowsOnSmallPage(Report& r, MemoryDataSource& rows)
{
    // Registers the rows as "rows" and makes them the master source. It returns the detail band so
    // callers can add fields or change its height.
    smallPage(r);
    r.setDataSource("rows", &rows);
    r.master().source = "rows";
    Band& d = r.master().detail();
    d.height = 16;
    return d;
}

// Orders of three customers with two lines each; orders 2 and 6 carry a note.
struct OrdersReport {
    // Note is a null QVariant for orders without a note, so the child band's hook sees empty text
    // and hides the band.
    MemoryDataSource orders{{"OrderID", "Customer", "OrderNo", "Amount", "Note"}};
    // Starts empty; the sub-detail's beforeOpen hook refills it for each order.
    MemoryDataSource lines{{"ItemName"}};
    Report r;

    OrdersReport()
    {
        // Customers A,A,B,B,B,C,C form groups of 2, 3 and 2 orders. Order i's amount prints as i ×
        // 100.25, so group A totals 100.25 + 200.50 = 300.75 and the grand total is 2,807.00.
        const char* customers[] = {"A", "A", "B", "B", "B", "C", "C"};
        for (int i = 1; i <= 7; ++i)
            orders.addRow({i, customers[i - 1], QStringLiteral("ORD-%1").arg(i), money(i * 1002500),
                           i == 2 || i == 6 ? QVariant(QStringLiteral("catatan %1").arg(i)) : QVariant()});
        r.title = QStringLiteral("Daftar Order");
        smallPage(r);
        r.setDataSource(QStringLiteral("orders"), &orders);
        r.setDataSource(QStringLiteral("lines"), &lines);

        // The 40-unit title prints on the first page only. The page header has onFirstPage false,
        // so it prints from page 2 on as the continuation heading.
        r.setBand(BandKind::Title, 40).label(QStringLiteral("Daftar Order"), {0, 0, 200, 20}, QStringLiteral("title"));
        Band& cont = r.setBand(BandKind::PageHeader, 20);
        cont.onFirstPage = false;
        cont.label(QStringLiteral("Daftar Order (lanjutan)"), {0, 0, 200, 20}, QStringLiteral("contHeader"));
        // The column header prints on every page; the test expects one "colOrder" per page.
        r.setBand(BandKind::ColumnHeader, 20).label(QStringLiteral("No. Order"), {0, 0, 80, 20}, QStringLiteral("colOrder"));

        DataLevel& m = r.master();
        m.source = QStringLiteral("orders");
        // Groups on Customer: the header prints when the customer changes, and the footer prints
        // after that customer's last order while its values still hold.
        Group& g = m.addGroup(QStringLiteral("Customer"));
        g.setHeader(20).field(QStringLiteral("Customer"), {0, 0, 80, 20}, {}, QStringLiteral("grpCustomer"));
        Band& footer = g.setFooter(20);
        footer.field(QStringLiteral("Customer"), {0, 0, 80, 20}, {}, QStringLiteral("footCustomer"));
        // The footer's total is read from the running sum "custTotal" at print time.
        footer.computed(QStringLiteral("grpTotal"), [](const Context& c) { return c.sum(QStringLiteral("custTotal")); },
                        {200, 0, 100, 20}, kMoney).alignRight();
        // custTotal is tied to the group footer, so it restarts after each footer prints. total
        // has no footer and runs over every order.
        r.addSum(QStringLiteral("custTotal"), QStringLiteral("Amount"), m, &footer);
        r.addSum(QStringLiteral("total"), QStringLiteral("Amount"), m);

        m.detail().height = 20;
        m.detail().field(QStringLiteral("OrderNo"), {0, 0, 80, 20});
        m.detail().field(QStringLiteral("Amount"), {200, 0, 100, 20}, kMoney).alignRight();
        // A child band printed right after each order. Its hook clears c.print when Note is empty,
        // so only orders 2 and 6 get a note line.
        Band& note = m.detail().addChild(20);
        note.field(QStringLiteral("Note"), {20, 0, 200, 20});
        note.beforePrint = [](Context& c) { c.print = !c.value(QStringLiteral("Note")).toString().isEmpty(); };

        DataLevel& sub = m.addSubDetail(QStringLiteral("lines"));
        // Before the sub-detail opens for an order, the hook refills lines with two items named
        // after that order's OrderNo. The lines therefore follow their own order, read anew each
        // time.
        sub.beforeOpen = [this](Context& c) {
            lines.clear();
            const QString no = c.value(QStringLiteral("OrderNo")).toString();
            lines.addRow({no + QStringLiteral(" a")});
            lines.addRow({no + QStringLiteral(" b")});
        };
        sub.detail().height = 20;
        sub.detail().field(QStringLiteral("ItemName"), {20, 0, 150, 20});

        // The summary prints once after the last row, with the grand total from the "total" sum.
        r.setBand(BandKind::Summary, 20).computed(QStringLiteral("grandTotal"),
                                                  [](const Context& c) { return c.sum(QStringLiteral("total")); },
                                                  {200, 0, 100, 20}, kMoney);
        // %1 receives the page number and %2 the page count, e.g. "Hal 2 dari 3".
        r.setBand(BandKind::PageFooter, 20).pageNumber(QStringLiteral("Hal %1 dari %2"), {0, 0, 150, 20}, QStringLiteral("pageNo"));
    }
};

}  // namespace

TEST(ReportEngine, LayoutWithEveryBandKind)
{
    SeparatorsGuard separators(english());
    OrdersReport o;
    const Document doc = o.r.render();

    // Seven orders with their lines, one note line per noted order and a group header and footer
    // per customer need three of these small pages.
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const Page& page = doc.pages[p];
        EXPECT_EQ(page.texts("pageNo"), QStringList{QStringLiteral("Hal %1 dari 3").arg(p + 1)});
        EXPECT_EQ(page.texts("colOrder").size(), 1);
        // The title on the first page only; the continuation header on the others only.
        EXPECT_EQ(page.texts("title").size(), p == 0 ? 1 : 0);
        EXPECT_EQ(page.texts("contHeader").size(), p == 0 ? 0 : 1);
    }

    // Group footers show their own group's last row and sums reset after each footer.
    EXPECT_EQ(textsOf(doc, "footCustomer"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(textsOf(doc, "grpTotal"), (QStringList{"300.75", "1,203.00", "1,303.25"}));
    EXPECT_EQ(textsOf(doc, "grandTotal"), QStringList{"2,807.00"});
    EXPECT_EQ(textsOf(doc, "grpCustomer"), (QStringList{"A", "B", "C"}));

    // The note band is left out by its hook where an order has no note.
    EXPECT_EQ(textsOf(doc, "Note"), (QStringList{"catatan 2", "catatan 6"}));

    // Each order is followed by its own lines, re-read per order.
    QStringList expected;
    for (int i = 1; i <= 7; ++i)
        expected << QStringLiteral("ORD-%1").arg(i) << QStringLiteral("ORD-%1 a").arg(i) << QStringLiteral("ORD-%1 b").arg(i);
    EXPECT_EQ(textsInOrder(doc, {"OrderNo", "ItemName"}), expected);

    // Nothing prints into the page footer's room.
    for (const Page& page : doc.pages) {
        for (const PageItem& it : page.items) {
            // The page footer is the only band allowed below the last 20 units, which is its
            // height; 0.01 absorbs rounding.
            if (it.band != BandKind::PageFooter) {
                EXPECT_LE(it.rect.bottom(), doc.pageSize.height() - 20 + 0.01) << it.text.toStdString();
            }
        }
    }
}

// D1 has 20 lines at 20 units each, more than one small page holds, so it runs onto a second page.
// D2 has 3 lines and fits on one page.
TEST(ReportEngine, NewPageAndPageNumberRestartPerDocument)
{
    MemoryDataSource docs({"DocNo", "Lines"});
    docs.addRow({"D1", 20});
    docs.addRow({"D2", 3});
    MemoryDataSource lines({"Line"});
    Report r;
    smallPage(r);
    r.setDataSource("docs", &docs);
    r.setDataSource("lines", &lines);
    Band& cont = r.setBand(BandKind::PageHeader, 20);
    cont.onFirstPage = false;
    cont.label("Lanjutan", {0, 0, 100, 20}, "cont");
    cont.field("DocNo", {100, 0, 100, 20}, {}, "contDoc");
    // A title band of height 0 still prints its field; it shows the first document's number.
    r.setBand(BandKind::Title, 0).field("DocNo", {200, 0, 50, 20}, {}, "titleDoc");
    r.setBand(BandKind::PageFooter, 20).pageNumber("Hal %1 dari %2", {0, 0, 100, 20}, "pageNo");
    r.master().source = "docs";
    Band& head = r.master().detail();
    head.height = 20;
    // newPageBefore puts each document on fresh pages. restartPageNumber makes both the number and
    // the %2 count run per document: D1 is 1 and 2 of 2, D2 is 1 of 1.
    head.newPageBefore = true;
    head.restartPageNumber = true;
    head.field("DocNo", {0, 0, 100, 20});
    DataLevel& sub = r.master().addSubDetail("lines");
    // Fills lines with 1..Lines for the current document before its sub-detail opens; the lambda
    // captures lines by reference.
    sub.beforeOpen = [&](Context& c) {
        lines.clear();
        for (int i = 1; i <= c.value("Lines").toInt(); ++i) lines.addRow({i});
    };
    sub.detail().height = 20;
    sub.detail().field("Line", {0, 0, 100, 20});

    const Document doc = r.render();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pages[0].number, 1);
    EXPECT_EQ(doc.pages[1].number, 2);
    EXPECT_EQ(doc.pages[2].number, 1);
    EXPECT_EQ(doc.pages[0].texts("pageNo"), QStringList{"Hal 1 dari 2"});
    EXPECT_EQ(doc.pages[1].texts("pageNo"), QStringList{"Hal 2 dari 2"});
    EXPECT_EQ(doc.pages[2].texts("pageNo"), QStringList{"Hal 1 dari 1"});
    // The continuation header belongs to the second page of the first document only.
    EXPECT_TRUE(doc.pages[0].texts("cont").isEmpty());
    EXPECT_EQ(doc.pages[1].texts("cont").size(), 1);
    EXPECT_TRUE(doc.pages[2].texts("cont").isEmpty());
    // Bands outside the rows show the current document: the title the first one, the
    // continuation header the one it continues.
    EXPECT_EQ(doc.pages[0].texts("titleDoc"), QStringList{"D1"});
    EXPECT_EQ(doc.pages[1].texts("contDoc"), QStringList{"D1"});
    EXPECT_EQ(doc.pages[2].texts("DocNo"), QStringList{"D2"});
    EXPECT_EQ(doc.pages[2].texts("Line"), (QStringList{"1", "2", "3"}));
}

// build gives each report a detail field, a running sum, a title and a summary. With no rows the
// default still prints one page.
TEST(ReportEngine, EmptyReport)
{
    SeparatorsGuard separators(english());
    MemoryDataSource rows({"Amount"});
    auto build = [&](Report& r) {
        r.setDataSource("rows", &rows);
        r.master().source = "rows";
        r.master().detail().field("Amount", {0, 0, 100, 20});
        r.addSum("total", "Amount", r.master());
        r.setBand(BandKind::Title, 20).label("Neraca Saldo", {0, 0, 100, 20}, "title");
        r.setBand(BandKind::Summary, 20).computed("total", [](const Context& c) { return c.sum("total"); }, {0, 0, 100, 20}, kMoney);
    };
    {   // A page with the title and a zero total.
        Report r;
        build(r);
        const Document doc = r.render();
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(doc.pages[0].texts("title"), QStringList{"Neraca Saldo"});
        EXPECT_EQ(doc.pages[0].texts("total"), QStringList{"0.00"});
    }
    {   // A summary that prints only with rows.
        Report r;
        build(r);
        // onlyWithRows keeps the summary out when no row was read, while the page with the title
        // still prints.
        r.band(BandKind::Summary)->onlyWithRows = true;
        EXPECT_TRUE(r.render().pages[0].texts("total").isEmpty());
    }
    {   // A layout that prints nothing without rows.
        Report r;
        build(r);
        // With printIfEmpty false, a run without rows yields a document of zero pages.
        r.printIfEmpty = false;
        EXPECT_EQ(r.render().pageCount(), 0);
    }
}

// Group A's footer is hidden by its hook, yet its sum must still restart. B's footer then shows 4,
// not 1 + 2 + 4 = 7.
TEST(ReportEngine, AGroupsSumsRestartAfterItsFooterAlsoWhenAHookLeavesTheFooterOut)
{
    MemoryDataSource rows({"Group", "Amount"});
    rows.addRow({"A", 1});
    rows.addRow({"A", 2});
    rows.addRow({"B", 4});
    Report r;
    rowsOnSmallPage(r, rows);
    Band& footer = r.master().addGroup("Group").setFooter(16);
    r.addSum("groupTotal", "Amount", r.master(), &footer);
    footer.computed("groupTotal", [](const Context& c) { return c.sum("groupTotal"); }, {0, 0, 100, 16});
    footer.beforePrint = [](Context& c) { c.print = c.value("Group").toString() != "A"; };
    EXPECT_EQ(r.render().pages[0].texts("groupTotal"), QStringList{"4"});
}

TEST(ReportEngine, BandHeightsAndPlacement)
{
    MemoryDataSource rows({"Caption", "Notes", "Kind"});
    rows.addRow({"satu", QString("kata ").repeated(60), "Detail"});
    rows.addRow({"dua", QString(), "Heading"});
    rows.addRow({"tiga", QString(), "Detail"});
    Report r;
    Band& d = rowsOnSmallPage(r, rows);
    d.field("Caption", {0, 0, 60, 16});
    // setStretch lets the Notes box grow with its wrapped text, and the band grows with it.
    d.field("Notes", {60, 0, 120, 16}).setStretch();
    // A heading line is taller, as a statement's heading lines are.
    d.beforePrint = [](Context& c) { c.band().height = c.value("Kind").toString() == "Heading" ? 30 : 16; };
    // alignBottom places this master footer at the foot of the body, right above the page footer,
    // instead of right after the last row.
    Band& atBottom = r.master().setFooter(10);
    atBottom.alignBottom = true;
    atBottom.label("pesan", {0, 0, 100, 10}, "message");
    r.setBand(BandKind::PageFooter, 20).label("kaki", {0, 0, 100, 20});

    const Document doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& page = doc.pages[0];
    auto topOf = [&](const QString& text) {
        for (const PageItem& it : page.items)
            if (it.text == text) return it.rect.top();
        return -1.0;
    };
    // Height of the one non-empty Notes item; the empty notes of the later rows are skipped.
    const double notesHeight = [&] {
        for (const PageItem& it : page.items)
            if (it.name == "Notes" && !it.text.isEmpty()) return it.rect.height();
        return 0.0;
    }();
    EXPECT_GT(notesHeight, 16 * 2);                       // the long notes wrapped over several lines
    EXPECT_DOUBLE_EQ(topOf("dua"), topOf("satu") + notesHeight);   // and pushed the next row down
    EXPECT_DOUBLE_EQ(topOf("tiga"), topOf("dua") + 30);            // the hook's height
    EXPECT_DOUBLE_EQ(topOf("pesan"), doc.pageSize.height() - 20 - 10);   // right above the page footer
}

TEST(ReportEngine, AOneLineTextTooWideForItsBoxPrintsSmallerButNeverBelowAReadableSize)
{
    const QString name = QStringLiteral("PT Sumber Makmur Sejahtera Abadi Jaya");
    MemoryDataSource rows({"Amount", "Name"});
    // The expected text shows the first amount printing as 1,000,000,000.00, too wide for its box.
    // The second, small amount fits and must keep its size.
    rows.addRow({money(10000000000000LL), name});
    rows.addRow({money(5), QString("pendek")});
    // Boxes a little narrower than the texts at the layout's 8 points.
    const auto narrower = [](const QString& text) {
        PageItem probe;
        probe.text = text;
        return textWidthOf(probe) * 0.92;
    };
    // Both boxes are 92% of their texts' widths at the default 8-point font, so a small reduction
    // in size makes each text fit.
    const double amountRoom = narrower("1,000,000,000.00"), headingRoom = narrower("Saldo Awal Periode");
    Report r;
    Band& d = rowsOnSmallPage(r, rows);
    d.height = 40;
    d.field("Amount", {0, 0, amountRoom, 16}, kMoney).alignRight();
    // The OneLine box does not fit the name even at the minimum readable size, so its text is cut.
    // ThreeLines is 40 units high and wraps the whole name instead.
    d.field("Name", {70, 0, 60, 16}, {}, "OneLine");     // far too narrow, one line high
    d.field("Name", {140, 0, 80, 40}, {}, "ThreeLines");  // too narrow, three lines high
    Item& small = d.field("Name", {230, 0, 40, 16}, {}, "Small");
    small.font.size = 6;                                  // the layout's own small size is kept
    r.setBand(BandKind::ColumnHeader, 16).label("Saldo Awal Periode", {0, 0, headingRoom, 16}, "heading");

    const Document doc = r.render();
    std::map<QString, std::vector<const PageItem*>> items;
    for (const PageItem& it : doc.pages[0].items) items[it.name].push_back(&it);
    // One Amount item per row. The first is shrunk, the second keeps its 8 points.
    ASSERT_EQ(items["Amount"].size(), 2u);

    // What fits at a readable size prints whole, smaller; what fits keeps its size.
    const PageItem& amount = *items["Amount"][0];
    EXPECT_EQ(amount.text, "1,000,000,000.00");
    EXPECT_LT(amount.font.size, 8);
    // Shrinking stops at kMinReadablePoints; the amount fits above that size and prints whole.
    EXPECT_GE(amount.font.size, kMinReadablePoints);
    EXPECT_LE(textWidthOf(amount), amountRoom);
    EXPECT_EQ(items["heading"][0]->text, "Saldo Awal Periode");
    EXPECT_GE(items["heading"][0]->font.size, kMinReadablePoints);
    EXPECT_DOUBLE_EQ(items["Amount"][1]->font.size, 8);

    // Beyond that, a one-line box cuts after a whole word and says so with "…".
    const PageItem& oneLine = *items["OneLine"][0];
    EXPECT_DOUBLE_EQ(oneLine.font.size, kMinReadablePoints);
    EXPECT_TRUE(oneLine.text.endsWith(QChar(0x2026))) << oneLine.text.toStdString();
    // The text before "…", plus a space, must start the name, so the cut falls after a whole word.
    EXPECT_TRUE(name.startsWith(oneLine.text.chopped(1) + ' ')) << oneLine.text.toStdString();
    EXPECT_LE(textWidthOf(oneLine), 60);

    // A box high enough for more lines wraps the whole text over them.
    const PageItem& wrapped = *items["ThreeLines"][0];
    EXPECT_DOUBLE_EQ(wrapped.font.size, kMinReadablePoints);
    EXPECT_EQ(wrapped.text, name);
    EXPECT_TRUE(wrapped.wordWrap);

    // A layout's size below the floor is not made larger; its text is cut at that size.
    const PageItem& smallItem = *items["Small"][0];
    EXPECT_DOUBLE_EQ(smallItem.font.size, 6);
    EXPECT_TRUE(smallItem.text.endsWith(QChar(0x2026)));
    EXPECT_LE(textWidthOf(smallItem), 40);
}

// The code has no space, so there is no word boundary. The cut falls inside it, keeping its first
// characters and ending with "…".
TEST(ReportEngine, AWordTooLongForItsBoxIsCutInsideTheWord)
{
    MemoryDataSource rows({"Code"});
    rows.addRow({QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")});
    Report r;
    Band& d = rowsOnSmallPage(r, rows);
    d.field("Code", {0, 0, 50, 16});

    const Document doc = r.render();
    const QStringList texts = textsOf(doc, "Code");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].endsWith(QChar(0x2026)));
    EXPECT_TRUE(texts[0].startsWith("ABC"));
}

TEST(ReportEngine, PaperSizes)
{
    services::RecordingPrinterService printers;
    // PrinterDefault paper takes this Letter size, as the expected 215.9 × 279.4 mm shows.
    printers.pageSize = QPageSize(QPageSize::Letter);
    struct Case {
        Paper paper;
        bool landscape;
        bool quickReportA4;
        QSizeF mm;
    } cases[] = {
        {Paper::A4, false, false, {210, 297}},
        {Paper::Letter, true, false, {279.4, 215.9}},
        {Paper::Letter, true, true, {297, 210}},        // every layout switches to A4 with an A4 default printer
        {Paper::A5, true, false, {210, 148}},
        {Paper::Custom, false, false, {241, 140}},
        {Paper::PrinterDefault, false, false, {215.9, 279.4}},
        {Paper::PrinterDefault, false, true, {210, 297}},
    };
    for (const Case& c : cases) {
        Report r;
        r.page.paper = c.paper;
        r.page.landscape = c.landscape;
        r.page.customMm = QSizeF(241, 140);
        // With the flag set, Letter and PrinterDefault pages become A4 and keep their orientation.
        // A4, A5 and Custom keep their size, and Custom uses customMm.
        r.page.switchToA4(c.quickReportA4);
        const Document doc = r.render();
        EXPECT_NEAR(doc.pageSizeMm().width(), c.mm.width(), 0.2);
        EXPECT_NEAR(doc.pageSizeMm().height(), c.mm.height(), 0.2);
        // The document's landscape flag follows its final size, width greater than height.
        EXPECT_EQ(doc.landscape, c.mm.width() > c.mm.height());
    }
}

// A field that the source lacks makes render throw ReportError, with a message that names both the
// field and the report title.
TEST(ReportEngine, UnknownFieldIsAClearError)
{
    MemoryDataSource rows({"A"});
    rows.addRow({1});
    Report r;
    r.title = "Uji";
    r.setDataSource("rows", &rows);
    r.master().source = "rows";
    r.master().detail().field("B", {0, 0, 10, 10});
    try {
        r.render();
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), "Field \"B\" tidak ada pada data laporan \"Uji\".");
    }
}

// Page-by-page layout: page(0) lays out only the first page and reads only its orders, and page(1)
// completes the run. The assembled document must equal the one-pass render.
TEST(ReportEngine, PagesLaidOutAsTheyAreAskedForAreThePagesOfTheWholeRun)
{
    SeparatorsGuard separators(english());
    OrdersReport whole;
    const Document expected = whole.r.render();

    OrdersReport paged;
    // Counts sub-detail openings, one per order laid out.
    int linesRead = 0;
    // Keeps the original hook so the wrapper still fills lines after counting.
    const auto readLines = paged.r.master().subDetails().front()->beforeOpen;
    paged.r.master().subDetails().front()->beforeOpen = [&](Context& c) {
        ++linesRead;
        readLines(c);
    };
    const std::unique_ptr<PageLayout> layout = paged.r.layOut();
    const Page* first = layout->page(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(layout->pagesLaidOut(), 1);
    EXPECT_FALSE(layout->complete());
    // Only the orders of the first page were read; its page count is not known yet.
    EXPECT_LT(linesRead, 7);
    ASSERT_EQ(first->texts("pageNo").size(), 1);
    // Until every page is laid out the page count is unknown, and shownText shows it as "...".
    EXPECT_EQ(layout->shownText(first->texts("pageNo").front()), "Hal 1 dari ...");
    EXPECT_EQ(first->texts("title"), QStringList{"Daftar Order"});

    ASSERT_NE(layout->page(1), nullptr);
    EXPECT_EQ(layout->pagesLaidOut(), 2);
    expectSameDocument(layout->document(), expected);
    EXPECT_TRUE(layout->complete());
    EXPECT_EQ(linesRead, 7);
    // Beyond the last page, page() returns null and layOutMore reports nothing left to lay out.
    EXPECT_EQ(layout->page(3), nullptr);
    EXPECT_FALSE(layout->layOutMore());
}

// Row 50 throws from a computed field on a later page. The first page still lays out, and every
// document() call throws the same error instead of returning pages.
TEST(ReportEngine, ALaterPageThatFailsKeepsFailing)
{
    MemoryDataSource rows({"A"});
    for (int i = 1; i <= 60; ++i) rows.addRow({i});
    Report r;
    r.title = "Uji";
    // Rows sit on 16-unit lines, so row 50 falls past the first page and page(0) succeeds.
    rowsOnSmallPage(r, rows).computed("B", [](const Context& c) {
        if (c.value("A").toInt() == 50) throw ReportError("baris 50 rusak");
        return c.value("A");
    }, {0, 0, 50, 16});
    const std::unique_ptr<PageLayout> layout = r.layOut();
    ASSERT_NE(layout->page(0), nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            layout->document();
            FAIL() << "no error";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), "baris 50 rusak");
        }
    }
}
