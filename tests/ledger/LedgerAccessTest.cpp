// The ledger as a company with users reaches it: the main menu shows what the program
// contains, the rights editor offers the ledger's rights, and the gate lets through exactly
// the users who hold them.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include "core/UsersFixture.h"
#include "core/LookUpsData.h"
#include "core/UserAccounts.h"
#include "ledger/GLHistoryForm.h"
#include "ledger/LedgerModule.h"

namespace {

// Fixture over UsersFixture: every test starts with the ledger windows registered and the database
// menu entries on, and every test ends with windows and lookups cleared before the base fixture's
// own tear-down.
class LedgerAccessTest : public testing_support::UsersFixture {
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        ledger::registerLedgerWindows();
        // Runs after the base SetUp, so the main window from usersMain() exists before its entries
        // are enabled.
        usersMain().DatabaseOptionsEnabled(true);
    }
    void TearDown() override
    {
        // Deferred deletes are flushed first, so windows closed with deleteLater are really gone
        // before the registry releases company windows; the steps run in the reverse order of
        // SetUp.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::WindowRegistry::instance().releaseCompanyWindows();
        core::dmLookUps().closeAll();
        UsersFixture::TearDown();
    }
    // The user logs in with his password; the gate then checks his rights.
    void logIn(const QString& name, const QString& password)
    {
        // An ASSERT inside a void helper returns only from logIn, not from the calling test.
        ASSERT_TRUE(core::UserAccounts(db()).LoginUser(name, password));
        // These session fields are set only after the password check passes. A later logIn
        // overwrites them, which is how the tests switch from one user to the next.
        session().boolSecurityOn = true;
        session().strUserName = name;
    }
    // The name is looked up twice. The result is true only for a registered window that is shown,
    // so a registered but hidden window counts as false.
    static bool visible(const char* name) { return ui::WindowRegistry::instance().find(name) &&
                                                   ui::WindowRegistry::instance().find(name)->isVisible(); }
};

}  // namespace

// Checks the menu straight after SetUp, with nobody logged in.
TEST_F(LedgerAccessTest, TheMenuShowsEveryBuiltModuleAndKeepsUnbuiltOnesOff)
{
    TfrmBS1& w = usersMain();
    // Hidden in the delivered menu, but the program contains them.
    for (const char* name : {"mnuGL", "mnuJVs", "mnuAccounts", "mnuCurrencies", "mnuBeginningBalance",
                             "mnuInputBalance", "mnuBackupGroup", "mnuBackup", "mnuBackupOptions", "mnuCompanies",
                             "mnuNewCompany", "mnuOrganizeCompanies", "mnuToolbarText", "mnuGLTotals",
                             "mnuGLHistory", "mnuBudget"}) {
        // Both are checked because an entry can be shown and still be off.
        EXPECT_TRUE(w.action(name)->isVisible()) << name;
        EXPECT_TRUE(w.action(name)->isEnabled()) << name;
    }
    // Modules not built: hidden where the menu hides them, off where it shows them.
    for (const char* name : {"mnuInventory", "mnuAP", "mnuInputAP", "mnuInputStock", "mnuWarehouses"})
        EXPECT_FALSE(w.action(name)->isVisible()) << name;
    // These two stay in the menu but are disabled.
    for (const char* name : {"mnuCustomers", "mnuARReports"}) {
        EXPECT_TRUE(w.action(name)->isVisible()) << name;
        EXPECT_FALSE(w.action(name)->isEnabled()) << name;
    }
    // "Laporan" opens the chosen group's report window, and is off for a group without one.
    w.systemBox()->setCurrentText("Buku Besar");
    w.ShowToolbarGroup();
    EXPECT_TRUE(w.button("btnReports")->isEnabled());
    EXPECT_TRUE(w.button("btnJVs")->isEnabled());
    w.systemBox()->setCurrentText("Piutang");
    w.ShowToolbarGroup();
    EXPECT_FALSE(w.button("btnReports")->isEnabled());
}

TEST_F(LedgerAccessTest, OnlyAUserWithTheLedgerRightsOpensTheChartAndTheJournal)
{
    // Rights strings are semicolon-separated Name=1 pairs. For example, "GLAccounts=1;JVs=1"
    // grants two rights.
    addUser("admin", "kunci", "Security=1");
    addUser("buku", "rahasia", "GLAccounts=1;JVs=1");
    addUser("kasir", "rahasia", "Banks=1");

    logIn("buku", "rahasia");
    // An allowed handler is expected to return true and leave its window visible. A refused one is
    // expected to return false, register no window and add one message.
    EXPECT_TRUE(usersMain().runHandler("mnuAccountsClick"));
    EXPECT_TRUE(usersMain().runHandler("mnuJVsClick"));
    EXPECT_TRUE(visible("frmGLAccounts"));
    EXPECT_TRUE(visible("frmJVs"));
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    // Released between users, so the second user's lookups cannot find the first user's windows.
    ui::WindowRegistry::instance().releaseCompanyWindows();

    logIn("kasir", "rahasia");
    EXPECT_FALSE(usersMain().runHandler("mnuAccountsClick"));
    EXPECT_FALSE(usersMain().runHandler("mnuJVsClick"));
    EXPECT_FALSE(ui::WindowRegistry::instance().find("frmGLAccounts"));
    EXPECT_FALSE(ui::WindowRegistry::instance().find("frmJVs"));
    // One message per refused handler, in call order, each naming the user and the right.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "kasir tidak memiliki akses ke GL Accounts.");
    EXPECT_EQ(prompter.messages[1].text, "kasir tidak memiliki akses ke JVs.");
}

TEST_F(LedgerAccessTest, AHistoryLineOpensItsVoucherOnlyWithTheJournalRight)
{
    // One account, one posted voucher with JVID 5, and a history line pointing at it through JVID,
    // so the history window has a line with a voucher behind it.
    db().exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1100', 'Kas', 1);"
              "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription,"
              "  JVAmount, Posted, AutoReverse, UpdateNo) VALUES"
              " (5, 2025, 3, 1001, 'GL', 'JV', '2025-03-15', 'Kas', 10000, 1, 0, 1);"
              "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, JVID)"
              " VALUES (1, 2025, 3, 'GL', 'JV', 1001, '2025-03-15', 10000, 5);");
    addUser("admin", "kunci", "Security=1");
    addUser("tamu", "rahasia", "GLHistory=1");
    addUser("buku", "rahasia", "GLHistory=1;JVs=1");
    // Voucher windows are found by class among the top-level widgets, not by name in the registry.
    const auto voucherShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("TfrmJV") && w->isVisible()) return true;
        return false;
    };
    // tamu holds only the history right, while buku also holds JVs. Both use the password
    // "rahasia".
    for (const auto& [user, allowed] : {std::pair{"tamu", false}, std::pair{"buku", true}}) {
        SCOPED_TRACE(user);
        // Cleared, so lastText can only come from this user's attempt.
        prompter.messages.clear();
        logIn(user, "rahasia");
        ASSERT_TRUE(usersMain().runHandler("mnuGLHistoryClick"));
        auto* history = ui::WindowRegistry::instance().find<TfrmGLHistory>("frmGLHistory");
        ASSERT_NE(history, nullptr);
        // Called directly on the window, for the line the history window holds from the rows
        // inserted above.
        history->mnuJVClick();
        EXPECT_EQ(voucherShown(), allowed);
        if (!allowed) {
            EXPECT_EQ(prompter.lastText(), QString(user) + " tidak memiliki akses ke JVs.");
        }
        // The vouchers are collected as QPointers before any is deleted. If deleting one destroys
        // another, that pointer becomes null and deleting it does nothing.
        QList<QPointer<QWidget>> vouchers;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("TfrmJV")) vouchers << w;
        for (const QPointer<QWidget>& w : vouchers) delete w.data();
        ui::WindowRegistry::instance().releaseCompanyWindows();
    }
}

TEST_F(LedgerAccessTest, TheRightsEditorShowsAndStoresTheLedgerTab)
{
    // No login here: the users window opens straight from the menu handler.
    ASSERT_TRUE(usersMain().runHandler("mnuSecurityClick"));
    auto* users = ui::WindowRegistry::instance().find<TfrmUsers>("frmUsers");
    ASSERT_NE(users, nullptr);
    users->findChild<QAction*>("mnuNew")->trigger();
    auto* e = ui::WindowRegistry::instance().find<TfrmUser>("frmUser");
    ASSERT_NE(e, nullptr);

    // The tab is found by its caption rather than a fixed index. If captions repeat, the last
    // match wins.
    int ledgerTab = -1;
    for (int i = 0; i < e->pgcRights->count(); ++i)
        if (e->pgcRights->tabText(i) == "Buku Besar") ledgerTab = i;
    ASSERT_GE(ledgerTab, 0);
    EXPECT_TRUE(e->pgcRights->isTabVisible(ledgerTab));
    // Every right of a module the program contains is offered, the users window's own too.
    for (const char* right : {"GLAccounts", "JVs", "Currencies", "Security"})
        EXPECT_FALSE(e->checkBox(right)->isHidden()) << right;

    e->edtUserName->setFocus();
    // keyClicks types into the editor the way a user would, after focus is placed on the name
    // field.
    QTest::keyClicks(e->edtUserName, "buku");
    QTest::keyClicks(e->edtPassword, "rahasia-buku");
    e->pgcRights->setCurrentIndex(ledgerTab);
    // Each click toggles its box, so this relies on the boxes starting unchecked for a new user.
    // GLBudget is never clicked and is expected to be stored as 0.
    e->checkBox("GLAccounts")->click();
    e->checkBox("JVs")->click();
    e->checkBox("Security")->click();
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(value("buku", "GLAccounts").toInt(), 1);
    EXPECT_EQ(value("buku", "JVs").toInt(), 1);
    EXPECT_EQ(value("buku", "GLBudget").toInt(), 0);
}

TEST_F(LedgerAccessTest, OpeningBalancesNeedTheJournalRightAndNothingOpensAfterALogout)
{
    addUser("admin", "kunci", "Security=1");
    addUser("kasir", "rahasia", "Banks=1");
    addUser("buku", "rahasia", "JVs=1");

    logIn("kasir", "rahasia");
    // Opening balances are guarded by the JVs right, which is why kasir's message names JVs.
    EXPECT_FALSE(usersMain().runHandler("mnuInputBalanceClick"));
    EXPECT_FALSE(ui::WindowRegistry::instance().find("frmJVBalances"));
    EXPECT_EQ(prompter.lastText(), "kasir tidak memiliki akses ke JVs.");
    logIn("buku", "rahasia");
    EXPECT_TRUE(usersMain().runHandler("mnuInputBalanceClick"));
    EXPECT_TRUE(visible("frmJVBalances"));

    // Logged out and the login left: the windows opened are gone, the ledger's entries and
    // buttons are off.
    TfrmBS1& w = usersMain();
    // Re-enabled here, so the logout itself has to switch the entries off.
    w.DatabaseOptionsEnabled(true);  // as after the login
    // The login step after logout clears the user name and returns false, as when the login is
    // left without logging in.
    w.loginStep = [](QString& user) { return user.clear(), false; };
    w.action("mnuLogout")->trigger();
    // Flushes deferred deletes, so windows closed by the logout are destroyed before the registry
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ui::WindowRegistry::instance().find("frmJVBalances"));
    for (const char* name : {"mnuJVs", "mnuGLReports", "mnuAccounts", "mnuInputBalance", "mnuBankIn"})
        EXPECT_FALSE(w.action(name)->isEnabled()) << name;
    EXPECT_FALSE(w.button("btnJVs")->isEnabled());
    // Only logout stays usable after a refused login.
    EXPECT_TRUE(w.action("mnuLogout")->isEnabled());
}
