// Budgets: the track bars' arithmetic (full scale, positions and amounts, up to a full scale
// far beyond what 32-bit positions times the scale can hold), the budget window on a company
// file (live budgets only, the credit format, the bound year filter, deleting one budget of an
// account) and the budget editor opened from it (bars and amounts in step, the refusals and
// questions of a save, the close question).

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "core/AccountNumberField.h"
#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "ledger/BudgetScale.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/GLBudgetAccountForm.h"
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

// Whole amounts as Money; in the stored columns of the window tests, one unit is 10,000 raw.
Money units(double v) { return Money::fromDouble(v); }

TEST(BudgetScale, FullScaleAsATable)
{
    struct Case {
        const char* name;
        int type;
        Amounts amounts;
        double fullScale;
    };
    // The expected values come from these sums. 1.5 × 3,000 = 4,500 gives 10,000, and 1.5 ×
    // 150,000 = 225,000 gives 300,000. 1.5 × 1,333 = 1,999.5 gives 2,000. An empty budget, or one
    // whose only amount is on the wrong side, gives the floor of 2,000. 1.5 × 7 × 10^11 gives
    // 1,050,000,100,000.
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
    // A budget that has not been saved yet starts with a full scale of 10,000.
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
    // Half the full scale maps to 25,000,000, and at 10^12 one position is 20,000. An amount on
    // the wrong side for the account type, or a full scale of 0, gives position 0. An amount past
    // the scale stops at kTrackBarMax.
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
    // One position on a 10,000 scale is the raw value 2, the same fraction as 20,000 of 10^12.
    EXPECT_EQ(ledger::amountViaTrackBar(1, units(10000), 1), Money::fromRaw(2));
    const Money huge = units(1e12);
    // At a 10^12 scale on an expense, position to amount to position returns the same position,
    // and the amount survives a second pass unchanged.
    for (int position : {0, 1, 12'345'678, 25'000'000, ledger::kTrackBarMax}) {
        SCOPED_TRACE(position);
        const Money a = ledger::amountViaTrackBar(position, huge, 4);
        EXPECT_EQ(ledger::trackBarPosition(a, huge, 4), position);
        EXPECT_EQ(ledger::amountViaTrackBar(ledger::trackBarPosition(a, huge, 4), huge, 4), a);
    }
    // The end of the bar on an asset gives exactly the full scale, with nothing lost to rounding.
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
            // 4100 has credit budgets of -150,000 (2024) and -200,000 (2025). 6100 has a 2025
            // budget of 500 and a deleted 2023 one, whose key the save tests reuse. 1100 has no
            // budget.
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
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(path), nullptr));
        ledger::registerAccountWindows();
        ledger::registerBudgetWindows();
    }
    void TearDown() override
    {
        // The editor is deleted first, then the filter, list and account windows; this runs before
        // the lookups close and the session disconnects.
        for (const char* name :
             {"frmGLBudgetAccount", "frmGLBudgetFilter", "frmGLBudget", "frmGLAccountsFind", "frmGLAccounts"})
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

    // The editor that New or Edit of the window brought up (a closed one is gone once its
    // deferred deletion ran).
    TfrmGLBudgetAccount* editor()
    {
        // Flushing the posted deferred deletions first lets a closed editor actually disappear, so
        // the registry lookup then returns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<TfrmGLBudgetAccount*>(
            ui::WindowRegistry::instance().find(QStringLiteral("frmGLBudgetAccount")));
    }
    TfrmGLBudgetAccount* editAt(TfrmGLBudget* w, const QString& account, const QVariant& year)
    {
        // 1100 has a single row with no year, so it is located by account alone. A budget row
        // needs both fields because 4100 has two years.
        if (year.isNull())
            EXPECT_TRUE(w->query().locate("GLAccount", account));
        else
            EXPECT_TRUE(w->query().locate("GLAccount;GLYear", {account, year}));
        w->mnuEditClick();
        return editor();
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // Activating the window and focusing the box lets the key events reach it. Selecting all
        // first makes typing replace the old text, Delete clears it for "", and Return ends the
        // entry.
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QStringList stored(const QString& columns, const QString& where = "1=1")
    {
        // Reads through the session's own connection, ordered by account and year. Each row comes
        // back as '|'-joined text, with NULL as an empty field.
        const std::string sql =
            ("SELECT " + columns + " FROM GLBudget WHERE " + where + " ORDER BY GLAccountID, GLYear").toStdString();
        return testing_support::rowsAsText(*core::Session::current().database(), {sql.c_str()});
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
    // 1100, which has no budget, appears once with an empty year; the deleted 2023 budget of 6100
    // is absent.
    EXPECT_EQ(rows(w->query()), QStringList({"1100/", "4100/2024", "4100/2025", "6100/2025"}));
    // Row 2 is 4100/2025. Its stored -2,000,000,000 shows as 200,000.00 with a CR suffix rather
    // than a sign, while 6100's debit of 500 shows plain.
    EXPECT_EQ(w->grid()->model()->index(2, 4).data().toString(), "200,000.00CR");
    EXPECT_EQ(w->grid()->model()->index(3, 4).data().toString(), "500.00");
}

TEST_F(BudgetWindowTest, YearFilterIsBound)
{
    TfrmGLBudget* w = window();
    testing_support::ModalScript script;
    script.then<TfrmGLBudgetFilter>("frmGLBudgetFilter", [&](TfrmGLBudgetFilter& f) {
        f.chkYearAll->setChecked(false);
        // The spliced text is refused with one message, and 2025 is then accepted in the same open
        // filter.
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
    // With year 2025 bound, 1100 (no year) and 4100/2024 drop out.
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
    // The first delete gets Cancel and keeps all four rows; the second gets OK.
    prompter.answers = {services::mrCancel, services::mrOk};
    w->mnuDeleteClick();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), "Hapus 2025 angaran untuk '4100: Penjualan'?");
    EXPECT_EQ(w->query().recordCount(), 4);
    w->mnuDeleteClick();
    EXPECT_EQ(rows(w->query()), QStringList({"1100/", "4100/2024", "6100/2025"}));
    // A second connection reads the file. The 2025 row is kept with DeletedAt from the fixed
    // clock, while 2024 stays live, so delete marks one row instead of removing it or the
    // account's other years.
    auto db = testing_support::openCompanyFile(path.toStdString());
    EXPECT_EQ(testing_support::rowsAsText(*db, {"SELECT GLYear, DeletedAt FROM GLBudget WHERE GLAccountID = 2 "
                                                "ORDER BY GLYear"}),
              QStringList({"2024|", "2025|2025-06-01 09:30:00"}));
}

TEST_F(BudgetWindowTest, EditorKeepsBarsAndAmountsInStep)
{
    // Adds a 1100 budget for 2025 with an opening of 1,000 and periods of 2,500 and 3,000.
    core::Session::current().database()->exec(
        "INSERT INTO GLBudget (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, ActualBudget,"
        " OpeningBal, Amount1, Amount2) VALUES (1, 0, 0, 0, 2025, 'B', 10000000, 25000000, 30000000)");
    TfrmGLBudget* w = window();
    TfrmGLBudgetAccount* e = editAt(w, "1100", 2025);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "2025 Anggaran: Kas");
    // With its title bar it fits a 768-pixel screen with a task bar.
    EXPECT_LE(e->height(), 768 - 40 - 30);
    EXPECT_LE(e->minimumSizeHint().height(), 768 - 40 - 30);
    EXPECT_EQ(e->editGLAccount->text(), "1100");
    // 1,000 / 2,500 / 3,000: 1.5 × 3,000 = 4,500, so the bars span 10,000.
    EXPECT_EQ(e->curTrackBarMaxAmount, units(10000));
    // Bar 0 is the opening and bar n is period n. On a 10,000 scale, 1,000 gives 5,000,000 and
    // 3,000 gives 15,000,000, and an empty period sits at 0.
    EXPECT_EQ(e->TrackBar[0]->value(), 5'000'000);
    EXPECT_EQ(e->TrackBar[2]->value(), 15'000'000);
    EXPECT_EQ(e->TrackBar[3]->value(), 0);

    // Dragging a bar to the middle sets half the scale; typing that amount puts the bar there.
    e->TrackBar[5]->setValue(25'000'000);
    EXPECT_EQ(e->header().asMoney("Amount5"), units(5000));
    EXPECT_EQ(e->editAmount[5]->text(), "5,000.00");
    type(e->editAmount[6], "5000");
    EXPECT_EQ(e->TrackBar[6]->value(), 25'000'000);
    // A typed amount beyond the scale puts the bar at its end and stays as typed.
    type(e->editAmount[7], "25000");
    EXPECT_EQ(e->TrackBar[7]->value(), ledger::kTrackBarMax);
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    // Raw 50,000,000 is 5,000, and 250,000,000 is the typed 25,000, kept even though it is beyond
    // the 10,000 scale.
    EXPECT_EQ(stored("Amount5, Amount6, Amount7", "GLAccountID = 1"), QStringList({"50000000|50000000|250000000"}));
    // The list is read again and stands on the saved budget.
    EXPECT_EQ(w->query().asString("GLAccount") + "/" + w->query().asString("GLYear"), "1100/2025");
    EXPECT_EQ(w->query().asMoney("Amount5"), units(5000));
}

TEST_F(BudgetWindowTest, EditorBarsSpanAFullScaleBeyondOneTrillion)
{
    // 7 × 10^11 on an expense gives a full scale above 10^12; the bar's end is the full scale
    // and the middle half of it, both stored and read back exactly.
    core::Session::current().database()->exec("UPDATE GLBudget SET Amount1 = 7000000000000000 WHERE GLAccountID = 3");
    TfrmGLBudget* w = window();
    TfrmGLBudgetAccount* e = editAt(w, "6100", 2025);
    ASSERT_NE(e, nullptr);
    const Money full = units(1050000100000.0);
    EXPECT_EQ(e->curTrackBarMaxAmount, full);
    // Compared against the editor's own position function rather than a fixed number.
    EXPECT_EQ(e->TrackBar[1]->value(), e->TrackBarPosition(units(7e11)));
    e->TrackBar[2]->setValue(ledger::kTrackBarMax);
    e->TrackBar[3]->setValue(25'000'000);
    EXPECT_EQ(e->header().asMoney("Amount2"), full);
    // Half of 1,050,000,100,000, typed in: the bar lands exactly on the middle, and the stored
    // Amount3 and Amount4 come out equal.
    type(e->editAmount[4], "525000050000");
    EXPECT_EQ(e->TrackBar[4]->value(), 25'000'000);
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(stored("Amount2, Amount3, Amount4", "GLAccountID = 3 AND GLYear = 2025"),
              QStringList({"10500001000000000|5250000500000000|5250000500000000"}));
}

TEST_F(BudgetWindowTest, NewAndEditOpenTheEditorFromTheList)
{
    TfrmGLBudget* w = window();
    // Edit on an account without a budget starts a new one for that account.
    TfrmGLBudgetAccount* e = editAt(w, "1100", QVariant());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isNewDocument());
    EXPECT_EQ(e->windowTitle(), "Anggaran: Kas");
    EXPECT_EQ(e->editGLAccount->text(), "1100");
    EXPECT_EQ(e->curTrackBarMaxAmount, units(10000));
    // Enter in the number box with a number goes straight to the year.
    QApplication::setActiveWindow(e);
    e->editGLAccount->setFocus();
    // Return with a number already in the account box moves the focus to the year box.
    QTest::keyClick(e->editGLAccount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e->editGLYear);
    // The two digits "26" become 2026, which the title then shows.
    type(e->editGLYear, "26");
    EXPECT_EQ(e->windowTitle(), "2026 Anggaran: Kas");
    type(e->editAmount[1], "25000");
    EXPECT_EQ(e->TrackBar[1]->value(), ledger::kTrackBarMax);
    // OK saves with no message and closes the editor.
    e->btnOKClick();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(editor(), nullptr);
    // The sub-account keys are 0, the kind is 'B', and raw 250,000,000 is 25,000.
    EXPECT_EQ(stored("GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, ActualBudget, Amount1",
                     "GLAccountID = 1"),
              QStringList({"1|0|0|0|2026|B|250000000"}));
    EXPECT_EQ(w->query().asString("GLAccount") + "/" + w->query().asString("GLYear"), "1100/2026");

    // Edit on a budget opens that one budget of the account (whole key), not its first.
    e = editAt(w, "4100", 2025);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->isNewDocument());
    // This is the 2025 budget of 4100 (-200,000), not its first one from 2024.
    EXPECT_EQ(e->header().asMoney("Amount1"), units(-200000));
    // 1.5 × 200,000 = 300,000 exactly: the next step above is 400,000.
    EXPECT_EQ(e->curTrackBarMaxAmount, units(400000));
    EXPECT_EQ(e->TrackBar[1]->value(), 25'000'000);
    e->close();
    // The editor is gone straight after close, so no question was asked.
    EXPECT_EQ(editor(), nullptr);  // nothing changed: no question

    // New takes the current row's account.
    ASSERT_TRUE(w->query().locate("GLAccount", "6100"));
    // New takes its account from the current row, without asking anything.
    w->mnuNewClick();
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isNewDocument());
    EXPECT_EQ(editor()->editGLAccount->text(), "6100");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BudgetWindowTest, EditorSaveRefusesAndAsks)
{
    TfrmGLBudget* w = window();
    struct Case {
        const char* name;
        const char* account;
        const char* year;
        const char* amount1;
        std::deque<int> answers;
        const char* message;  // the last message; null for none
        const char* focus;    // the control focused after a refusal
        bool saved;
    };
    const Case cases[] = {
        {"no account", "", "27", "", {}, "Data 'Akun' harus diisi", "editGLAccount", false},
        {"no year", "6100", "", "", {}, "Field 'Year' must have a value", "editGLYear", false},
        {"second budget for the key",
         "4100",
         "25",
         "",
         {},
         "Anggaran untuk akun dan tahun ini sudah ada",
         "editGLAccount",
         false},
        {"credit on an expense, Cancel",
         "6100",
         "27",
         "-500",
         {services::mrCancel},
         "Aktiva dan Biaya normalnya sebagai debit...\rAnda memasukkan sebagai kredit.",
         "editAmount1",
         false},
        {"debit on revenue, OK",
         "4100",
         "27",
         "500",
         {services::mrOk},
         "Pendapatan, pasiva, dan modal normalnya sebagai kredit (bernilai minus)...\rAnda memasukkan sebagai debit.",
         nullptr,
         true},
        // The deleted 2023 budget of 6100 gives its key to the new one.
        {"deleted budget's key", "6100", "23", "700", {}, nullptr, nullptr, true},
    };
    {
        // A save that fails after taking over a deleted budget's key gives the key back.
        SCOPED_TRACE("failed takeover");
        db::Database& db = *core::Session::current().database();
        // The temporary trigger makes every insert into GLBudget fail, so the save on the deleted
        // 2023 key must fail. The check afterwards shows the deleted row keeps its DeletedAt.
        testing_support::runScript(db, "CREATE TEMP TRIGGER refuse BEFORE INSERT ON GLBudget BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        w->mnuNewClick();
        TfrmGLBudgetAccount* e = editor();
        ASSERT_NE(e, nullptr);
        e->editGLAccount->setText("6100");
        // numberEntered handles the number that setText put into the box before the year is typed;
        // each case below does the same.
        e->account->numberEntered();
        type(e->editGLYear, "23");
        EXPECT_FALSE(e->save());
        EXPECT_EQ(stored("GLYear, DeletedAt", "GLAccountID = 3 AND GLYear = 2023"),
                  QStringList({"2023|2024-01-01 00:00:00"}));
        delete e;
        // Dropping the trigger lets the cases below save.
        testing_support::runScript(db, "DROP TRIGGER temp.refuse");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Each case opens a new editor with its own queued answers for any question the save asks.
        prompter.answers = c.answers;
        w->mnuNewClick();
        TfrmGLBudgetAccount* e = editor();
        ASSERT_NE(e, nullptr);
        e->editGLAccount->setText(c.account);
        e->account->numberEntered();
        type(e->editGLYear, c.year);
        // Amount1 is typed only when the case gives one.
        if (*c.amount1) type(e->editAmount[1], c.amount1);
        EXPECT_EQ(e->save(), c.saved);
        if (c.message) {
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.lastText(), c.message);
        } else {
            EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
        }
        if (c.focus) {
            // After a refusal, the control named by the case has the focus; it is compared by
            // objectName.
            EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), c.focus);
        }
        // A refusal keeps the editor and what was typed.
        if (!c.saved) {
            EXPECT_EQ(e->editGLAccount->text(), c.account);
        }
        delete e;
    }
    // The duplicate 4100/2025 keeps its stored amount. The debit accepted with OK saved 4100/2027
    // at 500 (raw 5,000,000). The cancelled credit left no 6100/2027. The 2023 row of 6100 holds
    // 700 with DeletedAt cleared.
    EXPECT_EQ(stored("GLAccountID, GLYear, Amount1, DeletedAt", "GLYear IN (2023, 2025, 2027)"),
              QStringList({"2|2025|-2000000000|", "2|2027|5000000|", "3|2023|7000000|", "3|2025|5000000|"}));
}

TEST_F(BudgetWindowTest, EditorYearAndCloseQuestion)
{
    TfrmGLBudget* w = window();
    TfrmGLBudgetAccount* e = editAt(w, "6100", 2025);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->editGLYear->text(), "2025");
    // Two-digit years: "24" gives 2024, "75" gives 1975, and "" clears the year to null.
    const std::pair<const char*, QVariant> years[] = {{"24", 2024}, {"75", 1975}, {"", QVariant()}};
    for (const auto& [typed, year] : years) {
        SCOPED_TRACE(typed);
        type(e->editGLYear, typed);
        EXPECT_EQ(e->header().value("GLYear"), year);
    }
    prompter.messages.clear();
    // Three digits are refused with a message asking for two.
    type(e->editGLYear, "123");
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.lastText(), "Tahun tidak sesuai...\rMasukkan 2 digit tahun");

    // Closing a changed budget asks; Cancel keeps it open, No drops the changes.
    prompter.messages.clear();
    // Cancel answers the first close and No the second; exactly one question is asserted before
    // the second close.
    prompter.answers = {services::mrCancel, services::mrNo};
    e->close();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), "Simpan perubahan data?");
    ASSERT_EQ(editor(), e);
    e->close();
    EXPECT_EQ(editor(), nullptr);
    // No dropped the year edits: account 3 still has only its 2025 live row.
    EXPECT_EQ(stored("GLYear", "GLAccountID = 3 AND DeletedAt IS NULL"), QStringList({"2025"}));

    // Yes saves on the way out.
    e = editAt(w, "6100", 2025);
    ASSERT_NE(e, nullptr);
    type(e->editAmount[2], "750");
    // Yes saves on close: 750 is stored as raw 7,500,000 and the editor is gone.
    prompter.answers = {services::mrYes};
    e->close();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored("Amount2", "GLAccountID = 3 AND GLYear = 2025"), QStringList({"7500000"}));
}

}  // namespace
