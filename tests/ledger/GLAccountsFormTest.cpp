// The chart of accounts and the code lists as the user works them: new, find, edit, refused
// duplicates, the retained-earnings mark, delete, filter, the opening protocol, the code
// lists' own tables, and the printed list.

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <gtest/gtest.h>

#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "core/Session.h"
#include "ledger/AccountPickers.h"
#include "ledger/GLAccountForm.h"
#include "ledger/GLAccountSearchForm.h"
#include "ledger/GLAccountSubForm.h"
#include "ledger/GLAccountsFindForm.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/GLAccountsReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/db/Clock.h"
#include "support/TestDoubles.h"
#include "platform/services/Prompter.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestSupport.h"

namespace {

// Each test gets a fresh company file in a temporary directory and a session connected to it. The
// file is seeded with four live accounts under keys 3, 4, 7 and 2, a deleted account under key 5,
// and one code in code list 1.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is set before anything opens, so every DeletedAt stamp written during a test
        // reads 2024-03-15 14:05:09.
        db::Clock::setInstance(&clock);
        path = QString::fromStdString(dir.file("chart.abs"));
        {
            // The braces end this setup handle before the session connects to the same file.
            auto db = testing_support::newCompanyFile(path.toStdString());
            // The keys do not follow the account numbers, so the list's number order (1000, 1100,
            // 2100, 2200) differs from key order. 2100 is suspended, 9000 is deleted, and code A1
            // exists in list 1 only, so later tests can tell the code lists apart.
            db->exec("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
                     " VALUES (1, 'PT Contoh', 2024, '2020.1');"
                     "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
                     " (4, '1100', 'Kas', 1, 0), (7, '2100', 'Hutang Usaha', 2, 1), (2, '2200', 'Hutang Pajak', 2, 0),"
                     " (3, '1000', 'Bank', 1, 0);"
                     "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt) VALUES"
                     " (5, '9000', 'Lama', 4, '2024-01-01 08:00:00');"
                     "INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (5, 'A1', 'Jakarta');");
        }
        // A failed connect stops the test here, since every check reads through the session's
        // database.
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(path), nullptr));
        // The account windows are registered after the connect and before any test opens the
        // chart.
        ledger::registerAccountWindows();
    }
    void TearDown() override
    {
        // Windows closed with deleteLater are flushed first, so the loops below only meet windows
        // that still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Preview windows are not among the registered names, so they are found among the
        // top-level widgets by class name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("TfrmPreview")) delete w;
        // Each name is deleted until the registry no longer finds it. This way no account window
        // carries over into the next test's registry lookups.
        for (const char* name : {"frmGLAccount", "frmGLAccountSub", "frmGLAccountsFind", "frmGLAccountsFilter",
                                 "frmGLAccounts", "frmGLAccountSearch"})
            while (QWidget* w = registry().find(name)) delete w;
        // Shared lookup tables close before the session disconnects. The clock is reset last so no
        // later test sees the fixed time.
        core::dmLookUps().closeAll();
        core::Session::current().disconnect();
        db::Clock::setInstance(nullptr);
    }

    static ui::WindowRegistry& registry() { return ui::WindowRegistry::instance(); }
    static db::Database& db() { return *core::Session::current().database(); }

    // Returns the chart window, and with a key asks it to stand on that account. qobject_cast
    // yields null when the opened window is not a TfrmGLAccounts.
    static TfrmGLAccounts* chart(std::optional<int64_t> at = std::nullopt)
    {
        return qobject_cast<TfrmGLAccounts*>(ledger::openAccountsAt(at));
    }
    // Pending deletes are flushed first. An editor that closed itself after a successful save then
    // reads as null, and one left open by a refused save is returned.
    template <class Editor> static Editor* editor(const char* name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return registry().find<Editor>(name);
    }
    // The text is selected before typing so the keys replace it, and they pass through the
    // widget's key handling as a user's would.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Reads one field from every record in the dataset's current order, which is how the list's
    // sort and filter are checked.
    static QStringList column(const db::Dataset& ds, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.record(r).asString(field);
        return out;
    }
    // Returns an invalid QVariant when there is no row or the value is NULL, so isValid() tells an
    // unstamped DeletedAt from a stamped one.
    static QVariant scalar(const QString& sql)
    {
        auto st = db().prepare(sql.toStdString());
        return st.step() && !st.isNull(0) ? st.getValue(0) : QVariant();
    }
    // Fills a new account's editor and saves it.
    TfrmGLAccount* newAccount(TfrmGLAccounts* list, const QString& number, const QString& name, int type)
    {
        // Returns null when the editor never opened or closed after OK. It returns the still-open
        // editor when the save was refused.
        list->findChild<QAction*>("mnuNew")->trigger();
        TfrmGLAccount* e = editor<TfrmGLAccount>("frmGLAccount");
        if (!e) return nullptr;
        ChartTest::type(e->editGLAccount, number);
        ChartTest::type(e->editAccountName, name);
        // Type n ticks button n-1, so type 3 ticks index 2 and is stored as AccountType 3. Type 0
        // ticks none, for the missing-type case.
        if (type) e->rbAccountType[type - 1]->click();
        e->findChild<QPushButton*>("btnOK")->click();
        return editor<TfrmGLAccount>("frmGLAccount");
    }

    // Holds chart.abs for the life of the fixture.
    testing_support::TempDir dir;
    QString path;
    db::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9))};
    // Tests read the messages shown through this prompter and queue its answers to confirmations.
    services::ScriptedPrompter prompter;
    services::RecordingPrinterService printers;
};

}  // namespace

// Follows one account from creation through find, edit, delete and the key taken after it.
TEST_F(ChartTest, AnAccountIsCreatedFoundEditedAndDeleted)
{
    TfrmGLAccounts* list = chart();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Akun Perkiraan");
    // Sorted by number rather than by key (3, 4, 7, 2), and the deleted 9000 is absent.
    EXPECT_EQ(column(list->query(), "GLAccount"), QStringList({"1000", "1100", "2100", "2200"}));
    EXPECT_EQ(column(list->query(), "AccountTypeName"), QStringList({"Harta", "Harta", "Kewajiban", "Kewajiban"}));

    // The shared lookup and the picker, open before the save, show the new account after it.
    db::Dataset& lookup = core::dmLookUps().tblGLAccnt();
    // The picker is opened before the save so its table is already active. The later findRow shows
    // it took the new row while open.
    db::Dataset& picker = ledger::frmGLAccountSearch().tblGLAccnt;
    ASSERT_TRUE(picker.isActive());

    // A new account takes the largest key plus one; the deleted account's key counts.
    list->findChild<QAction*>("mnuNew")->trigger();
    TfrmGLAccount* e = editor<TfrmGLAccount>("frmGLAccount");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Perkiraan Baru");
    EXPECT_FALSE(e->chkSuspended->isChecked());
    type(e->editGLAccount, "4100");
    type(e->editAccountName, "Penjualan");
    // The title follows the name as it is typed.
    EXPECT_EQ(e->windowTitle(), "Penjualan");
    // Button index 2 is stored as AccountType 3, as the query below checks.
    e->rbAccountType[2]->click();
    e->findChild<QPushButton*>("btnOK")->click();
    // An empty message log means no refusal; on failure the last message is printed.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(editor<TfrmGLAccount>("frmGLAccount"), nullptr);
    // The largest seeded key is 7, so the new account takes 8.
    EXPECT_EQ(scalar("SELECT GLAccountID FROM GLAccnt WHERE GLAccount = '4100'").toInt(), 8);
    EXPECT_EQ(scalar("SELECT AccountType FROM GLAccnt WHERE GLAccountID = 8").toInt(), 3);
    EXPECT_EQ(list->query().asInt("GLAccountID"), 8);   // the list stands on the saved account
    EXPECT_GE(lookup.findRow("GLAccount", {"4100"}), 0);
    EXPECT_GE(picker.findRow("GLAccount", {"4100"}), 0);

    // Found by its number through the find dialog, from another row.
    list->query().first();
    testing_support::ModalScript script;
    script.then<TfrmGLAccountsFind>("frmGLAccountsFind", [](TfrmGLAccountsFind& f) {
        f.editAccount->setFocus();
        QTest::keyClicks(f.editAccount, "4100");
        // The name box follows the typed number before OK is pressed.
        EXPECT_EQ(f.cboAccount->currentText(), "Penjualan");
        f.btnOK->click();
    });
    list->findChild<QAction*>("mnuFind")->trigger();
    // done() is false if the find dialog never appeared, and pending() names what the script still
    // waited for.
    EXPECT_TRUE(script.done()) << script.pending().join(",").toStdString();
    EXPECT_EQ(list->query().asString("GLAccount"), "4100");

    // Edited: the name changes, the key stays.
    list->findChild<QAction*>("mnuEdit")->trigger();
    e = editor<TfrmGLAccount>("frmGLAccount");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Penjualan");
    type(e->editAccountName, "Penjualan Tunai");
    // The notes memo sits on the editor's second page.
    e->PageControl1->setCurrentIndex(1);
    e->memoNotes->setFocus();
    // 60 repeats make 240 characters; the saved notes are the first 200, which is 50 repeats.
    QTest::keyClicks(e->memoNotes, QString("kas ").repeated(60));   // past the 200 characters kept
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(scalar("SELECT AccountName FROM GLAccnt WHERE GLAccountID = 8").toString(), "Penjualan Tunai");
    EXPECT_EQ(scalar("SELECT Notes FROM GLAccnt WHERE GLAccountID = 8").toString(), QString("kas ").repeated(50));

    // Deleted: Cancel keeps it; OK stamps the clock's time and the row leaves the list.
    prompter.answers = {services::mrCancel};
    list->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(prompter.lastText(), "Hapus '4100: Penjualan Tunai'?");
    EXPECT_FALSE(scalar("SELECT DeletedAt FROM GLAccnt WHERE GLAccountID = 8").isValid());
    prompter.answers = {services::mrOk};
    list->findChild<QAction*>("mnuDelete")->trigger();
    // Delete stamps the row instead of removing it, so key 8 stays in the table.
    EXPECT_EQ(scalar("SELECT DeletedAt FROM GLAccnt WHERE GLAccountID = 8").toString(), "2024-03-15 14:05:09");
    EXPECT_FALSE(column(list->query(), "GLAccount").contains("4100"));
    // The next new account still counts the deleted one.
    newAccount(list, "4200", "Retur", 3);
    // Key 8 is still present with its stamp, so the largest key plus one is 9.
    EXPECT_EQ(scalar("SELECT GLAccountID FROM GLAccnt WHERE GLAccount = '4200'").toInt(), 9);
}

// Each case opens a fresh editor and saves. It expects the editor still open with the typed text
// kept and no row added.
TEST_F(ChartTest, DuplicatesAndMissingValuesAreRefusedAndTheEditorKeepsTheInput)
{
    struct Case {
        const char* number;
        const char* name;
        int type;
        const char* message;
    };
    const Case cases[] = {
        {"", "Piutang", 1, "Data 'Kode Akun' harus diisi"},
        {"1200", "", 1, "Data 'Nama' harus diisi"},
        {"1200", "Piutang", 0, "Data 'Tipe Akun' harus diisi"},
        {"1100", "Piutang", 1, "Kode Akun dan Nama Akun harus unik"},   // number taken
        {"1200", "KAS", 1, "Kode Akun dan Nama Akun harus unik"},       // name in another case
        {"9000", "Piutang", 1, "Kode Akun dan Nama Akun harus unik"},   // number of a deleted account
    };
    TfrmGLAccounts* list = chart();
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        // The trace names the case, so a failure shows which input was refused wrongly.
        SCOPED_TRACE(c.message + std::string(" ") + c.number + "/" + c.name);
        prompter.messages.clear();
        TfrmGLAccount* e = newAccount(list, c.number, c.name, c.type);
        ASSERT_NE(e, nullptr);   // still open
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(e->editGLAccount->text(), c.number);
        EXPECT_EQ(e->editAccountName->text(), c.name);
        // Five rows means the four live accounts plus the deleted one: no refused save wrote
        // anything. The 9000 case shows a deleted account's number still blocks reuse.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLAccnt").toInt(), 5);
        // Cancel closes the editor so the next case's New opens a fresh one.
        e->findChild<QPushButton*>("btnCancel")->click();
    }
}

// The key is taken at save time, not when the editor opens. An account saved in between under key
// 8 pushes the new one to 9.
TEST_F(ChartTest, ANewKeyIsReadWhenSavingSoAnotherUsersAccountIsNotOverwritten)
{
    TfrmGLAccounts* list = chart();
    list->findChild<QAction*>("mnuNew")->trigger();
    TfrmGLAccount* e = editor<TfrmGLAccount>("frmGLAccount");
    ASSERT_NE(e, nullptr);
    type(e->editGLAccount, "1300");
    type(e->editAccountName, "Persediaan");
    e->rbAccountType[0]->click();
    // Meanwhile another user saves an account with the next key.
    auto other = testing_support::openCompanyFile(path.toStdString());
    other->exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (8, '1400', 'Uang Muka', 1)");
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT GLAccountID FROM GLAccnt WHERE GLAccount = '1300'").toInt(), 9);
    // Key 8 keeps the other connection's name, so the save did not write over it.
    EXPECT_EQ(scalar("SELECT AccountName FROM GLAccnt WHERE GLAccountID = 8").toString(), "Uang Muka");
}

TEST_F(ChartTest, TheRetainedEarningsMarkOnlyGoesWithEquity)
{
    TfrmGLAccounts* list = chart();
    list->findChild<QAction*>("mnuNew")->trigger();
    TfrmGLAccount* e = editor<TfrmGLAccount>("frmGLAccount");
    ASSERT_NE(e, nullptr);
    // With no type ticked, the mark is disabled.
    EXPECT_FALSE(e->chkRetainedEarnings->isEnabled());
    type(e->editGLAccount, "3200");
    type(e->editAccountName, "Laba Ditahan");
    // Index 4 is "Modal", the type that enables the mark in these checks.
    e->rbAccountType[4]->click();
    ASSERT_TRUE(e->chkRetainedEarnings->isEnabled());
    e->chkRetainedEarnings->click();
    EXPECT_TRUE(e->chkRetainedEarnings->isChecked());
    // Leaving "Modal" both disables and clears the mark.
    e->rbAccountType[0]->click();   // to "Harta": the mark goes
    EXPECT_FALSE(e->chkRetainedEarnings->isEnabled());
    EXPECT_FALSE(e->chkRetainedEarnings->isChecked());
    e->rbAccountType[4]->click();   // back to "Modal": offered again, not set
    EXPECT_TRUE(e->chkRetainedEarnings->isEnabled());
    EXPECT_FALSE(e->chkRetainedEarnings->isChecked());
    e->chkRetainedEarnings->click();
    e->findChild<QPushButton*>("btnOK")->click();
    // A ticked mark is stored as 1.
    EXPECT_EQ(scalar("SELECT RetainedEarnings FROM GLAccnt WHERE GLAccount = '3200'").toInt(), 1);

    // Opened again, a stored type 1 shows the mark disabled.
    list->query().locate("GLAccount", "1100");
    list->findChild<QAction*>("mnuEdit")->trigger();
    e = editor<TfrmGLAccount>("frmGLAccount");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->rbAccountType[0]->isChecked());
    EXPECT_FALSE(e->chkRetainedEarnings->isEnabled());
}

TEST_F(ChartTest, FilterThenOpeningAtAnAccountClearsIt)
{
    TfrmGLAccounts* list = chart();
    testing_support::ModalScript script;
    script.then<TfrmGLAccountsFilter>("frmGLAccountsFilter", [](TfrmGLAccountsFilter& f) {
        // A second filter condition, not suspended, is added so two conditions must combine.
        f.cboType->setCurrentIndex(1);   // "Liability"
        f.rbSuspendedNo->click();
        f.btnOK->click();
    });
    list->findChild<QAction*>("mnuFilter")->trigger();
    ASSERT_TRUE(script.done());
    // The filter's conditions are joined with AND ahead of the deleted-row condition, and the type
    // is passed as a parameter.
    EXPECT_EQ(list->query().condition(),
              "WHERE (AccountType = :fAccountType) AND (Suspended <> 1) AND (DeletedAt IS NULL)");
    // Of the two type-2 accounts, 2100 is suspended, so only 2200 remains.
    EXPECT_EQ(column(list->query(), "GLAccount"), QStringList({"2200"}));
    EXPECT_EQ(list->windowTitle(), "Akun Perkiraan(Filter)");
    EXPECT_TRUE(list->findChild<QAction*>("mnuFilter")->isChecked());

    // Printing prints what the list shows.
    list->findChild<QAction*>("mnuPrint")->trigger();
    // The preview is found among the top-level windows, and TearDown deletes it afterwards.
    const TfrmPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->document().pages.at(0).texts("GLAccount"), QStringList({"2200"}));

    // An account button elsewhere: the filter goes, the list stands on the account.
    ASSERT_EQ(chart(4), list);
    EXPECT_EQ(list->query().condition(), "WHERE DeletedAt IS NULL");
    EXPECT_FALSE(list->findChild<QAction*>("mnuFilter")->isChecked());
    EXPECT_EQ(list->windowTitle(), "Akun Perkiraan");
    EXPECT_EQ(list->query().asString("GLAccount"), "1100");
    // The filter dialog survives with its controls reset: no type chosen and all suspension
    // states.
    auto* filter = registry().find<TfrmGLAccountsFilter>("frmGLAccountsFilter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->cboType->currentIndex(), -1);
    EXPECT_TRUE(filter->rbSuspendedAll->isChecked());
    // A deleted account is not listed: the first row.
    chart(5);
    EXPECT_EQ(list->query().asString("GLAccount"), "1000");
}

TEST_F(ChartTest, TheReportListsTheLiveAccountsInNumberOrder)
{
    db().exec("UPDATE GLAccnt SET Notes = 'Rekening giro' WHERE GLAccountID = 3");
    // The report is built straight on the session database with a where and an order clause,
    // without the chart window.
    TrptGLAccounts r(db(), "WHERE DeletedAt IS NULL", "ORDER BY GLAccount", {}, true);
    EXPECT_EQ(r.page.paper, report::Paper::A4);
    const report::Document doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page& p = doc.pages[0];
    // Rows follow GLAccount order, not key order.
    EXPECT_EQ(p.texts("GLAccount"), QStringList({"1000", "1100", "2100", "2200"}));
    EXPECT_EQ(p.texts("AccountName"), QStringList({"Bank", "Kas", "Hutang Usaha", "Hutang Pajak"}));
    EXPECT_EQ(p.texts("AccountTypeName"), QStringList({"Harta", "Harta", "Kewajiban", "Kewajiban"}));
    // Only Bank, key 3, has notes, and it sorts first, so its note is the first Notes text.
    EXPECT_EQ(p.texts("Notes").value(0), "Rekening giro");
    EXPECT_EQ(p.texts("title"), QStringList({"Akun Perkiraan"}));
    for (const char* head : {"No. Akun", "Nama", "Tipe", "Catatan"}) EXPECT_TRUE(p.hasText(head)) << head;
    EXPECT_EQ(p.texts("pageNo"), QStringList({"Page 1"}));
}

TEST_F(ChartTest, EachCodeListKeepsItsOwnTable)
{
    TfrmGLAccounts* list = chart();
    // Index 2 picks code list 2, as the GLAcSub2 rows written below show. The change handler is
    // then called directly.
    list->cboSubaccount->setCurrentIndex(2);
    list->cboSubaccountChange();
    EXPECT_EQ(list->currentGrid(), list->gridSub);
    // Totals and history are hidden while a code list is shown.
    EXPECT_TRUE(list->btnTotals->isHidden());
    EXPECT_TRUE(list->btnHistory->isHidden());

    // Mirrors newAccount for the code editor: it returns null once the editor closes after a save,
    // and the editor if the save was refused.
    auto addCode = [&](const QString& code, const QString& name) {
        list->findChild<QAction*>("mnuNew")->trigger();
        TfrmGLAccountSub* e = editor<TfrmGLAccountSub>("frmGLAccountSub");
        if (!e) return e;
        type(e->editSubAccount, code);
        type(e->editSubAccountName, name);
        e->findChild<QPushButton*>("btnOK")->click();
        return editor<TfrmGLAccountSub>("frmGLAccountSub");
    };
    // The first code of list 2 gets key 1, whatever list 1 holds; "A1" may be in both.
    EXPECT_EQ(addCode("A1", "Bandung"), nullptr);
    EXPECT_EQ(scalar("SELECT SubAccountID FROM GLAcSub2 WHERE SubAccount = 'A1'").toInt(), 1);
    // One A1 appears because the table shows list 2 only, not list 1's Jakarta.
    EXPECT_EQ(column(list->tblGLAcSub(), "SubAccount"), QStringList({"A1"}));
    // Twice in list 2 is refused; the editor stays.
    TfrmGLAccountSub* again = addCode("A1", "Bogor");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(prompter.lastText(), "No. Subakun dan Nama harus unik");
    again->findChild<QPushButton*>("btnCancel")->click();
    // A new code with the name that was refused before is accepted, since the refused save wrote
    // nothing.
    EXPECT_EQ(addCode("B2", "Bogor"), nullptr);

    // Deleting stamps that list's row only, and the code leaves the list.
    list->tblGLAcSub().locate("SubAccount", "A1");
    prompter.answers = {services::mrOk};
    list->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(prompter.lastText(), "Hapus 'A1: Bandung'?");
    EXPECT_EQ(scalar("SELECT DeletedAt FROM GLAcSub2 WHERE SubAccount = 'A1'").toString(), "2024-03-15 14:05:09");
    // List 1's A1 stays unstamped, showing the delete went to list 2's table.
    EXPECT_FALSE(scalar("SELECT DeletedAt FROM GLAcSub1 WHERE SubAccount = 'A1'").isValid());
    EXPECT_EQ(column(list->tblGLAcSub(), "SubAccount"), QStringList({"B2"}));

    // Back to the accounts: their grid, type column and buttons again.
    list->cboSubaccount->setCurrentIndex(0);
    list->cboSubaccountChange();
    EXPECT_EQ(list->currentGrid(), list->grid());
    EXPECT_FALSE(list->btnTotals->isHidden());
    EXPECT_FALSE(list->btnHistory->isHidden());
    EXPECT_EQ(list->model()->columnCount(), 3);
}

TEST_F(ChartTest, TheMainMenuReopensTheAccountsUnfiltered)
{
    TfrmGLAccounts* list = chart();
    // The filter and the switch to code list 1 give the menu entry state to undo.
    list->applyFilter(ui::FilterConditions().add("(Suspended = 1)"));
    list->cboSubaccount->setCurrentIndex(1);
    list->cboSubaccountChange();
    // The opener's callback returns true for any pair of strings it is given.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    // The menu entry returns the existing chart rather than a new window.
    ASSERT_EQ(opener.open(*core::moduleEntry("mnuAccountsClick")), list);
    EXPECT_EQ(list->subList(), 0);
    EXPECT_EQ(list->currentGrid(), list->grid());
    EXPECT_FALSE(list->findChild<QAction*>("mnuFilter")->isChecked());
    // All four live accounts return, suspended and not, in number order.
    EXPECT_EQ(column(list->query(), "GLAccount"), QStringList({"1000", "1100", "2100", "2200"}));
}

TEST_F(ChartTest, FindShowsOneBoxForAnUnknownNumberWhenTheBoxTakesTheFocus)
{
    TfrmGLAccounts* list = chart();
    prompter.messages.clear();
    testing_support::ModalScript script;
    script.then<TfrmGLAccountsFind>("frmGLAccountsFind", [&](TfrmGLAccountsFind& f) {
        // A real box takes the focus from the number box, which reports its leaving once more.
        prompter.onMessage = [&](const services::MessageRequest& r) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(f.editAccount, &out);
            return r.closeResult;
        };
        f.editAccount->setFocus();
        QTest::keyClicks(f.editAccount, "7777");
        // The Tab focus-out triggers the lookup of 7777 and its message.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.editAccount, &out);
        // The hook is cleared before the dialog closes, so closing does not send another FocusOut.
        prompter.onMessage = nullptr;
        f.reject();
    });
    list->findChild<QAction*>("mnuFind")->trigger();
    EXPECT_TRUE(script.done());
    // Two focus-outs give exactly one message, because the second arrives while the first box is
    // still showing.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), "No Akun '7777' tidak ditemukan");
}

TEST_F(ChartTest, FindRefusesAnUnknownNumberAndAnAccountTheListDoesNotShow)
{
    TfrmGLAccounts* list = chart();
    list->applyFilter(ui::FilterConditions().add("(Suspended = 1)"));   // only 2100 shown
    const struct {
        const char* number;
        const char* message;
    } cases[] = {
        {"7777", "No Akun '7777' tidak ditemukan"},
        {"1100", "'Kas' not found"},
        {"9000", "'Lama' not found"},   // deleted: known to the lookup, not in the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        prompter.messages.clear();
        bool stayedOpen = false;
        testing_support::ModalScript script;
        script.then<TfrmGLAccountsFind>("frmGLAccountsFind", [&](TfrmGLAccountsFind& f) {
            f.editAccount->setFocus();
            QTest::keyClicks(f.editAccount, c.number);
            f.btnOK->click();
            // Read straight after OK: a refused find leaves the dialog open.
            stayedOpen = f.isVisible();
            f.reject();
        });
        list->findChild<QAction*>("mnuFind")->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(stayedOpen);
        // An unknown number gets the number-not-found text. A known account outside the list gets
        // the name-not-found text, even when deleted.
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(prompter.messages.size(), 1u);
        // The cursor stays on 2100, the only row the filter leaves.
        EXPECT_EQ(list->query().asString("GLAccount"), "2100");
    }
}

// Typed by keys only, from the number on: Enter after the number goes to the name, the blank
// in the name ticks nothing, and the chart opens with the keys in its list.
TEST_F(ChartTest, AnAccountTypedByKeysOnlyKeepsItsNameAndStaysActive)
{
    TfrmGLAccounts* list = chart();
    ASSERT_NE(list, nullptr);
    // The grid has the focus as soon as the chart opens.
    EXPECT_EQ(list->focusWidget(), list->grid());
    EXPECT_FALSE(list->btnTotals->isEnabled());   // no totals window in the program yet

    list->findChild<QAction*>("mnuNew")->trigger();
    TfrmGLAccount* e = editor<TfrmGLAccount>("frmGLAccount");
    ASSERT_NE(e, nullptr);
    const auto keys = [&](const QString& text) { QTest::keyClicks(e->focusWidget(), text); };
    const auto enter = [&] { QTest::keyClick(e->focusWidget(), Qt::Key_Return); };
    e->editGLAccount->setFocus();
    keys("1500");
    // Enter moves the focus to the next control, as Tab would.
    enter();
    EXPECT_EQ(e->focusWidget(), e->editAccountName);
    keys("Piutang Usaha");
    enter();
    // Enter after the name lands on the first type button without ticking it.
    EXPECT_EQ(e->focusWidget(), e->rbAccountType[0]);
    // Space ticks the focused type button, which is stored as type 1.
    QTest::keyClick(e->focusWidget(), Qt::Key_Space);   // "Harta"
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT AccountName FROM GLAccnt WHERE GLAccount = '1500'").toString(), "Piutang Usaha");
    // No suspension was typed, so 0 is stored.
    EXPECT_EQ(scalar("SELECT Suspended FROM GLAccnt WHERE GLAccount = '1500'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT AccountType FROM GLAccnt WHERE GLAccount = '1500'").toInt(), 1);
}

// With the columns grown by our font against the design font, the longest type name fits.
TEST_F(ChartTest, TheLongestTypeNameFitsItsColumn)
{
    QWidget probe;
    ui::SystemScreenScale measured;
    measured.measure(&probe);
    // The system's measured text factor goes into a fixed scale that stays in scope while the
    // chart opens and sizes its columns.
    ui::FixedScreenScale scale(1.0, measured.textFactor());
    TfrmGLAccounts* list = chart();
    ASSERT_NE(list, nullptr);
    const int typeColumn = 2;
    // "Pengeluaran" is taken as the longest type name. The type column must be at least its
    // advance plus 6 pixels.
    EXPECT_GE(list->grid()->columnWidth(typeColumn), list->grid()->fontMetrics().horizontalAdvance("Pengeluaran") + 6);
}
