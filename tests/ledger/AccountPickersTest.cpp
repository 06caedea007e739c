/*
 * Drives the account and sub-account pickers as modal dialogs opened from a cell of a table view.
 * Each test checks the row the picker starts on, searching by typed keys, refusals and the value
 * handed back. Each test passes inModal two lambdas: the first acts on the open dialog and closes
 * it with Return or Escape, and the second opens the picker through pickAccountForCell or
 * pickSubAccountForCell. The second lambda's result is what inModal returns. The fixture's
 * prompter records refusal messages for lastText(), and db() is changed between dialogs to shape
 * what a picker lists.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QTest>

#include "PickerFixture.h"
#include "ledger/AccountPickers.h"
#include "ledger/GLAccountSearchForm.h"
#include "ledger/GLAccountSubSearchForm.h"

using namespace ledger_test;

namespace {

// Adds a shown table view over a 3-by-4 model, so every picker has a real cell on screen to open
// from.
class AccountPickersTest : public PickerFixture {
protected:
    // The base SetUp runs first. The view only gets its model, size and visibility afterwards,
    // before any test opens a picker from one of its cells.
    void SetUp() override
    {
        PickerFixture::SetUp();
        lines.setModel(&model);
        lines.resize(400, 200);
        lines.show();
    }
    // Always row 0: column 0 is the number cell, column 1 the name cell and column 2 the
    // sub-account cell in these tests.
    QModelIndex cell(int column) { return model.index(0, column); }

    QStandardItemModel model{3, 4};
    QTableView lines;
};

TEST_F(AccountPickersTest, TheAccountPickerStartsFromTheLineOrTheTypedKeyAndReturnsTheAccountChosen)
{
    // current is the account id already on the line. passedKey is the key typed into the cell,
    // with 0 meaning none. byName picks the name cell and the name box over the number ones.
    // chosen is the id returned after Return.
    struct Case {
        int current;
        char passedKey;
        bool byName;
        const char* numberBox;
        const char* nameBox;
        int chosen;
    };
    const Case cases[] = {
        {0, 0, false, "", "", 1},          // no account yet: the first one
        {2, 0, false, "", "", 2},          // the line's account
        {99, 0, false, "", "", 1},         // an account no longer there: the first one
        {0, '4', false, "4", "", 4},       // a digit typed in the number cell
        {1, 'p', true, "", "p", 4},        // a small letter typed in the name cell: names in any case
    };
    for (const Case& c : cases) {
        // The chosen ids repeat (1 twice, 4 twice), so the trace narrows a failure to two cases at
        // most.
        SCOPED_TRACE(c.chosen);
        const auto chosen = inModal(
            [&](QDialog& d) {
                auto& picker = static_cast<ledger::TfrmGLAccountSearch&>(d);
                EXPECT_EQ(picker.windowTitle(), "Akun");
                EXPECT_EQ(picker.editFindGLAccount->text(), c.numberBox);
                EXPECT_EQ(picker.editFindAccountName->text(), c.nameBox);
                // The box that should have focus follows the cell the picker came from. Return
                // then goes to whichever widget holds focus and accepts the highlighted row.
                EXPECT_TRUE((c.byName ? picker.editFindAccountName : picker.editFindGLAccount)->hasFocus());
                QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            },
            [&] { return ledger::pickAccountForCell(&lines, cell(c.byName ? 1 : 0), c.current, c.passedKey, c.byName); });
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(AccountPickersTest, TypingInTheNumberBoxFollowsTheBeginningAndATypoBeepsAndIsDropped)
{
    inModal(
        [&](QDialog& d) {
            auto& picker = static_cast<ledger::TfrmGLAccountSearch&>(d);
            // Counts nothingFound emissions, which this test treats as beeps.
            QSignalSpy beeps(&picker, &ui::PickDialog::nothingFound);
            QTest::keyClick(picker.editFindGLAccount, '1');
            EXPECT_EQ(picker.GLAccount(), "1100");
            QTest::keyClick(picker.editFindGLAccount, '2');
            EXPECT_EQ(picker.GLAccount(), "1200");
            // Typing '1' lands on 1100 and '12' on 1200. No account starts with "129", so the '9'
            // emits one signal and is removed from the box, and 1200 stays selected.
            QTest::keyClick(picker.editFindGLAccount, '9');
            EXPECT_EQ(beeps.count(), 1);
            EXPECT_EQ(picker.editFindGLAccount->text(), "12");
            EXPECT_EQ(picker.GLAccount(), "1200");
            // Numbers are matched as typed, names in any case; entering one box empties the other.
            picker.editFindAccountName->setFocus();
            // Upper-case "HUT" still finds account 3, and typing here clears the number box.
            QTest::keyClicks(picker.editFindAccountName, "HUT");
            EXPECT_EQ(picker.editFindGLAccount->text(), "");
            EXPECT_EQ(picker.GLAccountID(), 3);
        },
        [&] { return ledger::pickAccountForCell(&lines, cell(0), 0, 0, false); });
}

TEST_F(AccountPickersTest, SuspendedAndDeletedAccountsAreRefusedAndTheDialogStaysOpen)
{
    struct Case {
        int current;
        bool allowSuspended;
        // Each case starts from the line's own account and presses Return at once. allowSuspended
        // lets a suspended account through, but the deleted account 6 is refused even with it set.
        const char* refusal;   // null: chosen
    };
    const Case cases[] = {
        {5, false, "GL Account '1300: Piutang' has been suspended"},
        {5, true, nullptr},   // the statement designer may pick it
        {6, true, "Akun '1400: Persediaan Lama' telah dihapus dan tidak dapat dipilih."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // Cleared per case so lastText() reflects only this case; an accepted account must leave
        // it empty.
        prompter.messages.clear();
        const auto chosen = inModal(
            [&](QDialog& d) {
                QTest::keyClick(d.focusWidget(), Qt::Key_Return);
                // A refusal keeps the dialog open. Only then is Escape needed to close it.
                EXPECT_EQ(d.isVisible(), c.refusal != nullptr);
                EXPECT_EQ(prompter.lastText(), c.refusal ? c.refusal : "");
                if (d.isVisible()) QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            },
            [&] { return ledger::pickAccountForCell(&lines, cell(0), c.current, 0, false, c.allowSuspended); });
        // Esc after a refusal: the line keeps its account.
        EXPECT_EQ(chosen, c.refusal ? std::nullopt : std::optional<int>(c.current));
    }
}

TEST_F(AccountPickersTest, ATypeChosenInOneUseIsGoneAtTheNextAndNewAccountsShowAfterARefresh)
{
    inModal(
        [&](QDialog& d) {
            auto& picker = static_cast<ledger::TfrmGLAccountSearch&>(d);
            // Filtering to type index 1 leaves one record, account 3.
            picker.cboAccountType->setCurrentIndex(1);   // "Kewajiban"
            EXPECT_EQ(picker.tblGLAccnt.recordCount(), 1);
            EXPECT_EQ(picker.GLAccountID(), 3);
        },
        [&] { return ledger::pickAccountForCell(&lines, cell(0), 0, 0, false); });

    // Account 8 is added after the first picker was used. refreshAccountPicker is called before
    // the next picker is expected to list it.
    db().exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (8, '1500', 'Gudang', 1)");
    ledger::refreshAccountPicker();
    const auto chosen = inModal(
        [&](QDialog& d) {
            auto& picker = static_cast<ledger::TfrmGLAccountSearch&>(d);
            // -1 shows that the type filter chosen in the previous use is not carried into this
            // one.
            EXPECT_EQ(picker.cboAccountType->currentIndex(), -1);
            EXPECT_EQ(picker.GLAccount(), "1500");
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        },
        [&] { return ledger::pickAccountForCell(&lines, cell(0), 8, 0, false); });
    EXPECT_EQ(chosen, 8);
}

TEST_F(AccountPickersTest, TheSubAccountPickerReturnsNoneWhileUncheckedAndTheRowOnceChecked)
{
    struct Case {
        int list;
        QVariant current;
        char passedKey;
        bool checkedAtStart;
        // list selects the sub-account list, checked against the "Sub Akun N" title. An invalid
        // current means the line has no sub-account yet, and an invalid chosen means the picker
        // returns "none".
        QVariant chosen;   // invalid: no sub-account
    };
    const Case cases[] = {
        {1, QVariant(), 0, false, QVariant()},   // a line without a sub-account keeps none
        {1, 1, 0, true, 1},
        {1, QVariant(), 'A', true, 1},           // a typed key finds the code and checks the box
        {2, 7, 0, true, 7},                       // another list
    };
    for (const Case& c : cases) {
        // Labels a case as list*10 plus the chosen id: list 2 choosing 7 gives 27.
        SCOPED_TRACE(c.list * 10 + c.chosen.toInt());
        const auto chosen = inModal(
            [&](QDialog& d) {
                auto& picker = static_cast<ledger::TfrmGLAccountSubSearch&>(d);
                EXPECT_EQ(picker.windowTitle(), QStringLiteral("Sub Akun %1").arg(c.list));
                EXPECT_EQ(picker.chkSubUsed->isChecked(), c.checkedAtStart);
                QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            },
            [&] { return ledger::pickSubAccountForCell(&lines, cell(2), c.list, c.current, c.passedKey); });
        // Every case accepts with Return, so a result must exist. An invalid QVariant inside it
        // means "no sub-account", which is different from a cancel (nullopt).
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->isValid(), c.chosen.isValid());
        if (c.chosen.isValid()) {
            EXPECT_EQ(chosen->toInt(), c.chosen.toInt());
        }
    }
}

TEST_F(AccountPickersTest, TheSubAccountPickerRefusesASuspendedRowEvenUncheckedAndCancelReturnsNothing)
{
    // Suspends the row the picker starts on, so the first Return is refused even though the box is
    // unchecked.
    db().exec("UPDATE GLAcSub1 SET Suspended = 1 WHERE SubAccountID = 1");   // the first row
    const auto chosen = inModal(
        [&](QDialog& d) {
            auto& picker = static_cast<ledger::TfrmGLAccountSubSearch&>(d);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(prompter.lastText(), "Subaccount 'A01: Jakarta' has been suspended");
            // The deleted code is listed but cannot be chosen.
            QTest::keyClick(picker.editFindSubAccount, 'C');
            EXPECT_TRUE(picker.chkSubUsed->isChecked());
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            EXPECT_EQ(prompter.lastText(), "Sub akun 'C01: Cirebon' telah dihapus dan tidak dapat dipilih.");
            QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
        },
        [&] { return ledger::pickSubAccountForCell(&lines, cell(2), 1, QVariant(), 0); });
    // Escape after two refusals returns nothing at all.
    EXPECT_FALSE(chosen.has_value());
}

}  // namespace
