// Budgets: the track bars' arithmetic (full scale, positions and amounts, up to a full scale
// far beyond what 32-bit positions times the scale can hold) and the budget window on a
// company file (live budgets only, the credit format, the bound year filter, deleting one
// budget of an account).

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "ledger/BudgetScale.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/GLBudgetForm.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

using db::Money;
using Amounts = std::array<std::optional<Money>, 13>;

Money units(double v) { return Money::fromDouble(v); }

TEST(BudgetScale, FullScaleAsATable)
{
    struct Case {
        const char* name;
        int type;
        Amounts amounts;
        double fullScale;
    };
    const Case cases[] = {
        {"asset 1,000 / 2,500 / 3,000", 1, {units(1000), units(2500), units(3000)}, 10000},
        {"revenue -150,000", 3, {std::nullopt, units(-150000)}, 300000},
        {"all empty", 4, {}, 2000},
        {"debit amounts of a credit account count as 0", 2, {units(5000)}, 2000},
        {"just under a step", 1, {units(1333)}, 2000},
        {"S = 100,000 exactly", 5, {units(-100000.0 / 1.5)}, 200000},
        {"S beyond 10^12", 1, {units(7e11)}, 1050000100000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ledger::budgetFullScale(c.type, c.amounts), units(c.fullScale));
    }
    EXPECT_EQ(ledger::newBudgetFullScale(), units(10000));
}

TEST(BudgetScale, PositionsAndAmountsBothWays)
{
    struct Case {
        const char* name;
        int type;
        double fullScale;
        double amount;
        int position;
    };
    const Case cases[] = {
        {"asset middle", 1, 10000, 5000, 25'000'000},
        {"revenue half", 3, 300000, -150000, 25'000'000},
        {"revenue end", 3, 300000, -300000, ledger::kTrackBarMax},
        {"new budget beyond the scale", 4, 10000, 25000, ledger::kTrackBarMax},
        {"expense typed as credit", 4, 10000, -500, 0},
        {"liability typed as debit", 2, 10000, 500, 0},
        {"full scale of 0", 1, 0, 500, 0},
        {"full scale of 10^12", 1, 1e12, 5e11, 25'000'000},
        {"10^12, one step", 1, 1e12, 20000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ledger::trackBarPosition(units(c.amount), units(c.fullScale), c.type), c.position);
    }
    // Dragging sets the amount of the position on the normal side; a typed amount on a bar step
    // and the dragged bar store the same value.
    EXPECT_EQ(ledger::amountViaTrackBar(25'000'000, units(10000), 1), units(5000));
    EXPECT_EQ(ledger::amountViaTrackBar(ledger::kTrackBarMax, units(300000), 3), units(-300000));
    EXPECT_EQ(ledger::amountViaTrackBar(1, units(10000), 1), Money::fromRaw(2));
    const Money huge = units(1e12);
    for (int position : {0, 1, 12'345'678, 25'000'000, ledger::kTrackBarMax}) {
        SCOPED_TRACE(position);
        const Money a = ledger::amountViaTrackBar(position, huge, 4);
        EXPECT_EQ(ledger::trackBarPosition(a, huge, 4), position);
        EXPECT_EQ(ledger::amountViaTrackBar(ledger::trackBarPosition(a, huge, 4), huge, 4), a);
    }
    EXPECT_EQ(ledger::amountViaTrackBar(ledger::kTrackBarMax, huge, 1), huge);
}

class BudgetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Clock::setInstance(&clock);
        path = QString::fromStdString(dir.file("budget.abs"));
        {
            auto db = testing_support::newCompanyFile(path.toStdString());
            db->exec("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
                     " VALUES (1, 'PT Contoh', 2025, '2020.1');"
                     "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
                     " (1, '1100', 'Kas', 1), (2, '4100', 'Penjualan', 3), (3, '6100', 'Biaya', 4);"
                     "INSERT INTO GLBudget (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear,"
                     " ActualBudget, OpeningBal, Amount1) VALUES"
                     " (2, 0, 0, 0, 2024, 'B', NULL, -1500000000), (2, 0, 0, 0, 2025, 'B', NULL, -2000000000),"
                     " (3, 0, 0, 0, 2025, 'B', 0, 5000000);"
                     "INSERT INTO GLBudget (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear,"
                     " ActualBudget, Amount1, DeletedAt) VALUES (3, 0, 0, 0, 2023, 'B', 1, '2024-01-01 00:00:00');");
        }
        ASSERT_TRUE(core::Session::current().connectTo(path, nullptr));
        ledger::registerAccountWindows();
        ledger::registerBudgetWindows();
    }
    void TearDown() override
    {
        for (const char* name : {"frmGLBudgetFilter", "frmGLBudget", "frmGLAccountsFind", "frmGLAccounts"})
            while (QWidget* w = ui::WindowRegistry::instance().find(name)) delete w;
        core::dmLookUps().closeAll();
        core::Session::current().disconnect();
        db::Clock::setInstance(nullptr);
    }
    TfrmGLBudget* window()
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmGLBudget>(QStringLiteral("frmGLBudget"));
    }
    static QStringList rows(const db::Dataset& ds)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.record(r).asString("GLAccount") + "/" + ds.record(r).asString("GLYear");
        return out;
    }

    testing_support::TempDir dir;
    QString path;
    db::FixedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 30, 0))};
    services::ScriptedPrompter prompter;
};

TEST_F(BudgetWindowTest, LiveBudgetsWithCreditsMarked)
{
    TfrmGLBudget* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Anggaran");
    EXPECT_EQ(rows(w->query()), QStringList({"1100/", "4100/2024", "4100/2025", "6100/2025"}));
    EXPECT_EQ(w->grid()->model()->index(2, 4).data().toString(), "200,000.00CR");
    EXPECT_EQ(w->grid()->model()->index(3, 4).data().toString(), "500.00");
}

TEST_F(BudgetWindowTest, YearFilterIsBound)
{
    TfrmGLBudget* w = window();
    testing_support::ModalScript script;
    script.then<TfrmGLBudgetFilter>("frmGLBudgetFilter", [&](TfrmGLBudgetFilter& f) {
        f.chkYearAll->setChecked(false);
        f.editYear->setText("2024) OR (1=1");
        f.btnOK->click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.lastText().startsWith("Tahun '2024) OR (1=1' tidak sesuai"));
        f.editYear->setText("2025");
        f.btnOK->click();
    });
    w->mnuFilterClick();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(w->windowTitle(), "Anggaran (Filtered)");
    EXPECT_EQ(rows(w->query()), QStringList({"4100/2025", "6100/2025"}));
}

TEST_F(BudgetWindowTest, DeleteHidesOneBudgetOfTheAccount)
{
    TfrmGLBudget* w = window();
    // A row without a budget deletes nothing and asks nothing.
    w->query().first();
    w->mnuDeleteClick();
    EXPECT_TRUE(prompter.messages.empty());

    ASSERT_TRUE(w->query().locate("GLAccount;GLYear", {"4100", 2025}));
    prompter.answers = {services::mrCancel, services::mrOk};
    w->mnuDeleteClick();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), "Hapus 2025 angaran untuk '4100: Penjualan'?");
    EXPECT_EQ(w->query().recordCount(), 4);
    w->mnuDeleteClick();
    EXPECT_EQ(rows(w->query()), QStringList({"1100/", "4100/2024", "6100/2025"}));
    auto db = testing_support::openCompanyFile(path.toStdString());
    EXPECT_EQ(testing_support::rowsAsText(*db, {"SELECT GLYear, DeletedAt FROM GLBudget WHERE GLAccountID = 2 "
                                                "ORDER BY GLYear"}),
              QStringList({"2024|", "2025|2025-06-01 09:30:00"}));
}

}  // namespace
