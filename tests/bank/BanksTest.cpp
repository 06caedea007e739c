/*
 * Drives the bank editor (TfrmBank) and the banks list (TfrmBanks) against the fixture's company
 * file. It checks four things: what reaches the Bank table, what the list and the lookups data
 * module's bank table show, what the banks report prints, and what the prompter was told. Banks
 * are seeded with the fixture's addBank(id, name, currency, account, deleted), or saved through an
 * editor from newBank. banks() reads the table back as "id|name" rows in key order. SetUp
 * registers the banks and currency windows after the fixture's own setup, before any test asks the
 * window registry for frmBanks or frmCurrencies.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include "BankFixture.h"
#include "bank/BankForm.h"
#include "bank/BanksForm.h"
#include "bank/BanksReport.h"
#include "core/AccountNumberField.h"
#include "core/LookUpsData.h"
#include "ledger/CurrenciesForm.h"
#include "platform/report/PageModel.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestSupport.h"

using namespace bank_test;

namespace {

class BanksTest : public BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        bank::registerBanksWindow();
        ledger::registerCurrencyWindows();
    }

    TfrmBank& newBank(const QString& name, db::Database* on = nullptr)
    {
        // `on` lets a test edit through a second open of the same company file; null means the
        // fixture's own database.
        auto* editor = new TfrmBank(on ? *on : db());
        editor->openNew();
        editor->show();
        type(editor->editBankName, name);
        return *editor;
    }
    TfrmBanks& list()
    {
        // findOrCreate under the key "frmBanks" hands back the window already registered there, so
        // tests that call list() and then openBanksAt reach one shared list.
        auto* w = ui::WindowRegistry::instance().findOrCreate<TfrmBanks>(QStringLiteral("frmBanks"));
        w->show();
        return *w;
    }
    QStringList banks() { return testing_support::rowsAsText(db(), {"SELECT BankID, BankName FROM Bank ORDER BY BankID"}); }
    QStringList listed(TfrmBanks& l)
    {
        QStringList names;
        // Reads the list's own query, so names come in that query's order, which the tests expect
        // to be by name (BCA before Mandiri).
        for (int r = 0; r < l.query().recordCount(); ++r) names << l.query().record(r).asString("BankName");
        return names;
    }
    QStringList lookupNames()
    {
        QStringList names;
        // tblBank is what the bank boxes offer; tests compare it before and after saves, deletes
        // and refreshes to see that each reaches it.
        db::Query& t = core::dmLookUps().tblBank();
        for (int r = 0; r < t.recordCount(); ++r) names << t.record(r).asString("BankName");
        return names;
    }
    // A user who lacks the right "Banks", logged in with rights checking on.
    void withoutBanksRight()
    {
        db().exec("INSERT INTO Users (UserName, Banks, BankBook) VALUES ('ani', 0, 0)");
        // Both the flag and the user name are set; ARefusedRightOpensNothing expects the refusal
        // message to name 'ani'.
        core::Session::current().boolSecurityOn = true;
        core::Session::current().strUserName = QStringLiteral("ani");
    }
};

TEST_F(BanksTest, TheKeyIsTheLargestOneAddedToAtWriteDeletedBanksCounted)
{
    ASSERT_TRUE(newBank("Kas").save()) << prompter.lastText().toStdString();
    EXPECT_EQ(banks(), QStringList{"1|Kas"});

    db().exec("DELETE FROM Bank");
    // Five banks are seeded with the fifth soft-deleted, so the next key, 6, shows that deleted
    // rows still count toward the largest key.
    for (int id = 1; id <= 5; ++id) addBank(id, QStringLiteral("Bank %1").arg(id), 1, 2, id == 5);
    ASSERT_TRUE(newBank("Mandiri").save()) << prompter.lastText().toStdString();
    EXPECT_EQ(banks().last(), "6|Mandiri");
}

TEST_F(BanksTest, TwoUsersAddingBanksAtOnceBothSaveUnderDifferentKeys)
{
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    TfrmBank& mine = newBank("BCA");
    // Both editors are open before either saves, so a key taken at opening would clash; the second
    // save still gets key 2.
    TfrmBank& theirs = newBank("Mandiri", other.get());
    ASSERT_TRUE(mine.save()) << prompter.lastText().toStdString();
    ASSERT_TRUE(theirs.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(banks(), (QStringList{"1|BCA", "2|Mandiri"}));
}

TEST_F(BanksTest, ANameThatCannotBeSavedKeepsTheEditorOpenWithTheNameFocused)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* message;   // the start of what the user is told
    };
    const Case cases[] = {
        {"empty", "", "Data 'Nama Bank' harus diisi!"},
        {"blank", "   ", "Data 'Nama Bank' harus diisi!"},
        {"a deleted bank's name in another case", "kas lama", "Nama Bank harus unik."},
        {"a live bank's name", "BCA", "Nama Bank harus unik."},
    };
    // Bank 1 is deleted and named "Kas Lama", so the "kas lama" case shows that uniqueness ignores
    // case and counts deleted banks.
    addBank(1, "Kas Lama", 1, 1, true);
    addBank(2, "BCA", 1, 2);
    // Tracks the rows in Bank: it starts at 2 and each case adds one after mending, so the four
    // cases end at 6.
    int stored = 2;
    for (const Case& c : cases) {
        // Clearing the messages makes lastText refer only to this case's save.
        prompter.messages.clear();
        TfrmBank& editor = newBank(c.typed);
        EXPECT_FALSE(editor.save()) << c.name;
        EXPECT_TRUE(prompter.lastText().startsWith(c.message)) << c.name << ": " << prompter.lastText().toStdString();
        EXPECT_TRUE(editor.isVisible()) << c.name;
        EXPECT_EQ(editor.focusWidget(), editor.editBankName) << c.name;
        EXPECT_EQ(editor.editBankName->text(), c.typed) << c.name;
        EXPECT_EQ(banks().size(), stored) << c.name;
        // The same editor saves once the name is mended.
        type(editor.editBankName, QStringLiteral("Bank %1").arg(++stored));
        EXPECT_TRUE(editor.save()) << c.name << ": " << prompter.lastText().toStdString();
    }
    EXPECT_EQ(banks().size(), 6);
}

TEST_F(BanksTest, AnyOtherEngineErrorIsShownAndKeepsTheRowInEdit)
{
    // The trigger makes every insert into Bank fail with its own message, so the error shown is
    // not a uniqueness error.
    testing_support::runScript(db(), "CREATE TRIGGER NoBanks BEFORE INSERT ON Bank BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmBank& editor = newBank("BCA");
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_FALSE(prompter.lastText().contains("harus unik"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.editBankName->text(), "BCA");
    // Once the trigger is dropped, the same editor saves, which shows the failed save left the row
    // in edit.
    testing_support::runScript(db(), "DROP TRIGGER NoBanks");
    EXPECT_TRUE(editor.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(banks(), QStringList{"1|BCA"});
}

TEST_F(BanksTest, TheEditorKeepsTheAccountAndCurrencyAndShowsThemAgain)
{
    TfrmBank& editor = newBank("BCA");
    EXPECT_EQ(editor.windowTitle(), "BCA");
    editor.account->edit->setText("1200");
    // numberEntered follows setText, as a confirmed entry would, so the typed number is taken into
    // the record.
    editor.account->numberEntered();
    const int usd = editor.cboCurrency->findText("USD");
    editor.cboCurrency->setCurrentIndex(usd);
    // Qt emits activated only on user interaction, not on setCurrentIndex, so the signal is
    // emitted by hand as a pick would.
    emit editor.cboCurrency->activated(usd);
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    // Account 1200 and USD are stored as their keys, both 2 in the fixture's data.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT BankGLAccountID, CurrencyID FROM Bank"}), QStringList{"2|2"});

    auto* again = new TfrmBank(db());
    ASSERT_TRUE(again->openRecord(1));
    again->show();
    EXPECT_EQ(again->account->edit->text(), "1200");
    EXPECT_EQ(again->cboCurrency->currentText(), "USD");
    // Delete in the currency box clears the currency.
    again->cboCurrency->setFocus();
    QTest::keyClick(again->cboCurrency, Qt::Key_Delete);
    EXPECT_TRUE(again->header().isNull("CurrencyID"));
    // Esc in the account edit puts the stored number back.
    again->account->edit->setText("4100");
    QTest::keyClick(again->account->edit, Qt::Key_Escape);
    EXPECT_EQ(again->account->edit->text(), "1200");
    // The header's pending changes are cancelled before closing the editor.
    again->header().cancel();
    again->close();
}

TEST_F(BanksTest, TheCurrencyButtonShowsTheCurrencyListAtTheBanksCurrency)
{
    // Bank 1 has currency 2, the key the currency list is expected to land on.
    addBank(1, "BCA", 2, 2);
    auto* editor = new TfrmBank(db());
    ASSERT_TRUE(editor->openRecord(1));
    editor->show();
    editor->btnCurrency->click();
    auto* currencies = ui::WindowRegistry::instance().find<ui::ListWindow>("frmCurrencies");
    ASSERT_NE(currencies, nullptr);
    EXPECT_TRUE(currencies->isVisible());
    EXPECT_EQ(currencies->currentKey().toInt(), 2);
    editor->close();
}

TEST_F(BanksTest, ANewEditorShowsItsOwnCaptionAndClosesUntouchedWithoutAQuestion)
{
    auto* editor = new TfrmBank(db());
    editor->openNew();
    editor->show();
    EXPECT_EQ(editor->windowTitle(), "Bank/Kas Baru");
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BanksTest, EditOnAnEmptyListOpensANewBankAndDeleteDoesNothing)
{
    TfrmBanks& l = list();
    // Delete runs first on the empty list and must ask nothing; Edit then finds no row and opens a
    // new bank.
    l.mnuDeleteClick();
    l.mnuEditClick();
    auto* editor = qobject_cast<TfrmBank*>(ui::WindowRegistry::instance().find("frmBank"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isNewDocument());
    EXPECT_TRUE(prompter.messages.empty());
    editor->close();
}

TEST_F(BanksTest, ASavedBankIsListedSelectedAndOfferedInEveryBankBox)
{
    TfrmBanks& l = list();
    EXPECT_TRUE(lookupNames().isEmpty());   // the data module's banks, opened before
    ASSERT_TRUE(newBank("Mandiri").save());
    ASSERT_TRUE(newBank("BCA").save());
    EXPECT_EQ(listed(l), (QStringList{"BCA", "Mandiri"}));
    // Key 2 is BCA, the last saved, so the list selects the bank just saved even though it sorts
    // first by name.
    EXPECT_EQ(l.currentKey().toInt(), 2);
    EXPECT_EQ(lookupNames(), (QStringList{"BCA", "Mandiri"}));
}

TEST_F(BanksTest, ADeletedBankLeavesTheListAndTheBankBoxesAtOnceButStaysInTheFileAndTheReport)
{
    addBank(1, "BCA", 2, 2);
    addBank(2, "Mandiri", 1, 1);
    // A BankOut row refers to bank 1; after the delete it keeps its BankID and the bank row stays
    // with DeletedAt set.
    db().exec("INSERT INTO BankOut (BankOutID, BankID) VALUES (1, 1)");
    TfrmBanks& l = list();
    EXPECT_EQ(lookupNames(), (QStringList{"BCA", "Mandiri"}));
    ASSERT_TRUE(l.query().locate("BankID", 1));
    l.mnuDeleteClick();
    EXPECT_TRUE(prompter.messages.empty());   // nothing is asked
    EXPECT_EQ(listed(l), QStringList{"Mandiri"});
    EXPECT_EQ(lookupNames(), QStringList{"Mandiri"});
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT BankID, DeletedAt IS NOT NULL FROM Bank ORDER BY BankID",
                                                 "SELECT BankID FROM BankOut"}),
              (QStringList{"1|1", "2|0", "1"}));

    TrptBanks report(db(), false);
    const report::Document doc = report.render();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].texts("BankName"), (QStringList{"BCA", "Mandiri"}));
    // Each currency comes from its bank's CurrencyID: BCA has 2 (USD) and Mandiri has 1 (Rupiah).
    EXPECT_EQ(doc.pages[0].texts("CurrencyName"), (QStringList{"USD", "Rupiah"}));
    EXPECT_TRUE(doc.pages[0].hasText("Bank dan Kas"));
}

TEST_F(BanksTest, RefreshStaysOnTheBankAndRereadsTheBankBoxes)
{
    addBank(1, "BCA", 1, 2);
    addBank(2, "Mandiri", 1, 1);
    TfrmBanks& l = list();
    ASSERT_TRUE(l.query().locate("BankID", 2));
    EXPECT_EQ(lookupNames(), (QStringList{"BCA", "Mandiri"}));
    // Bank 3 is written straight to the table, so only the refresh can bring it into the list and
    // the lookup, while the selection stays on key 2.
    addBank(3, "Anda", 1, 1);
    l.mnuRefreshClick();
    EXPECT_EQ(l.currentKey().toInt(), 2);
    EXPECT_EQ(listed(l), (QStringList{"Anda", "BCA", "Mandiri"}));
    EXPECT_EQ(lookupNames(), (QStringList{"Anda", "BCA", "Mandiri"}));
}

TEST_F(BanksTest, TheOpenerLandsOnTheBankOrOnTheFirstRow)
{
    addBank(1, "BCA", 1, 2);
    addBank(2, "Mandiri", 1, 1);
    struct Case {
        std::optional<qint64> asked;
        int landed;
    };
    // Asking for 9, a key with no bank, lands on key 1, BCA, the first row by name; 1 is asked
    // last to show the opener moves off 2.
    for (const Case c : {Case{2, 2}, Case{9, 1}, Case{1, 1}}) {
        auto* l = qobject_cast<TfrmBanks*>(bank::openBanksAt(c.asked));
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->currentKey().toInt(), c.landed) << *c.asked;
    }
}

TEST_F(BanksTest, ARefusedRightOpensNothing)
{
    withoutBanksRight();
    // The refusal returns null, leaves no frmBanks in the registry and tells the user which right
    // is missing.
    EXPECT_EQ(bank::openBanksAt(1), nullptr);
    EXPECT_EQ(ui::WindowRegistry::instance().find("frmBanks"), nullptr);
    EXPECT_EQ(prompter.lastText(), "ani tidak memiliki akses ke Banks.");
}

}  // namespace
