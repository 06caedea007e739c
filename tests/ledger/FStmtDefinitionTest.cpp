#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "ledger/FStmtDefinition.h"

using namespace ledger;

namespace {

class FStmtDefinitionTest : public ledger_test::LedgerFile {};

TEST_F(FStmtDefinitionTest, LoadReadsLinesInOrderWithTheirRangesAndTotals)
{
    exec("INSERT INTO FStmt (StmtID, StmtTitle, ColumnFormat) VALUES (3, 'Laba Rugi 2024', 'Laba Rugi: Compare year')");
    // Seq 2 was moved below Seq 4: the order is LineNo, not Seq.
    exec(
        "INSERT INTO FStmtLin (StmtID, Seq, StmtIDSeq, LineNo, LineHeading, LineType) VALUES "
        "(3, 1, '3-1', 1, 'Pendapatan', 'Heading'),"
        "(3, 2, '3-2', 4, 'Total Pendapatan', 'Total Pendapatan'),"
        "(3, 3, '3-3', 2, 'Penjualan', 'Detail Pendapatan'),"
        "(3, 4, '3-4', 3, 'Lain', 'Detail Pendapatan'),"
        "(4, 1, '4-1', 1, 'Other statement', 'Detail')");
    exec(
        "INSERT INTO FStmtLAc (StmtID, Seq, AccountFrom, AccountTo) VALUES "
        "(3, 3, '4100', '4199'), (3, 3, '4000', NULL), (3, 4, '4900', ''), (4, 1, '1000', NULL)");
    exec(
        "INSERT INTO FStmtLTo (StmtID, Seq, TotalLineSeq, StmtIDTotalLineSeq) VALUES "
        "(3, 4, 2, '3-2'), (3, 3, 2, '3-2'), (4, 1, 9, '4-9')");

    const std::optional<FStmtStatement> s = loadFStmt(*db, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->stmtId, 3);
    EXPECT_EQ(s->title, QStringLiteral("Laba Rugi 2024"));
    EXPECT_EQ(s->format(), FStmtFormat::IncomeCompareYear);
    ASSERT_EQ(s->lines.size(), 4u);
    std::vector<int> order;
    for (const FStmtLine& l : s->lines) order.push_back(l.seq);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 2}));
    const FStmtLine* sales = s->line(3);
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->type, FStmtLineType::DetailRevenue);
    EXPECT_EQ(sales->ranges, (std::vector<FStmtRange>{{"4000", ""}, {"4100", "4199"}}));
    EXPECT_EQ(sales->totals, std::vector<int>{2});
    ASSERT_EQ(s->membersOf(2).size(), 2u);
    EXPECT_EQ(s->membersOf(2)[0]->seq, 3);

    EXPECT_FALSE(loadFStmt(*db, 7));
}

TEST(FStmtRangeTest, CoversAccountsBetweenItsEndsAsText)
{
    const FStmtRange r{QStringLiteral("1100"), QStringLiteral("1199")};
    EXPECT_TRUE(r.covers(QStringLiteral("1100")));
    EXPECT_TRUE(r.covers(QStringLiteral("1150")));
    EXPECT_TRUE(r.covers(QStringLiteral("1199")));
    EXPECT_TRUE(r.covers(QStringLiteral("11500")));
    EXPECT_FALSE(r.covers(QStringLiteral("12")));
    EXPECT_FALSE(r.covers(QStringLiteral("1200")));
    const FStmtRange single{QStringLiteral("1100"), {}};
    EXPECT_TRUE(single.covers(QStringLiteral("1100")));
    EXPECT_FALSE(single.covers(QStringLiteral("1101")));
}

TEST(FStmtFormatTest, EachFormatRoundTripsThroughItsCodeAndOlderSpellingsReadAsTheSameFormat)
{
    for (FStmtFormat f : fstmtFormats()) EXPECT_EQ(fstmtFormatFromCode(fstmtFormatCode(f)), f);
    EXPECT_EQ(fstmtFormats().size(), 7u);
    EXPECT_EQ(fstmtFormatFromCode(QStringLiteral("Neraca: Compare budget")), FStmtFormat::BalanceCompareBudget);
    EXPECT_EQ(fstmtFormatFromCode(QStringLiteral("Laba Rugi: Compare period")), FStmtFormat::IncomeComparePeriod);
    EXPECT_FALSE(fstmtFormatFromCode(QStringLiteral("Laba rugi: standar")));
    EXPECT_TRUE(fstmtIsIncomeFormat(FStmtFormat::IncomeCompareBudget));
    EXPECT_FALSE(fstmtIsIncomeFormat(FStmtFormat::BalanceStandard));
}

}  // namespace
