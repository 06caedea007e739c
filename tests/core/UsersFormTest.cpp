/*
 * Drives the users window and its user editor through menu actions, buttons and typed keys, then
 * checks the Users rows and logins that result. Each test builds on UsersFixture: users are
 * written straight into the company file with addUser, read back with value, and logins are tried
 * through UserAccounts on the same connection. openUsers runs the main window's security handler
 * and looks the list window up in the WindowRegistry. newUser and editUser trigger the list's
 * actions and then fetch the editor the same way. Messages the windows show are read from the
 * fixture's prompter, and its queued answers decide how each question is answered.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <gtest/gtest.h>

#include "UsersFixture.h"

using core::UserAccounts;

namespace {

// The users window opened from the main menu.
class UsersFormTest : public testing_support::UsersFixture {
protected:
    static ui::WindowRegistry& registry() { return ui::WindowRegistry::instance(); }

    // EXPECT_TRUE only records a failed handler, so the lookup still runs and may return null;
    // callers that go on use ASSERT_NE.
    TfrmUsers* openUsers()
    {
        EXPECT_TRUE(usersMain().runHandler("mnuSecurityClick"));
        return registry().find<TfrmUsers>("frmUsers");
    }
    // The open editor; closed ones free themselves first.
    TfrmUser* editor()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return registry().find<TfrmUser>("frmUser");
    }
    TfrmUser* newUser(TfrmUsers* users)
    {
        users->findChild<QAction*>("mnuNew")->trigger();
        return editor();
    }
    TfrmUser* editUser(TfrmUsers* users, const QString& name)
    {
        // Moving the list's current row to the named user is what makes mnuEdit open that user's
        // row.
        users->query().locate("UserName", name);
        users->findChild<QAction*>("mnuEdit")->trigger();
        return editor();
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // Focus comes first because tests compare focusWidget and rely on a selection left by a
        // refusal being replaced by the typed keys.
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
};

}  // namespace

// The name holds an apostrophe, a dot and a space, so the insert, the title and the lookups must
// all carry it exactly as typed.
TEST_F(UsersFormTest, ANewUserGetsAHashedPasswordAndTheRightsOfANewUser)
{
    TfrmUsers* users = openUsers();
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->windowTitle(), "Hak Akses");
    TfrmUser* e = newUser(users);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Pengguna Baru");
    EXPECT_EQ(e->pgcRights->currentIndex(), 0);
    EXPECT_EQ(e->edtPassword->echoMode(), QLineEdit::Password);
    // The tabs and boxes the window shows; hidden ones keep their fields.
    QStringList shownTabs;
    for (int i = 0; i < e->pgcRights->count(); ++i)
        if (e->pgcRights->isTabVisible(i)) shownTabs << e->pgcRights->tabText(i);
    EXPECT_EQ(shownTabs, QStringList({"Data", "Piutang", "Penjualan", "Bank/Kas"}));
    // A right of a window the program contains is offered though the design hides it; one
    // whose module is not built here stays hidden.
    EXPECT_FALSE(e->checkBox("Security")->isHidden());
    EXPECT_TRUE(e->checkBox("Currencies")->isHidden());
    EXPECT_FALSE(e->checkBox("Items")->isHidden());

    type(e->edtUserName, "O'Brien d.");
    type(e->edtPassword, "rahasia 1");
    EXPECT_EQ(e->windowTitle(), "O'Brien d.");
    e->checkBox("Items")->click();
    e->findChild<QPushButton*>("btnOK")->click();
    // Any message at all counts as a refusal here; the last one is printed to show which.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();

    const QString hash = value("O'Brien d.", "Password").toString();
    // The stored value is an argon2id encoded hash, not the typed text; the login below proves
    // that it verifies.
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_TRUE(UserAccounts(db()).LoginUser("O'Brien d.", "rahasia 1"));
    EXPECT_EQ(value("O'Brien d.", "Items").toInt(), 1);
    // Rights the window offers but were left unchecked are stored as 0.
    for (const char* right : {"Security", "Banks", "BankIn", "BankOut", "SalesOrders", "YourCompany", "SORetur"})
        EXPECT_EQ(value("O'Brien d.", right).toInt(), 0) << right;
    // These columns stay NULL, which value() reads back as an invalid QVariant.
    for (const char* right : {"PackRepair", "BankTransfer", "Lots"})
        EXPECT_FALSE(value("O'Brien d.", right).isValid()) << right;   // empty: no window sets it
    // After saving, the list's current row is the new user.
    EXPECT_EQ(users->query().asString("UserName"), "O'Brien d.");

    // Editing shows no password; a blank box keeps the stored one.
    e = editUser(users, "O'Brien d.");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->edtPassword->text(), "");
    EXPECT_EQ(e->windowTitle(), "O'Brien d.");
    e->checkBox("Carriers")->click();
    e->findChild<QPushButton*>("btnOK")->click();
    // Comparing with the earlier hash shows the Password column was not rewritten, not even hashed
    // again with a new salt.
    EXPECT_EQ(value("O'Brien d.", "Password").toString(), hash);
    EXPECT_EQ(value("O'Brien d.", "Carriers").toInt(), 1);

    // A new user saved without a password cannot log in until one is set.
    e = newUser(users);
    type(e->edtUserName, "tanpa");
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_FALSE(value("tanpa", "Password").isValid());
    // A NULL stored password refuses even the empty password.
    EXPECT_FALSE(UserAccounts(db()).LoginUser("tanpa", ""));
    e = editUser(users, "tanpa");
    type(e->edtPassword, "baru1234");
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(UserAccounts(db()).LoginUser("tanpa", "baru1234"));
}

// addUser writes ani's four-character password past the editor, so only the editor's length rule
// is tested.
TEST_F(UsersFormTest, APasswordShorterThanEightCharactersIsRefusedAndKept)
{
    addUser("ani", "lama", "Security=1");   // set before the rule: still valid
    TfrmUsers* users = openUsers();
    TfrmUser* e = editUser(users, "ani");
    e->show();
    const QVariant before = value("ani", "Password");
    type(e->edtPassword, "1234567");
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(prompter.lastText(), "Password minimal 8 karakter.");
    EXPECT_EQ(e->focusWidget(), e->edtPassword);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->edtPassword->text(), "1234567");
    // The refusal writes nothing, and the old password still logs in on the next line.
    EXPECT_EQ(value("ani", "Password"), before);
    EXPECT_TRUE(UserAccounts(db()).LoginUser("ani", "lama"));

    type(e->edtPassword, "12345678");   // the refusal selected the short one: typing replaces it
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(UserAccounts(db()).LoginUser("ani", "12345678"));
}

TEST_F(UsersFormTest, AnEmptyOrTakenNameKeepsTheEditorOpen)
{
    addUser("ani", "x", "Security=1");
    TfrmUsers* users = openUsers();
    TfrmUser* e = newUser(users);
    e->show();
    // Leaving tab 2 current lets the check below show that the refusal brings back tab 0, where
    // the name box is.
    e->pgcRights->setCurrentIndex(2);
    type(e->edtPassword, "rahasia1");
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(prompter.lastText(), "Data 'Nama Pengguna' harus diisi.");
    EXPECT_EQ(e->pgcRights->currentIndex(), 0);
    EXPECT_EQ(e->focusWidget(), e->edtUserName);
    EXPECT_TRUE(e->isVisible());

    type(e->edtUserName, "ani");
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(prompter.lastText(), "Nama Pengguna harus unik.");
    EXPECT_EQ(e->focusWidget(), e->edtUserName);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->edtPassword->text(), "rahasia1");   // nothing typed is lost
    EXPECT_TRUE(UserAccounts(db()).LoginUser("ani", "x"));

    // Selecting first makes the typed name replace "ani"; otherwise the keys would append and give
    // "anibudi".
    e->edtUserName->selectAll();
    type(e->edtUserName, "budi");
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(UserAccounts(db()).LoginUser("budi", "rahasia1"));
}

// Every tab shown can be reached at the editor's size, has both buttons, and they set every box
// the tab offers and nothing else.
TEST_F(UsersFormTest, SelectAllSetsEveryBoxOfItsTabAndEveryTabFits)
{
    addUser("ani", "x");
    TfrmUsers* users = openUsers();
    TfrmUser* e = editUser(users, "ani");
    QTabWidget* tabs = e->pgcRights;
    QTabBar* bar = tabs->tabBar();
    int shownTabs = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (!tabs->isTabVisible(tab)) continue;
        ++shownTabs;
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        // A tab whose rect ends past the bar's width has a clipped label.
        EXPECT_LE(bar->tabRect(tab).right(), bar->width()) << "cut off";
        tabs->setCurrentIndex(tab);
        QWidget* page = tabs->widget(tab);
        QList<QCheckBox*> mine, others;
        for (QCheckBox* box : e->findChildren<QCheckBox*>()) {
            // Boxes on this page that are hidden to it go into neither list, so the buttons'
            // effect on them is not checked.
            if (!page->isAncestorOf(box))
                others << box;
            else if (box->isVisibleTo(page))
                mine << box;
        }
        ASSERT_FALSE(mine.isEmpty());
        ASSERT_TRUE(e->selectAllButton(tab)->isVisibleTo(page));
        ASSERT_TRUE(e->selectNoneButton(tab)->isVisibleTo(page));
        // Each round presses one button, first "all" then "none", and compares every box off this
        // page before and after.
        for (const bool on : {true, false}) {
            QList<bool> before;
            for (QCheckBox* box : others) before << box->isChecked();
            (on ? e->selectAllButton(tab) : e->selectNoneButton(tab))->click();
            for (QCheckBox* box : mine) EXPECT_EQ(box->isChecked(), on) << box->objectName().toStdString();
            QList<bool> after;
            for (QCheckBox* box : others) after << box->isChecked();
            EXPECT_EQ(after, before);
        }
    }
    // At least the four tabs the first test sees must be shown.
    EXPECT_GE(shownTabs, 4);
    // What the buttons set is what is stored.
    tabs->setCurrentIndex(0);
    e->selectAllButton(0)->click();
    e->findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(value("ani", "YourCompany").toInt(), 1);
    EXPECT_EQ(value("ani", "Carriers").toInt(), 1);
    // Data's select-all sets YourCompany and Carriers, while Banks, which sits on another tab,
    // stays 0.
    EXPECT_EQ(value("ani", "Banks").toInt(), 0);

    // The sales returns' right is offered on the sales tab and "Pilih Semua" gives it.
    TfrmUser* again = editUser(openUsers(), "ani");
    QCheckBox* returns = again->findChild<QCheckBox*>("chkSORetur");
    ASSERT_NE(returns, nullptr);
    // The returns box's tab is found by which page contains it, and -1 means no page does.
    const int sales = [&] {
        for (int tab = 0; tab < again->pgcRights->count(); ++tab)
            if (again->pgcRights->widget(tab)->isAncestorOf(returns)) return tab;
        return -1;
    }();
    ASSERT_GE(sales, 0);
    EXPECT_EQ(again->pgcRights->tabText(sales), "Penjualan");
    EXPECT_TRUE(again->pgcRights->isTabVisible(sales));
    EXPECT_TRUE(returns->isVisibleTo(again->pgcRights->widget(sales)));
    again->selectAllButton(sales)->click();
    again->findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(value("ani", "SORetur").toInt(), 1);
}

TEST_F(UsersFormTest, TheWindowStaysOpenUntilSomebodyMayManageUsers)
{
    addUser("ani", "x");
    addUser("budi", "y");
    TfrmUsers* users = openUsers();
    users->show();
    users->close();
    // Neither user has the Security right, so the close is refused and the window stays.
    EXPECT_TRUE(users->isVisible());
    EXPECT_TRUE(prompter.lastText().startsWith("Keluar dari aplikasi tidak diperbolehkan untuk saat ini..."));
    // The program does not end either while the window is open.
    usersMain().close();
    // Closing the main window adds a second refusal message, making two in all.
    EXPECT_EQ(prompter.messages.size(), 2u);

    TfrmUser* e = editUser(users, "budi");
    e->selectAllButton(0)->click();   // "Data" grants Security, whose box is hidden
    e->findChild<QPushButton*>("btnOK")->click();
    // budi now holds Security, so this close goes through with no new message.
    users->close();
    EXPECT_FALSE(users->isVisible());
    EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST_F(UsersFormTest, ResetGivesARandomPasswordShownOnce)
{
    addUser("ani", "lama");
    TfrmUsers* users = openUsers();
    TfrmUser* e = newUser(users);
    // Reset on a user not yet saved shows nothing.
    e->btnReset->click();   // a new user has nothing to reset
    EXPECT_TRUE(prompter.messages.empty());
    e->close();

    e = editUser(users, "ani");
    e->checkBox("Banks")->click();   // a change still being made is stored with it
    e->btnReset->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    const QString text = prompter.lastText();
    // The password is the text after "Password baru: " up to the end of that line.
    const QString password = text.section("Password baru: ", 1).section('\n', 0, 0);
    EXPECT_EQ(password.size(), 12) << text.toStdString();
    EXPECT_NE(password, "ani");
    EXPECT_FALSE(UserAccounts(db()).LoginUser("ani", "lama"));
    EXPECT_FALSE(UserAccounts(db()).LoginUser("ani", "ani"));
    EXPECT_TRUE(UserAccounts(db()).LoginUser("ani", password));
    EXPECT_EQ(value("ani", "Banks").toInt(), 1);
    // The stored value must not contain the plain password anywhere.
    EXPECT_FALSE(value("ani", "Password").toString().contains(password));
}

TEST_F(UsersFormTest, DeletingAsksAndClosingWithATypedPasswordAsksToSave)
{
    addUser("ani", "lama", "Security=1");
    addUser("budi", "x", "Security=1");
    TfrmUsers* users = openUsers();

    // Answers are used in order: Cancel on the first delete keeps budi, and Ok on the second
    // removes the row.
    prompter.answers = {services::mrCancel, services::mrOk};
    users->query().locate("UserName", "budi");
    users->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(prompter.lastText(), "Hapus 'budi'?");
    EXPECT_TRUE(value("budi", "UserName").isValid());
    users->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_FALSE(value("budi", "UserName").isValid());
    // Only ani's row is left in the list's query.
    EXPECT_EQ(users->query().recordCount(), 1);

    // Closing by the close box: a typed password is a change worth asking about.
    for (const int answer : {int(services::mrCancel), int(services::mrNo), int(services::mrYes)}) {
        // Round Cancel opens ani, types, and keeps the editor with nothing saved; round No reuses
        // that open editor, closes it and saves nothing; round Yes finds none, opens ani again,
        // types, and saves, so only then does baru1234 log in.
        TfrmUser* e = editor();
        if (!e) {
            e = editUser(users, "ani");
            e->show();
            type(e->edtPassword, "baru1234");
        }
        prompter.answers = {answer};
        prompter.messages.clear();
        e->close();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.lastText(), "Simpan perubahan data?");
        EXPECT_EQ(editor() != nullptr, answer == services::mrCancel);
        EXPECT_EQ(UserAccounts(db()).LoginUser("ani", "baru1234"), answer == services::mrYes);
    }
}
