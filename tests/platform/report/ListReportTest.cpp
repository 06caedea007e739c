// The shared list report: captions over their columns, one line per row from a statement with
// bound parameters or from a dataset, long text growing downwards, totals, the page footer,
// totals kept apart per value of a field, and a page also without rows.

#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/report/ListReport.h"
#include "platform/db/Clock.h"
#include "support/TestDoubles.h"
#include "platform/report/ReportTestSupport.h"
#include "support/TestSupport.h"

using namespace report;
using namespace report_test;

namespace {

struct ListReportFile : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<db::Database> db = testing_support::newCompanyFile(dir.file("co.db"));
    db::FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    services::RecordingPrinterService printers;

    void SetUp() override
    {
        db::Clock::setInstance(&clock);
        auto add = [&](int jv, int account, int64_t raw, const QString& text) {
            db->prepare("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, TransDate, JVNumber, Amount, TransDescription) "
                        "VALUES (:A, 2026, 3, 'GL', 'JV', '2026-03-01', :J, :M, :T)")
                .bind(":A", account).bind(":J", jv).bind(":M", db::Money::fromRaw(raw)).bind(":T", text)
                .exec();
        };
        add(3, 1100, 10000000, "ketiga");
        add(1, 1100, -250000, QString("keterangan panjang ").repeated(3));
        add(2, 2100, 99, "lain akun");
        add(4, 1100, 12345, "keempat");
    }
    void TearDown() override { db::Clock::setInstance(nullptr); }

    static ListLayout historyLayout()
    {
        ListLayout l;
        l.title = QStringLiteral("Histori");
        l.columns = {
            {QStringLiteral("JVNumber"), QStringLiteral("No. Jurnal"), 60},
            {QStringLiteral("Amount"), QStringLiteral("Jumlah"), 100, Qt::AlignRight,
             QStringLiteral("#,###,##0.00#;(#,###,##0.00#)")},
            ListColumn(QStringLiteral("TransDescription"), QStringLiteral("Deskripsi"), 200).growing(),
        };
        l.totals = {QStringLiteral("Amount")};
        return l;
    }
};

const report::PageItem* itemNamed(const Page& page, const QString& name, int nth = 0)
{
    for (const PageItem& it : page.items)
        if (it.name == name && nth-- == 0) return &it;
    return nullptr;
}

}  // namespace

TEST_F(ListReportFile, StatementRowsPrintUnderTheirCaptionsWithTotalAndFooter)
{
    SeparatorsGuard separators(english());
    ListReport r(historyLayout(),
                 ListReport::sqlRows(*db, "SELECT JVNumber, Amount, TransDescription FROM GLHist\n"
                                          "WHERE GLAccountID = :fAccount\nORDER BY JVNumber",
                                     {{QStringLiteral("fAccount"), 1100}}),
                 false);
    const Document doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];

    EXPECT_EQ(textsOf(doc, "JVNumber"), QStringList({"1", "3", "4"}));
    EXPECT_EQ(textsOf(doc, "Amount"), QStringList({"(25.00)", "1,000.00", "1.235"}));
    EXPECT_EQ(textsOf(doc, "totAmount"), QStringList({"976.235"}));
    EXPECT_EQ(textsOf(doc, "title"), QStringList({"Histori"}));
    EXPECT_EQ(textsOf(doc, "printTime").value(0).left(11), "Printed at ");
    EXPECT_EQ(textsOf(doc, "pageNo"), QStringList({"Page 1"}));

    // Each caption stands over its values with the same alignment; the header is bold.
    for (const QString& field : {QStringLiteral("JVNumber"), QStringLiteral("Amount"), QStringLiteral("TransDescription")}) {
        const PageItem* caption = itemNamed(p, "hdr" + field);
        const PageItem* value = itemNamed(p, field);
        ASSERT_TRUE(caption && value) << field.toStdString();
        EXPECT_EQ(caption->rect.left(), value->rect.left()) << field.toStdString();
        EXPECT_EQ(caption->rect.width(), value->rect.width()) << field.toStdString();
        EXPECT_EQ(caption->align & Qt::AlignHorizontal_Mask, value->align & Qt::AlignHorizontal_Mask);
        EXPECT_TRUE(caption->font.bold);
        EXPECT_LT(caption->rect.top(), value->rect.top());
    }
    // The long description grows downwards and pushes the next line below it.
    const PageItem* longText = itemNamed(p, "TransDescription", 0);
    const PageItem* nextLine = itemNamed(p, "JVNumber", 1);
    EXPECT_GT(longText->rect.height(), ListReport::kLineHeight);
    EXPECT_GE(nextLine->rect.top(), longText->rect.bottom());
}

TEST_F(ListReportFile, DatasetRowsPrintAsTheDatasetShowsThem)
{
    db::Query q(*db, {"SELECT JVNumber, GLAccountID FROM GLHist", "", "ORDER BY JVNumber DESC"});
    q.addCalculatedField("Label", db::ColType::String,
                         [](const db::Record& r) { return QStringLiteral("JV-%1").arg(r.asInt("JVNumber")); });
    q.open();
    q.setFilter([](const db::Record& r) { return r.asInt("GLAccountID") == 1100; });

    ListLayout l;
    l.title = "Jurnal";
    l.columns = {{"Label", "Nomor", 80}, ListColumn("Kind", "Jenis", 80).computedBy([](const Context& c) {
                     return QString(c.value("JVNumber").toInt() % 2 ? "ganjil" : "genap");
                 })};
    ListReport r(l, ListReport::datasetRows(q), false);
    const Document doc = r.render();
    EXPECT_EQ(textsOf(doc, "Label"), QStringList({"JV-4", "JV-3", "JV-1"}));
    EXPECT_EQ(textsOf(doc, "Kind"), QStringList({"genap", "ganjil", "ganjil"}));
}

TEST_F(ListReportFile, WithoutRowsAPagePrintsAndA4FollowsTheMainWindowFlag)
{
    for (bool a4 : {false, true}) {
        ListReport r(historyLayout(), ListReport::sqlRows(*db, "SELECT JVNumber, Amount, TransDescription FROM GLHist WHERE 1=2"),
                     a4);
        EXPECT_EQ(r.page.paper, a4 ? Paper::A4 : Paper::PrinterDefault);
        const Document doc = r.render();
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_TRUE(doc.pages[0].hasText("Histori"));
        EXPECT_TRUE(doc.pages[0].hasText("No. Jurnal"));
        EXPECT_TRUE(doc.pages[0].hasText("Page 1"));
        EXPECT_TRUE(textsOf(doc, "JVNumber").isEmpty());
    }
}

TEST_F(ListReportFile, AComputedColumnTotalsWhatItShowsAndTitleLabelsTakeTheCallersTexts)
{
    SeparatorsGuard separators(english());
    ListLayout l = historyLayout();
    // Twice the amount, as money.
    l.columns.push_back(ListColumn(QStringLiteral("Double"), QStringLiteral("Dua kali"), 100, Qt::AlignRight,
                                   QStringLiteral("#,###,##0.00#;(#,###,##0.00#)"))
                            .computedBy([](const Context& c) {
                                const db::Money m = db::variantToMoney(c.value(QStringLiteral("Amount")));
                                return db::moneyValue(m + m);
                            }));
    l.totals << QStringLiteral("Double");
    l.titleLabels = {QStringLiteral("lblPeriod"), QStringLiteral("lblSelection")};
    ListReport r(l, ListReport::sqlRows(*db, "SELECT JVNumber, Amount, TransDescription FROM GLHist ORDER BY JVNumber"),
                 false);
    r.setTitleLabel(QStringLiteral("lblSelection"), QStringLiteral("Akun: 1100"));
    const Document doc = r.render();
    EXPECT_EQ(textsOf(doc, "Double"), QStringList({"(50.00)", "0.02", "2,000.00", "2.469"}));
    EXPECT_EQ(textsOf(doc, "totDouble"), QStringList({"1,952.489"}));
    EXPECT_EQ(textsOf(doc, "lblPeriod"), QStringList({""}));
    EXPECT_EQ(textsOf(doc, "lblSelection"), QStringList({"Akun: 1100"}));
    // The labels stand right of the title, the last one against the right edge.
    const PageItem* selection = itemNamed(doc.pages[0], "lblSelection");
    const PageItem* period = itemNamed(doc.pages[0], "lblPeriod");
    ASSERT_TRUE(selection && period);
    EXPECT_LT(period->rect.right(), selection->rect.left() + 1);
    EXPECT_EQ(selection->align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(ListReportFile, TotalsKeptApartPerValueNeverAddTwoValuesRows)
{
    SeparatorsGuard separators(english());
    ListLayout l = historyLayout();
    l.columns.insert(l.columns.begin(), ListColumn(QStringLiteral("GLAccountID"), QStringLiteral("Akun"), 50));
    l.totalsPer = QStringLiteral("GLAccountID");
    const auto render = [&](const char* where) {
        return ListReport(l,
                          ListReport::sqlRows(*db, QString("SELECT GLAccountID, JVNumber, Amount, TransDescription "
                                                           "FROM GLHist %1 ORDER BY JVNumber")
                                                       .arg(where)),
                          false)
            .render();
    };
    // One line per account, in the order the accounts are met, each under the amounts.
    const Document both = render("");
    EXPECT_EQ(textsOf(both, "lblTotal"), QStringList({"Total 1100:", "Total 2100:"}));
    EXPECT_EQ(textsOf(both, "totAmount"), QStringList({"976.235", "0.01"}));
    const PageItem* first = itemNamed(both.pages[0], "totAmount");
    const PageItem* second = itemNamed(both.pages[0], "totAmount", 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->rect.right(), second->rect.right());
    EXPECT_GE(second->rect.top(), first->rect.bottom());
    EXPECT_LT(itemNamed(both.pages[0], "lblTotal", 1)->rect.right(), second->rect.left());
    // Rows of one value keep the one "Total:" line.
    const Document one = render("WHERE GLAccountID = 1100");
    EXPECT_EQ(textsOf(one, "lblTotal"), QStringList({"Total:"}));
    EXPECT_EQ(textsOf(one, "totAmount"), QStringList({"976.235"}));
    EXPECT_EQ(textsOf(render("WHERE GLAccountID = 0"), "lblTotal"), QStringList({"Total:"}));

    // A total over every row (a quantity, an amount already in one currency) keeps the first
    // line, under the layout's caption, with nothing of the totals kept apart; each value's line
    // follows it, its caption reaching to the first total kept apart.
    l.totals.prepend(QStringLiteral("JVNumber"));
    l.totalsOverAll = {QStringLiteral("JVNumber")};
    l.totalsCaption = QStringLiteral("Totals:");
    const Document overAll = render("");
    EXPECT_EQ(textsOf(overAll, "lblTotal"), QStringList({"Totals:", "Total 1100:", "Total 2100:"}));
    EXPECT_EQ(textsOf(overAll, "totJVNumber"), QStringList({"10"}));
    EXPECT_EQ(textsOf(overAll, "totAmount"), QStringList({"", "976.235", "0.01"}));
    const Page& page = overAll.pages[0];
    EXPECT_GT(itemNamed(page, "lblTotal", 1)->rect.right(), itemNamed(page, "totJVNumber")->rect.left());
    EXPECT_LE(itemNamed(page, "lblTotal", 2)->rect.right(), itemNamed(page, "totAmount", 2)->rect.left());
    const Document oneOverAll = render("WHERE GLAccountID = 1100");
    EXPECT_EQ(textsOf(oneOverAll, "lblTotal"), QStringList({"Totals:"}));
    EXPECT_EQ(textsOf(oneOverAll, "totJVNumber"), QStringList({"8"}));
    EXPECT_EQ(textsOf(oneOverAll, "totAmount"), QStringList({"976.235"}));
}

// Columns set under others print each row on two lines: each under its column, caption and
// value, sharing its place and a width that holds the wider of the two amounts; a long text on
// the second line grows and pushes the next row down; the rows apart by a rule; totals likewise.
TEST_F(ListReportFile, ColumnsUnderOthersPrintEachRowOnTwoLines)
{
    SeparatorsGuard separators(english());
    const QString money = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
    const QString budget = QStringLiteral("#,###,##0.00#;#,###,##0.00#CR");
    ListLayout l = historyLayout();
    l.columns[2].under(QStringLiteral("JVNumber"));
    l.columns.push_back(ListColumn(QStringLiteral("Double"), QStringLiteral("Dua kali"), 40, Qt::AlignRight, budget)
                            .computedBy([](const Context& c) {
                                const db::Money m = db::variantToMoney(c.value(QStringLiteral("Amount")));
                                return db::moneyValue(m + m);
                            })
                            .under(QStringLiteral("Amount")));
    l.totals << QStringLiteral("Double");
    ListReport r(l, ListReport::sqlRows(*db, "SELECT JVNumber, Amount, TransDescription FROM GLHist "
                                             "WHERE GLAccountID = 1100 ORDER BY JVNumber"),
                 false);
    const Document doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    EXPECT_EQ(textsOf(doc, "Double"), QStringList({"50.00CR", "2,000.00", "2.469"}));
    EXPECT_EQ(textsOf(doc, "totDouble"), QStringList({"1,952.469"}));

    Font bold;
    bold.bold = true;
    const double whole = qMax(wholeAmountWidth(money, bold), wholeAmountWidth(budget, bold));
    for (const auto& [upper, lower] : {std::pair{QStringLiteral("JVNumber"), QStringLiteral("TransDescription")},
                                       std::pair{QStringLiteral("Amount"), QStringLiteral("Double")}}) {
        SCOPED_TRACE(lower.toStdString());
        for (const QString& prefix : {QString(), QStringLiteral("hdr")}) {
            const PageItem* above = itemNamed(p, prefix + upper);
            const PageItem* below = itemNamed(p, prefix + lower);
            ASSERT_TRUE(above && below);
            EXPECT_EQ(below->rect.left(), above->rect.left());
            EXPECT_EQ(below->rect.width(), above->rect.width());
            EXPECT_DOUBLE_EQ(below->rect.top(), above->rect.top() + ListReport::kLineHeight);
        }
    }
    EXPECT_GE(itemNamed(p, "Amount")->rect.width(), whole);
    EXPECT_DOUBLE_EQ(itemNamed(p, "totDouble")->rect.top(), itemNamed(p, "totAmount")->rect.top() + ListReport::kLineHeight);
    // The long description grows under the first row, the second row starting below it; a rule
    // stands over each row but the first.
    const PageItem* longText = itemNamed(p, "TransDescription", 0);
    EXPECT_GT(longText->rect.height(), ListReport::kLineHeight);
    EXPECT_GE(itemNamed(p, "JVNumber", 1)->rect.top(), longText->rect.bottom());
    std::vector<const PageItem*> rules;
    for (const PageItem& it : p.items)
        if (it.name == QStringLiteral("rowRule")) rules.push_back(&it);
    ASSERT_EQ(rules.size(), 2u);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_GE(rules[row - 1]->rect.top(), itemNamed(p, "TransDescription", row - 1)->rect.bottom());
        EXPECT_LE(rules[row - 1]->rect.top(), itemNamed(p, "JVNumber", row)->rect.top());
    }
    // A column set under one the list does not have is a fault of the layout, not a blank.
    ListLayout wrong = historyLayout();
    wrong.columns[2].under(QStringLiteral("Nothing"));
    EXPECT_THROW(ListReport(wrong, ListReport::sqlRows(*db, "SELECT 1"), false), std::logic_error);
}

// The columns of a list on an A4 page: amounts widened to the money bound, the text giving up
// room for them, a page turned landscape where that is not enough, and a list of more amounts
// than even a landscape page holds kept on the page.
TEST_F(ListReportFile, ANarrowListPrintsItsPrintTimeAndPageNumberWhole)
{
    ListLayout l;
    l.title = QStringLiteral("Kurir");
    l.columns = {{QStringLiteral("TransDescription"), QStringLiteral("Nama"), 150}};
    ListReport r(l, ListReport::sqlRows(*db, "SELECT TransDescription FROM GLHist WHERE JVNumber = 3"), false);
    const Document doc = r.render();
    EXPECT_EQ(textsOf(doc, "printTime"), QStringList{"Printed at 14/03/2026 09:30:00"});
    EXPECT_EQ(testing_support::textsNotWhole(doc, Font{}.size, {BandKind::PageFooter}), QStringList());
}

TEST_F(ListReportFile, AmountColumnsHoldTheMoneyBoundAndTheRowStaysOnThePage)
{
    const QString money = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
    const double bound = wholeAmountWidth(money, Font{});
    struct Case {
        const char* name;
        int amounts;
        double textWidth;
        bool landscape;
        bool amountsWhole;
    };
    for (const Case& c : {Case{"one amount", 1, 200, false, true}, Case{"text gives room", 4, 400, false, true},
                          Case{"landscape", 7, 200, true, true}, Case{"more than a page holds", 13, 100, true, false}}) {
        SCOPED_TRACE(c.name);
        PageSetup page;
        page.paper = Paper::A4;
        std::vector<ColumnFit> fits{{c.textWidth, QString(), true}};
        for (int i = 0; i < c.amounts; ++i) fits.push_back({60, money});
        const ColumnRow row(page, fits, ListReport::kColumnGap);
        EXPECT_EQ(page.landscape, c.landscape);
        EXPECT_LE(row.total(), bodyWidth(page) + 0.01);
        for (int i = 1; i <= c.amounts; ++i) EXPECT_EQ(row.width(i) >= bound, c.amountsWhole) << i;
        EXPECT_GE(row.width(0), qMin(c.textWidth, 60.0));
    }
}
