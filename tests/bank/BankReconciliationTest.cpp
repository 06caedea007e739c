#include "ReconciliationFixture.h"
#include "bank/BankReconciliation.h"

using namespace bank_test;

namespace {

class BankReconciliationTest : public ReconciliationFixture {
protected:
    // The worked example: totals 1,000.00 + 200.00 - 50.00, unticked lines of 30.00 and -10.00.
    void workedExample()
    {
        addTotals(2, 2024, 1000, {200, -50});
        addRecLine({.amount = 30});
        addRecLine({.date = QDate(2024, 3, 2), .amount = -10});
    }
    static std::vector<double> amounts(const bank::BankReconciliation& rec)
    {
        std::vector<double> out;
        for (const auto& l : rec.lines()) out.push_back(l.amount.toDouble());
        return out;
    }
};

TEST_F(BankReconciliationTest, WorkedExampleBalanceOutstandingAndTheLabel)
{
    workedExample();
    bank::BankReconciliation rec(db());
    rec.refresh(2);
    EXPECT_EQ(rec.balance(), money(1150));
    EXPECT_EQ(rec.outstanding(), money(20));
    EXPECT_EQ(rec.adjustedBalance(), money(1130));
    EXPECT_EQ(rec.statusText(), "Saldo: 1,150.00       Outstanding: 20.00       Saldo Akhir: 1,130.00");

    ASSERT_TRUE(rec.setTicked(0, true));
    EXPECT_EQ(rec.outstanding(), money(-10));
    EXPECT_EQ(rec.statusText(), "Saldo: 1,150.00       Outstanding: (10.00)       Saldo Akhir: 1,160.00");
    EXPECT_EQ(storedFlags(rec.lines()[0].glHistId), std::make_pair(false, true));
    EXPECT_FALSE(rec.setTicked(0, true));  // already ticked: nothing written
    ASSERT_TRUE(rec.setTicked(0, false));
    EXPECT_EQ(rec.outstanding(), money(20));
    EXPECT_EQ(storedFlags(rec.lines()[0].glHistId), std::make_pair(false, false));
}

struct TotalsRow {
    int year;
    double opening;
    std::vector<double> periods;
    int sub1 = 0;
    int account = 2;
};

struct BalanceCase {
    const char* name;
    std::vector<TotalsRow> rows;
    double balance;
};

class BankReconciliationBalanceTest : public BankReconciliationTest,
                                      public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BankReconciliationBalanceTest, TheBalanceIsTheLatestYearOfTotals)
{
    for (const TotalsRow& r : GetParam().rows) addTotals(r.account, r.year, r.opening, r.periods, r.sub1);
    // Budget rows never count, whatever their year.
    db().exec("INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget, OpeningBal) VALUES (2, 2030, 'B', 990000)");
    bank::BankReconciliation rec(db());
    rec.refresh(2);
    EXPECT_EQ(rec.balance(), money(GetParam().balance));
}

INSTANTIATE_TEST_SUITE_P(
    Totals, BankReconciliationBalanceTest,
    ::testing::Values(BalanceCase{"TwoYearsOnlyTheLaterCounts",
                                  {{2023, 500, {100}}, {2024, 600, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12.25}}},
                                  678.25},
                      BalanceCase{"NoTotalsGiveZero", {{2024, 900, {}, 0, 1}}, 0},
                      BalanceCase{"RowsOfOneYearAddUp", {{2024, 100, {10}}, {2024, 0, {-5, 7}, 1}}, 112}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of bank vouchers reach no totals: a bank used only through them shows a zero balance
// and minus its unticked lines as what the statement should show.
TEST_F(BankReconciliationTest, LinesOutsideTheTotalsCountOnlyInTheOutstandingSum)
{
    addRecLine({.source = "AR", .type = "Chq", .amount = 250});
    bank::BankReconciliation rec(db());
    rec.refresh(2);
    EXPECT_EQ(rec.balance(), money(0));
    EXPECT_EQ(rec.adjustedBalance(), money(-250));
}

TEST_F(BankReconciliationTest, ListsUnreconciledLinesOfTheAccountInDateOrder)
{
    addRecLine({.date = QDate(2024, 3, 5), .amount = 1});
    addRecLine({.date = QDate(2024, 3, 1), .amount = 2});
    addRecLine({.date = QDate(2024, 3, 5), .amount = 3, .reconciled = QVariant()});  // stored without the flag
    addRecLine({.amount = 4, .reconciled = 1});
    addRecLine({.account = 1, .amount = 5});
    addRecLine({.account = 0, .amount = 6});   // postings that found no account
    addTotals(0, 2024, 9, {});
    bank::BankReconciliation rec(db());
    rec.refresh(2);
    EXPECT_EQ(amounts(rec), (std::vector<double>{2, 1, 3}));
    rec.refresh(0);
    EXPECT_TRUE(rec.lines().empty());
    EXPECT_EQ(rec.balance(), money(0));
}

TEST_F(BankReconciliationTest, ReconcileTakesTheTickedLinesOutAndUnreconcileBringsThemBackTicked)
{
    workedExample();
    addRecLine({.amount = 7, .ticked = true});
    bank::BankReconciliation rec(db());
    rec.refresh(2);
    ASSERT_EQ(rec.lines().size(), 3u);

    EXPECT_EQ(rec.reconcile(), 1);
    EXPECT_EQ(amounts(rec), (std::vector<double>{30, -10}));
    rec.refresh(2);
    EXPECT_EQ(rec.lines().size(), 2u);  // stays out after a refresh

    // Nothing ticked: only a re-read.
    EXPECT_EQ(rec.reconcile(), 0);
    EXPECT_EQ(rec.lines().size(), 2u);

    EXPECT_EQ(rec.tickAll(), 2);
    EXPECT_EQ(rec.outstanding(), money(0));
    EXPECT_EQ(rec.reconcile(), 2);
    EXPECT_TRUE(rec.lines().empty());

    EXPECT_EQ(rec.unreconcileAll(), 3);
    ASSERT_EQ(rec.lines().size(), 3u);
    for (const auto& l : rec.lines()) {
        EXPECT_TRUE(l.ticked);
        EXPECT_EQ(storedFlags(l.glHistId), std::make_pair(false, true));
    }
    EXPECT_EQ(rec.untickAll(), 3);
    EXPECT_EQ(rec.outstanding(), money(27));
}

// Two users on one bank: each tick is stored at once, and what the second user changed since
// the first read the list rules.
TEST_F(BankReconciliationTest, AnotherUsersChangesAreRespected)
{
    workedExample();
    auto other = db::Database::open(db().path());
    bank::BankReconciliation mine(db());
    bank::BankReconciliation theirs(*other);
    mine.refresh(2);
    theirs.refresh(2);

    ASSERT_TRUE(mine.setTicked(0, true));
    ASSERT_TRUE(mine.setTicked(1, true));
    theirs.refresh(2);
    EXPECT_TRUE(theirs.lines()[0].ticked);  // my ticks show after their refresh

    // They untick a line that my window still holds as ticked: my "Rekonsil" leaves it.
    ASSERT_TRUE(theirs.setTicked(1, false));
    EXPECT_EQ(mine.reconcile(), 1);
    ASSERT_EQ(mine.lines().size(), 1u);
    EXPECT_EQ(mine.lines()[0].amount, money(-10));
    EXPECT_FALSE(mine.lines()[0].ticked);

    // They still list the reconciled line; their untick of it changes nothing stored and
    // shows it ticked, as stored.
    EXPECT_FALSE(theirs.setTicked(0, false));
    EXPECT_TRUE(theirs.lines()[0].ticked);
    EXPECT_EQ(storedFlags(theirs.lines()[0].glHistId), std::make_pair(true, true));
    EXPECT_EQ(theirs.tickAll(), 1);  // only the line still unreconciled
}

TEST_F(BankReconciliationTest, ATickTheEngineRefusesLeavesTheStoredState)
{
    workedExample();
    bank::BankReconciliation rec(db());
    rec.refresh(2);
    testing_support::runScript(db(), 
        "CREATE TRIGGER NoTicks BEFORE UPDATE OF Reconciling ON GLHist BEGIN SELECT RAISE(ABORT, 'ditolak'); END");
    EXPECT_THROW(rec.setTicked(0, true), db::DbError);
    EXPECT_FALSE(rec.lines()[0].ticked);
    EXPECT_EQ(rec.outstanding(), money(20));
    EXPECT_THROW(rec.tickAll(), db::DbError);
    EXPECT_FALSE(rec.lines()[0].ticked);
    EXPECT_FALSE(storedFlags(rec.lines()[0].glHistId).second);
}

struct ChequeCase {
    const char* source;
    const char* description;
    const char* shown;
};

TEST(ChequeDeposit, NamesTheChequeOrTheDeposit)
{
    const ChequeCase cases[] = {
        {"AP", "AP Cheque 0000123456 sisa", "0000123456"},
        {"AP", "Bayar sewa", ""},
        {"AP", "Bayar listrik bulan Maret", "rik bulan "},
        {"AR", "Setoran", "Deposit"},
        {"GL", "AP Cheque 0000123456", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bank::chequeDeposit(c.source, c.description), QString::fromLatin1(c.shown)) << c.description;
}

}  // namespace
