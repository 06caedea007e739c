/*
 * Tests the rights gate: core::SecurityCheck and SecurityAccessible against a Users table refilled
 * for each case, and the main window's login, logout, backup and menu enabling that follow from
 * it. The session, database, main window and the prompter that records messages all come from
 * UsersFixture. Most tests stand in for a login by writing session().boolSecurityOn and
 * strUserName directly. The others go through SecurityLogin with loginStep replaced by a lambda
 * that names the user and says whether the login went through. Each case clears prompter.messages
 * first, so every check sees only its own prompts.
 */
#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

#include "UsersFixture.h"
#include "core/MainMenu.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"

using services::MsgKind;

namespace {

// Uses UsersFixture's database and session as they are; the only addition is a way to replace the
// whole user list at once.
class SecurityTest : public testing_support::UsersFixture {
protected:
    // "name|rights", rights as "Banks=1;BankIn=0".
    static void addUsers(const QStringList& users)
    {
        // Clears first, so an empty list leaves a company without users, the state several cases
        // rely on.
        db().exec("DELETE FROM Users");
        // section(0, 0) is the name and section(1) is everything after the first '|', which is
        // empty for a bare "ani". Such a user is added with no rights at all. The middle argument
        // is left empty.
        for (const QString& u : users) addUser(u.section('|', 0, 0), QString(), u.section('|', 1));
    }
};

}  // namespace

TEST_F(SecurityTest, TheGateChecksTheLoggedInUsersRight)
{
    // When title is empty, the refusal names the right itself, as the "untitled" rows show.
    struct Case {
        const char* name;
        QStringList users;   // "name|rights"
        bool securityOn;
        QString user, right, title;
        bool allowed;
        QString message;   // empty: no message
    };
    // Ani has Banks and Security set to 1 and BankIn set to 0. O'Brien's quote checks that the
    // lookup by name takes the name as it stands.
    const QStringList staff = {"ani|Banks=1;BankIn=0;Security=1", "O'Brien|Banks=1;SORetur=0"};
    // With no users every right passes even with security on; with security off, BankIn passes for
    // nobody logged in. A right absent from a user's list (BankOut) or not a right at all
    // (UserName) is refused like one set to 0.
    const Case cases[] = {
        {"no users", {}, true, "", "Banks", "", true, ""},
        {"no users, any right", {}, true, "siapa", "PackRepair", "Pack", true, ""},
        {"rights off before a login", staff, false, "", "BankIn", "", true, ""},
        {"granted", staff, true, "ani", "Banks", "", true, ""},
        {"denied, titled", staff, true, "ani", "BankIn", "Bank In", false, "ani tidak memiliki akses ke Bank In."},
        {"empty right, untitled", staff, true, "ani", "BankOut", "", false, "ani tidak memiliki akses ke BankOut."},
        {"right no window sets", staff, true, "O'Brien", "SORetur", "", false,
         "O'Brien tidak memiliki akses ke SORetur."},
        {"name with a quote", staff, true, "O'Brien", "Banks", "", true, ""},
        {"user not in the table", staff, true, "siti", "Banks", "", false, "siti tidak memiliki akses ke Banks."},
        {"empty user name", staff, true, "", "Banks", "", false, " tidak memiliki akses ke Banks."},
        {"not a right", staff, true, "ani", "UserName", "", false, "ani tidak memiliki akses ke UserName."},
        {"no such column", staff, true, "ani", "Banks; DROP TABLE Users", "", false,
         "ani tidak memiliki akses ke Banks; DROP TABLE Users."},
    };
    for (const Case& c : cases) {
        addUsers(c.users);
        // Set directly rather than through a login, so each case's state is exactly what its row
        // lists.
        session().boolSecurityOn = c.securityOn;
        session().strUserName = c.user;
        prompter.messages.clear();
        EXPECT_EQ(core::SecurityCheck(session(), c.right, c.title), c.allowed) << c.name;
        // Every row without a message is one that is allowed, and it must leave no prompt at all.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty()) << c.name;
            continue;
        }
        // A refusal shows exactly one error with a single button, under the fixed rights title.
        ASSERT_EQ(prompter.messages.size(), 1u) << c.name;
        EXPECT_EQ(prompter.messages[0].text, c.message) << c.name;
        EXPECT_EQ(prompter.messages[0].title, "zuvoInventori Hak Akses") << c.name;
        EXPECT_EQ(prompter.messages[0].kind, MsgKind::Error) << c.name;
        EXPECT_EQ(prompter.messages[0].buttons.size(), 1u) << c.name;
    }
    // The right made of SQL text is refused like any unknown column, and the Users table is still
    // there afterwards.
    EXPECT_TRUE(session().database()->tableExists("Users"));
}

// With no users, or with at least one user holding Security=1, the check passes silently. When
// nobody holds it, the check returns false and shows one message under the plain program title.
TEST_F(SecurityTest, SomebodyMustKeepTheRightToManageUsers)
{
    struct Case { QStringList users; bool accessible; };
    const Case cases[] = {
        {{}, true},
        {{"ani|Banks=1", "budi|Security=0"}, false},
        {{"ani|Security=0", "budi|Security=1"}, true},
    };
    for (const Case& c : cases) {
        addUsers(c.users);
        prompter.messages.clear();
        EXPECT_EQ(core::SecurityAccessible(session()), c.accessible) << c.users.join(',').toStdString();
        ASSERT_EQ(prompter.messages.size(), c.accessible ? 0u : 1u);
        if (!c.accessible) {
            EXPECT_EQ(prompter.lastText(),
                      "Keluar dari aplikasi tidak diperbolehkan untuk saat ini...\n\nJika Hak Akses diaktifkan, maka "
                      "salah satu pengguna harus dapat mengakses menu Manajemen Pengguna.");
            EXPECT_EQ(prompter.messages[0].title, "zuvoInventori");
        }
    }
}

// With an empty Users table, SecurityLogin succeeds without calling loginStep and switches
// security off even though it was left on. Logout and change password stay disabled.
TEST_F(SecurityTest, WithoutUsersNobodyLogsInAndEverythingIsOpen)
{
    TfrmBS1& w = mainWindow();
    int logins = 0;
    w.loginStep = [&](QString&) { ++logins; return true; };
    session().boolSecurityOn = true;   // left on by an earlier company
    EXPECT_TRUE(w.SecurityLogin());
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(session().boolSecurityOn);
    EXPECT_FALSE(w.action("mnuLogout")->isEnabled());
    EXPECT_FALSE(w.action("mnuChangePassword")->isEnabled());
    EXPECT_TRUE(w.SecurityCheck("Security", ""));

    // The first user changes nothing until the file is opened again.
    addUsers({"ani"});
    // The check is still open after the first user is added, because boolSecurityOn stays off
    // until SecurityLogin runs again.
    EXPECT_TRUE(w.SecurityCheck("Security", ""));
    EXPECT_TRUE(prompter.messages.empty());
    w.loginStep = [&](QString& user) { ++logins; user = "ani"; return true; };
    // Now the login runs loginStep once and names ani, who holds no Security right, so the check
    // that follows is refused.
    EXPECT_TRUE(w.SecurityLogin());
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(w.SecurityCheck("Security", ""));
    // Deleting every user opens every module again at once.
    session().database()->exec("DELETE FROM Users");
    // Security is still on here, yet an empty table passes the check without another login.
    EXPECT_TRUE(w.SecurityCheck("Security", ""));
}

// The opener's check is replaced by a recorder that refuses. So open returns nullptr, and each
// handler's right and title can be compared with those of the window it writes for.
TEST_F(SecurityTest, OpeningBalancesAndReturnsAskTheirCounterpartsRight)
{
    // What each window writes is what its counterpart writes: the same right guards both.
    const struct {
        const char* handler;
        QString right, title;
    } cases[] = {
        {"mnuInputAPClick", "APInvoices", "AP Invoices"},
        {"mnuInputARClick", "ARInvoices", "AR Invoices"},
        {"mnuInputBalanceClick", "JVs", ""},
        {"mnuInputStockClick", "InvAdjustments", "Inventory Adjustments"},
        {"mnuPOReturnClick", "InvReceipts", "Inventory Receipts"},
    };
    for (const auto& c : cases) {
        QStringList asked;
        core::ModuleOpener opener([&](const QString& right, const QString& title) {
            asked << right << title;
            return false;
        });
        const core::ModuleEntryDef* entry = core::moduleEntry(c.handler);
        ASSERT_TRUE(entry) << c.handler;
        EXPECT_EQ(opener.open(*entry), nullptr) << c.handler;
        // An empty title is passed through as it stands, as in the JVs row.
        EXPECT_EQ(asked, (QStringList{c.right, c.title})) << c.handler;
    }
}

// Budi lacks Security, so he is refused with a message naming Backup and backupStep never runs.
// Ani holds Security=1, so the backup runs without a prompt.
TEST_F(SecurityTest, BackupTakesAUserWhoManagesUsersAndRights)
{
    TfrmBS1& w = usersMain();
    int backups = 0;
    w.backupStep = [&] { ++backups; };
    addUsers({"ani|Security=1", "budi|Banks=1;JVs=1"});
    w.DatabaseOptionsEnabled(true);
    session().boolSecurityOn = true;

    session().strUserName = "budi";
    w.action("mnuBackup")->trigger();
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(prompter.lastText(), "budi tidak memiliki akses ke Backup.");

    session().strUserName = "ani";
    prompter.messages.clear();
    w.action("mnuBackup")->trigger();
    EXPECT_EQ(backups, 1);
    EXPECT_TRUE(prompter.messages.empty());

    // Without users the company has nobody to ask.
    addUsers({});
    session().strUserName.clear();
    w.action("mnuBackup")->trigger();
    // With no users and no name, the backup runs a second time without asking for a right.
    EXPECT_EQ(backups, 2);
}

TEST_F(SecurityTest, AfterALogoutOnlyLoggingInChoosingACompanyAndLeavingAreOn)
{
    TfrmBS1& w = usersMain();
    addUsers({"ani|Security=1;JVs=1"});
    // The comma expression sets the user to ani and then returns true.
    w.loginStep = [](QString& user) { return user = "ani", true; };
    ASSERT_TRUE(w.SecurityLogin());
    w.DatabaseOptionsEnabled(true);
    // The company's own windows (the modules' entries follow the same switch: LedgerAccessTest).
    const char* companyCommands[] = {"mnuChangePassword", "mnuSecurity", "mnuYourCompany", "mnuBackup",
                                     "mnuBackupOptions"};
    for (const char* name : companyCommands) EXPECT_TRUE(w.action(name)->isEnabled()) << name;

    // The login after the logout is left: nobody is logged in.
    w.loginStep = [](QString& user) { return user.clear(), false; };
    w.action("mnuLogout")->trigger();
    for (const char* name : companyCommands) EXPECT_FALSE(w.action(name)->isEnabled()) << name;
    // Only these commands stay usable, so the user can still log in again, switch company or quit.
    for (const char* name : {"mnuLogout", "mnuOrganizeCompanies", "mnuNewCompany", "mnuExit"})
        EXPECT_TRUE(w.action(name)->isEnabled()) << name;

    // "Logout" logs in again, and everything comes back.
    w.loginStep = [](QString& user) { return user = "ani", true; };
    w.action("mnuLogout")->trigger();
    for (const char* name : companyCommands) EXPECT_TRUE(w.action(name)->isEnabled()) << name;
}

TEST_F(SecurityTest, LogoutAndPasswordComeBackWithACompanyThatHasUsers)
{
    TfrmBS1& w = mainWindow();
    w.loginStep = [](QString& user) { return user = "ani", true; };
    // The company file made here has no users. Ani is added before either company is opened.
    const QString withoutUsers = companyFile("Data", "Solo");
    addUser("ani", "rahasia", "Security=1");
    ASSERT_TRUE(w.openCompany("Solo", withoutUsers));
    EXPECT_FALSE(w.action("mnuLogout")->isEnabled());
    EXPECT_FALSE(w.action("mnuChangePassword")->isEnabled());
    ASSERT_TRUE(w.openCompany("Users", testing_support::companyLocation(path)));
    EXPECT_TRUE(w.action("mnuLogout")->isEnabled());
    EXPECT_TRUE(w.action("mnuChangePassword")->isEnabled());
}
