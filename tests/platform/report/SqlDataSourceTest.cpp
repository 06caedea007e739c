// Reports over SQL: typed values from the schema, parameters, and a sub-detail re-read per
// master row, as the general ledger report reads its history lines.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/report/Report.h"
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
    EXPECT_EQ(sqlite3_next_stmt(db->handle(), nullptr), nullptr);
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
