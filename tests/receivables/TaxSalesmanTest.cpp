// What the tax and staff editors have beyond the family: the tax's code, rate and account;
// the staff member's two-part name, e-mail and notes.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ReceivablesFixture.h"
#include "core/AccountNumberField.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/LedgerModule.h"
#include "receivables/SalesmanForm.h"
#include "receivables/TaxForm.h"
#include "support/TestDoubles.h"

using namespace receivables_test;

namespace {

// Editors are made with new and handed back by reference, and each test deletes its own once
// finished.
class TaxSalesmanTest : public ReceivablesFixture {
protected:
    // A new tax with everything filled but what the case leaves out.
    TfrmTax& newTax(const QString& name, const QString& code, const QString& rate, const QString& description,
                    const QString& account)
    {
        // Held on the heap and returned as a reference, so the caller must delete it.
        auto* editor = new TfrmTax(db());
        editor->openNew();
        editor->show();
        // Active, so the code edit gets the focus and with it its mask.
        QApplication::setActiveWindow(editor);
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        type(editor->editName, name);
        type(editor->editTaxCode, code);
        type(editor->editRate, rate);
        type(editor->editTaxDescription, description);
        // The account number is typed into the box, and numberEntered looks it up into the tax's
        // account.
        editor->account->edit->setText(account);
        editor->account->numberEntered();
        return *editor;
    }
    // Every tax row as text, used to check that failed saves wrote nothing.
    QStringList taxes() { return testing_support::rowsAsText(db(), {"SELECT TaxID, TaxName, Rate, TaxCode FROM Tax"}); }
};

// Each case fills one more field than the one before, so the messages show the order of the
// checks: name, code, description, rate, account. Focus moves to the field that failed. A rate of
// "0" counts as missing.
TEST_F(TaxSalesmanTest, TaxChecksRunInOrderAndANegativeRatePasses)
{
    const struct {
        const char* name;
        const char* code;
        const char* rate;
        const char* description;
        const char* account;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", "", "0", "", "", "Data 'Nama Pajak' harus diisi!", "editTaxName"},
        {"PPh", "", "0", "", "", "Data 'Kode' harus diisi!", "editTaxCode"},
        {"PPh", "h", "0", "", "", "Data 'Deskripsi' harus diisi!", "editTaxDescription"},
        {"PPh", "h", "0", "PPh 23", "", "Data 'Persentase pajak' harus diisi!", "editRate"},
        {"PPh", "h", "2", "PPh 23", "", "Data 'Kode Akun' harus diisi!", "edTaxGLAccount"},
    };
    const QStringList before = taxes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TfrmTax& editor = newTax(c.name, c.code, c.rate, c.description, c.account);
        EXPECT_FALSE(editor.save());
        EXPECT_EQ(prompter.lastText(), c.message);
        ASSERT_TRUE(editor.focusWidget());
        EXPECT_EQ(editor.focusWidget()->objectName(), c.focus);
        delete &editor;
    }
    // None of the refused saves changed the Tax table.
    EXPECT_EQ(taxes(), before);
    TfrmTax& editor = newTax("PPh", "h", "-2.5", "PPh 23", "2100");
    EXPECT_EQ(editor.windowTitle(), "PPh");
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    // The new tax gets ID 3 after the fixture's two. The code "h" is stored as "H", and the
    // negative rate is kept.
    EXPECT_EQ(taxes().last(), "3|PPh|-2.5|H");
}

TEST_F(TaxSalesmanTest, TheCodeTakesUpToThreeLettersInUpperCase)
{
    TfrmTax& editor = newTax("Lux", "", "5", "Barang Mewah", "2100");
    editor.editTaxCode->setFocus();
    editor.editTaxCode->selectAll();
    // The code mask drops digits, upper-cases letters and stops at three, so "a1b2cd" becomes
    // "ABC".
    QTest::keyClicks(editor.editTaxCode, "a1b2cd");
    EXPECT_EQ(editor.editTaxCode->text(), "ABC");
    QTest::keyClick(editor.editTaxCode, Qt::Key_Return);
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT TaxCode FROM Tax WHERE TaxName = 'Lux'").toString(), "ABC");
}

TEST_F(TaxSalesmanTest, TheAccountBoxRefusesAnUnknownNumberRestoresOnEscAndCanBeCleared)
{
    auto* editor = new TfrmTax(db());
    // Tax 1 uses account 3, whose number the box shows as 2100.
    ASSERT_TRUE(editor->openRecord(1));
    editor->show();
    QLineEdit* number = editor->account->edit;
    EXPECT_EQ(number->text(), "2100");
    number->setText("9999");
    // An unknown number throws and leaves the stored account at 3. Escape then puts the old number
    // back in the box.
    EXPECT_THROW(editor->account->numberEntered(), std::exception);
    EXPECT_EQ(editor->header().asInt("TaxGLAccountID"), 3);
    QTest::keyClick(number, Qt::Key_Escape);
    EXPECT_EQ(number->text(), "2100");
    number->clear();
    // An empty box clears the account to NULL, so saving then fails on the account check and
    // focuses the box.
    editor->account->numberEntered();
    EXPECT_TRUE(editor->header().isNull("TaxGLAccountID"));
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Kode Akun' harus diisi!");
    EXPECT_EQ(editor->focusWidget(), number);
    // The account button opens the chart at the tax's account.
    number->setText("1100");
    editor->account->numberEntered();
    // The ledger windows are registered so that the account button can find and open the chart.
    ledger::registerLedgerWindows();
    editor->account->button->click();
    auto* chart = ui::WindowRegistry::instance().find<ui::ListWindow>("frmGLAccounts");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->currentKey().toInt(), 1);
    // Cancelled before the delete so that the unsaved changes are dropped.
    editor->header().cancel();
    delete editor;
}

TEST_F(TaxSalesmanTest, StaffWithOnlyALastNameIsShownByItAndNamesNeedNoSecondPart)
{
    auto* editor = new TfrmSalesman(db());
    editor->openNew();
    editor->show();
    // A new record shows "Staff Baru" until a name is typed. The title then follows first and last
    // name, using whichever is present.
    EXPECT_EQ(editor->windowTitle(), "Staff Baru");
    type(editor->editLastName, "Gunawan");
    EXPECT_EQ(editor->windowTitle(), "Gunawan");
    type(editor->editName, "Budi");
    EXPECT_EQ(editor->windowTitle(), "Budi Gunawan");
    type(editor->editLastName, "");
    EXPECT_EQ(editor->windowTitle(), "Budi");
    type(editor->editLastName, "Gunawan");
    type(editor->editName, "");
    ASSERT_TRUE(editor->save()) << prompter.lastText().toStdString();
    // The empty first name is stored as NULL, and the staff member gets ID 3 after the fixture's
    // two.
    EXPECT_EQ(
        testing_support::rowsAsText(db(), {"SELECT SalesmanID, FirstName IS NULL, LastName FROM Salesman"}).last(),
        "3|1|Gunawan");
}

TEST_F(TaxSalesmanTest, StaffEMailOpensTheMailProgramOnlyWithAnAddress)
{
    // Records opened addresses instead of starting a mail program.
    services::RecordingShell shell;
    TfrmSalesmen list(db());
    list.show();
    auto* popup = list.findChild<QMenu*>("popupGrid");
    ASSERT_TRUE(list.query().locate("SalesmanID", 2));
    // The enabled state is set when the pop-up is about to show, so the signal is sent after each
    // move. Staff member 2 has no e-mail, so the item is disabled.
    emit popup->aboutToShow();
    EXPECT_FALSE(list.mnuEMail->isEnabled());
    ASSERT_TRUE(list.query().locate("SalesmanID", 1));
    emit popup->aboutToShow();
    EXPECT_TRUE(list.mnuEMail->isEnabled());
    list.mnuEMail->trigger();
    EXPECT_EQ(shell.opened, QStringList({"mailto:andi@maju.co.id"}));

    auto* editor = new TfrmSalesman(db());
    ASSERT_TRUE(editor->openRecord(2));
    editor->show();
    // Staff member 2 has no address, so the button stays disabled until one is typed.
    EXPECT_FALSE(editor->person.btnEMail->isEnabled());
    type(editor->person.editEMail, "tris@maju.co.id");
    EXPECT_TRUE(editor->person.btnEMail->isEnabled());
    editor->person.btnEMail->click();
    EXPECT_EQ(shell.opened.last(), "mailto:tris@maju.co.id");
    // The notes wrap at the start; the pop-up switches it off.
    EXPECT_EQ(editor->memoNotes->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    editor->mnuWordWrap->trigger();
    EXPECT_EQ(editor->memoNotes->lineWrapMode(), QPlainTextEdit::NoWrap);
    editor->header().cancel();
    delete editor;
}

}  // namespace
