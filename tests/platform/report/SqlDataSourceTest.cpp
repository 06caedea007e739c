// Reports over SQL: typed values from the schema, parameters, and a sub-detail re-read per
// master row, as the general ledger report reads its history lines; rows streamed as the
// pages need them, whole or group by group.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/report/Report.h"
#include "platform/report/StreamedSources.h"
#include "support/TestSupport.h"
#include "platform/report/ReportTestSupport.h"

using namespace report;
using namespace report_test;

namespace {

struct LedgerFile : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<db::Database> db = testing_support::newCompanyFile(dir.file("co.db"));

    void SetUp() override
    {
        auto add = [&](int account, int jv, const char* date, int64_t raw) {
            db->prepare("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount) "
                        "VALUES (:A, 2024, 3, 'GL', 'JV', :J, :D, :M)")
                .bind(":A", account).bind(":J", jv).bind(":D", QString(date)).bind(":M", db::Money::fromRaw(raw))
                .exec();
        };
        add(1100, 1, "2024-03-01", 1000000);   // 100.00
        add(1100, 2, "2024-03-02", -250000);   // -25.00
        add(2100, 3, "2024-03-03", 12345);     // 1.2345
    }
};

}  // namespace

TEST_F(LedgerFile, ValuesArriveTypedAndTheReadEnds)
{
    SqlDataSource src(*db, "SELECT JVNumber, TransDate, Amount, SUM(Amount) OVER () AS Total, Reconciled\n"
                           "FROM GLHist WHERE GLAccountID = :GLAccountID ORDER BY JVNumber");
    src.setMoneyFields({"Total"});
    src.setParameter("GLAccountID", 1100);
    src.first();
    ASSERT_FALSE(src.eof());
    EXPECT_EQ(src.value("TransDate").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(src.value("amount").value<db::Money>(), db::Money::fromUnits(100));
    EXPECT_EQ(src.value("Total").value<db::Money>(), db::Money::fromUnits(75));
    EXPECT_EQ(src.value("JVNumber").toInt(), 1);
    EXPECT_FALSE(src.value("Reconciled").isValid());   // empty stays empty
    src.next();
    src.next();
    EXPECT_TRUE(src.eof());
    // Every row was read and no statement is left open on the connection.
    EXPECT_EQ(src.rowCount(), 2);
    EXPECT_FALSE(testing_support::readOpen(*db));
}

TEST_F(LedgerFile, SubDetailIsReadAgainForEachMasterRow)
{
    SeparatorsGuard separators(english());
    SqlDataSource accounts(*db, "SELECT DISTINCT GLAccountID FROM GLHist ORDER BY GLAccountID");
    SqlDataSource hist(*db, "SELECT JVNumber, Amount FROM GLHist WHERE GLAccountID = :GLAccountID ORDER BY JVNumber");
    Report r;
    r.setDataSource("accounts", &accounts);
    r.setDataSource("hist", &hist);
    r.master().source = "accounts";
    r.master().detail().height = 16;
    r.master().detail().field("GLAccountID", {0, 0, 100, 16}, {}, "account");
    DataLevel& lines = r.master().addSubDetail("hist");
    lines.beforeOpen = [&](Context& c) {
        hist.setParameter("GLAccountID", c.value("GLAccountID"));
        hist.open();
    };
    lines.detail().height = 16;
    lines.detail().field("Amount", {100, 0, 100, 16}, "#,##0.00##;(#,##0.00##)", "amount");
    Band& footer = lines.setFooter(16);
    footer.onlyWithRows = true;
    footer.computed("periodTotal", [](const Context& c) { return c.sum("lines"); }, {100, 0, 100, 16},
                    "#,##0.00##;(#,##0.00##)");
    r.addSum("lines", "Amount", lines, &footer);

    const Document doc = r.render();
    EXPECT_EQ(textsInOrder(doc, {"account", "amount", "periodTotal"}),
              (QStringList{"1100", "100.00", "(25.00)", "75.00", "2100", "1.2345", "1.2345"}));
}

TEST_F(LedgerFile, CalculatedFieldsFollowTheRowsAndNamesMatchInAnyCase)
{
    auto rows = std::make_unique<SqlDataSource>(*db, "SELECT JVNumber, Amount FROM GLHist ORDER BY JVNumber");
    CalculatedDataSource src(std::move(rows), {"Twice"}, [](const DataSource& row, QVariantList& out) {
        out[0] = row.value("jvnumber").toInt() * 2;
    });
    src.first();
    EXPECT_EQ(src.fields(), (QStringList{"JVNumber", "Amount", "Twice"}));
    QList<int> twice;
    for (; !src.eof(); src.next()) twice << src.value("TWICE").toInt();
    EXPECT_EQ(twice, (QList<int>{2, 4, 6}));
    EXPECT_EQ(src.fieldIndex("jvNumber"), 0);
    EXPECT_EQ(src.fieldIndex("twice"), 2);
    EXPECT_EQ(src.fieldIndex("Nothing"), -1);
    EXPECT_FALSE(src.value("Twice").isValid());  // past the last row
}

namespace {

// 240 lines of five customers (and of none) over many pages, the report the same whichever
// source reads them: a line each, a total per customer and a grand total.
struct CustomerLines : LedgerFile {
    void SetUp() override
    {
        LedgerFile::SetUp();
        db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 240)\n"
                 "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, "
                 "CustomerID) SELECT 1100, 2024, 3, 'AR', 'Inv', i, '2024-03-01', i * 10001, "
                 "CASE WHEN i % 6 = 0 THEN NULL ELSE 10 + i % 6 END FROM n");
    }

    static void layOut(Report& r, DataSource& lines)
    {
        r.title = "Piutang";
        r.page.paper = Paper::A5;
        r.setDataSource("lines", &lines);
        r.master().source = "lines";
        r.setBand(BandKind::PageFooter, 16).pageNumber("Hal %1 dari %2", {0, 0, 200, 16}, "pageNo");
        r.master().detail().height = 16;
        r.master().detail().field("JVNumber", {0, 0, 60, 16}, {}, "jv");
        r.master().detail().field("Amount", {60, 0, 100, 16}, "#,##0.00##", "amount");
        Group& customers = r.master().addGroup("CustomerID");
        customers.setHeader(16).field("CustomerID", {0, 0, 100, 16}, {}, "customer");
        Band& footer = customers.setFooter(16);
        footer.computed("customerTotal", [](const Context& c) { return c.sum("customer"); }, {60, 0, 100, 16},
                        "#,##0.00##");
        r.addSum("customer", "Amount", r.master(), &footer);
        r.setBand(BandKind::Summary, 16)
            .computed("total", [](const Context& c) { return c.sum("all"); }, {60, 0, 100, 16}, "#,##0.00##");
        r.addSum("all", "Amount", r.master());
    }

    // Whether a statement of the connection is in the middle of its rows.
    bool readOpen() const { return testing_support::readOpen(*db); }
};

const char* const AllLines =
    "SELECT CustomerID, JVNumber, Amount FROM GLHist WHERE Source = :Source ORDER BY CustomerID, JVNumber";

}  // namespace

TEST_F(CustomerLines, StreamedRowsMakeTheSamePagesAsRowsReadAtOnce)
{
    SeparatorsGuard separators(english());
    SqlDataSource whole(*db, AllLines);
    whole.setParameter("Source", "AR");
    Report expected;
    layOut(expected, whole);
    const Document expectedDoc = expected.render();
    ASSERT_GT(expectedDoc.pageCount(), 5);
    EXPECT_EQ(textsOf(expectedDoc, "total").back(), "28,922.892");

    SqlStreamSource streamed(*db, AllLines);
    streamed.setParameter("Source", "AR");
    // Group by group: the customers (none first, as the whole statement sorts them) and the lines of each.
    SqlStreamSource perCustomer(
        *db,
        "SELECT CustomerID, JVNumber, Amount FROM GLHist WHERE Source = :Source AND CustomerID IS :KeyCustomerID "
        "ORDER BY JVNumber",
        "SELECT DISTINCT CustomerID AS KeyCustomerID FROM GLHist ORDER BY CustomerID");
    perCustomer.setParameter("Source", "AR");
    for (SqlStreamSource* source : {&streamed, &perCustomer}) {
        SCOPED_TRACE(source == &streamed ? "streamed" : "per customer");
        Report r;
        layOut(r, *source);
        const std::unique_ptr<PageLayout> layout = r.layOut();
        ASSERT_NE(layout->page(0), nullptr);
        // The first page is there while the rest of the rows are still to be read (from the
        // server they arrive whole).
        EXPECT_EQ(readOpen(), !testing_support::onServer());
        expectSameDocument(layout->document(), expectedDoc);
        EXPECT_FALSE(readOpen());
        // Run again, the report reads its rows again.
        expectSameDocument(r.render(), expectedDoc);
        EXPECT_FALSE(readOpen());
    }
}

TEST_F(CustomerLines, AStreamStandsOnItsFirstRowUntilMovedAndClosingEndsTheRead)
{
    SqlStreamSource src(*db, "SELECT JVNumber, Amount, TransDate FROM GLHist WHERE Source = :Source ORDER BY JVNumber");
    src.setParameter(":Source", "AR");
    src.first();
    src.first();   // asked again before moving: the same first row, not a new read
    ASSERT_FALSE(src.eof());
    EXPECT_EQ(src.value("JVNumber").toInt(), 1);
    EXPECT_EQ(src.value("amount").value<db::Money>(), db::Money::fromRaw(10001));
    EXPECT_EQ(src.value("TransDate").toDate(), QDate(2024, 3, 1));
    for (int i = 0; i < 99; ++i) src.next();
    EXPECT_EQ(src.value("JVNumber").toInt(), 100);
    EXPECT_EQ(readOpen(), !testing_support::onServer());
    src.close();
    EXPECT_FALSE(readOpen());
    src.setParameter("Source", "GL");   // the three ledger lines
    QList<int> numbers;
    for (src.first(); !src.eof(); src.next()) numbers << src.value("JVNumber").toInt();
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(src.value("JVNumber").isValid());
    EXPECT_FALSE(readOpen());
}
