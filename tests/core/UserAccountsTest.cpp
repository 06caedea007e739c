/*
 * Tests user accounts against a company database prepared by UsersFixture. Covered are stored
 * passwords as salted Argon2id strings, LoginUser, VerifyPassword, ChangePassword and
 * ResetPassword, growing waits after refused logins, and logging of engine errors. The dialog
 * tests drive TFLogin and TFUbahPassword directly or, when the main window opens them modally,
 * through ModalScript, which queues handlers that run in turn on dialogs with the given object
 * name. The prompter records each message, waits collects the delays after refusals, and logText
 * returns the error log, so each test checks both what a user sees and what was stored.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <argon2.h>
#include <gtest/gtest.h>

#include "ModalScript.h"
#include "UsersFixture.h"
#include "core/LoginForm.h"
#include "core/UbahPasswordForm.h"

using core::PasswordHash::make;
using core::PasswordHash::matches;
using core::UserAccounts;
using testing_support::ModalScript;

namespace {

class UserAccountsTest : public testing_support::UsersFixture {};

// The login dialog in front: the user and password typed, then Enter.
ModalScript& login(ModalScript& script, const QString& user, const QString& password)
{
    // Queues a handler for the next dialog named FLogin and returns the script, so nested calls
    // queue from the innermost out and the innermost runs on the first dialog.
    return script.then<TFLogin>(QStringLiteral("FLogin"), [user, password](TFLogin& d) {
        QTest::keyClicks(d.edtUser, user);
        QTest::keyClicks(d.edtPassword, password);
        // Enter in the password box submits the dialog.
        QTest::keyClick(d.edtPassword, Qt::Key_Return);
    });
}

}  // namespace

TEST_F(UserAccountsTest, StoredPasswordsAreSaltedArgon2idHashes)
{
    addUser("ani", "rahasia");
    addUser("budi", "rahasia");
    const QString a = value("ani", "Password").toString(), b = value("budi", "Password").toString();
    // The encoded form is $-separated: algorithm id, version 19, cost parameters, salt, hash.
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$")) << a.toStdString();
    EXPECT_FALSE(a.contains("rahasia"));
    // The same password hashes differently for each user because each gets its own salt.
    EXPECT_NE(a, b);   // the same password, another salt
    EXPECT_LE(a.size(), 150);
    const QStringList parts = a.split('$');   // "", "argon2id", "v=19", params, salt, hash
    ASSERT_EQ(parts.size(), 6);
    // The salt field is Base64 without padding and must decode to at least 16 bytes.
    EXPECT_GE(QByteArray::fromBase64(parts[4].toLatin1(), QByteArray::OmitTrailingEquals).size(), 16);

    struct Case { QString stored, typed; bool match; };
    // Matching is exact, so case, a trailing blank and accents all count; an empty stored value, a
    // bare hex digest and a malformed argon2id string never match, not even an empty password.
    const Case cases[] = {
        {a, "rahasia", true},
        {a, "Rahasia", false},
        {a, "rahasia ", false},
        {make("kata sandi"), "kata sandi", true},
        // Non-ASCII characters count: these two never share a hash.
        {make("sandé"), "sandè", false},
        {make("sandé"), "sandé", true},
        {QString(), "", false},                                    // no password set
        {"e10adc3949ba59abbe56e057f20f883e", "123456", false},      // an old plain digest
        {"$argon2id$garbage", "x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(matches(c.stored, c.typed), c.match) << c.typed.toStdString();
}

TEST_F(UserAccountsTest, LoginChecksNameAndPasswordAndSetsTheCurrentUser)
{
    addUser("ani", "rahasia");
    // Quotes and a comment marker in name and password must be stored and matched as plain text.
    addUser("O'Brien \"d.\"", "pa'ss\" --");
    // A user with no password can never log in, whether or not one is typed.
    addUser("tanpa", QString());   // saved without a password
    struct Case { QString user, password; bool ok; };
    // The quote-laden names belong to no user, so they may only ever be compared as text; a match
    // would show a name had changed the SQL.
    const Case cases[] = {
        {"ani", "rahasia", true},
        {"ani", "salah", false},
        {"siti", "rahasia", false},
        {"O'Brien \"d.\"", "pa'ss\" --", true},
        {"x' OR '1'='1", "' OR '1'='1", false},
        {"ani' --", "apa saja", false},
        {"tanpa", "", false},
        {"tanpa", "apa saja", false},
    };
    for (const Case& c : cases) {
        // Each case starts after a successful login as ani, so a refusal is seen to keep that
        // user.
        UserAccounts(db()).LoginUser("ani", "rahasia");
        EXPECT_EQ(UserAccounts(db()).LoginUser(c.user, c.password), c.ok) << c.user.toStdString();
        // A refused login keeps the user of the last successful one.
        EXPECT_EQ(UserAccounts::currentUserName(), c.ok ? c.user : QString("ani")) << c.user.toStdString();
    }
    // A refusal is not an error: nothing is logged.
    EXPECT_EQ(logText(), QString());
}

TEST_F(UserAccountsTest, AnUnknownNameIsCheckedAsHardAsAWrongPassword)
{
    // The stand-in an unknown name is checked against is a real hash of the program's cost:
    // argon2 does the whole work for it and reports a mismatch, not a malformed value.
    const QString stand = core::PasswordHash::standIn();
    const QByteArray enc = stand.toLatin1();
    EXPECT_EQ(argon2id_verify(enc.constData(), "x", 1), ARGON2_VERIFY_MISMATCH);
    // This fails if make's cost changes without standIn following, keeping checks for unknown and
    // known names equally slow.
    EXPECT_EQ(stand.section('$', 1, 3), make("x").section('$', 1, 3));   // id, version, cost
    // The empty password does not match either.
    EXPECT_FALSE(matches(stand, ""));
}

TEST_F(UserAccountsTest, RefusedLoginsWaitLongerEachTimeUntilOneSucceeds)
{
    addUser("ani", "rahasia");
    ASSERT_TRUE(UserAccounts(db()).LoginUser("ani", "rahasia"));
    // A successful login asks for no wait.
    EXPECT_TRUE(waits.empty());
    // Unknown names and wrong passwords count alike.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(UserAccounts(db()).LoginUser(i % 2 ? "siti" : "ani", "salah"));
    // The wait starts at 1 s, doubles with each refusal and is capped at 30 s: after 16000 comes
    // 30000 instead of 32000.
    EXPECT_EQ(waits, std::vector<int>({1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    waits.clear();
    // A success resets the count, so the next refusal waits 1 s again.
    EXPECT_TRUE(UserAccounts(db()).LoginUser("ani", "rahasia"));
    EXPECT_TRUE(waits.empty());
    EXPECT_FALSE(UserAccounts(db()).LoginUser("ani", "salah"));
    EXPECT_EQ(waits, std::vector<int>({1000}));
}

TEST_F(UserAccountsTest, ThreeUsersOnTwoConnectionsSeeEachOthersPasswords)
{
    // A second connection to the same company file; users added on either are seen by both.
    auto other = testing_support::openCompanyFile(path.toStdString());
    addUser("ani", "satu");
    addUser(*other, "budi", "dua");
    addUser(*other, "citra", "tiga");

    EXPECT_TRUE(UserAccounts(db()).LoginUser("ani", "satu"));
    EXPECT_TRUE(UserAccounts(*other).LoginUser("budi", "dua"));
    EXPECT_TRUE(UserAccounts(db()).LoginUser("citra", "tiga"));
    EXPECT_FALSE(UserAccounts(*other).LoginUser("ani", "dua"));

    // Citra changes her password on the second connection; the first one sees it at once.
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    // The change on the other connection stamps UpdatedAt from the fixture's clock, read back
    // below as text.
    EXPECT_TRUE(UserAccounts(*other).ChangePassword("citra", "empat"));
    EXPECT_FALSE(UserAccounts(db()).LoginUser("citra", "tiga"));
    EXPECT_TRUE(UserAccounts(db()).LoginUser("citra", "empat"));
    EXPECT_TRUE(UserAccounts(db()).VerifyPassword("citra", "empat"));
    // VerifyPassword checks the named user only: Citra's password does not verify for Budi.
    EXPECT_FALSE(UserAccounts(db()).VerifyPassword("budi", "empat"));
    auto st = db().prepare("SELECT UpdatedAt FROM Users WHERE UserName = 'citra'");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "2024-03-05 09:30:00");
    // A change for an unknown name changes no row and returns false.
    EXPECT_FALSE(UserAccounts(*other).ChangePassword("siti", "x"));   // no such user: no row changed
}

TEST_F(UserAccountsTest, EngineErrorsAreLoggedUnderTheirTagsWithoutThePassword)
{
    addUser("ani", "rahasia");
    // Without the table every call fails in the engine; the message differs between SQLite (no
    // such table) and PostgreSQL (relation does not exist), so both are accepted.
    db().exec("DROP TABLE Users");
    UserAccounts acc(db());
    EXPECT_FALSE(acc.LoginUser("ani", "Rahasia1"));
    EXPECT_FALSE(acc.VerifyPassword("ani", "Rahasia2"));
    EXPECT_FALSE(acc.ChangePassword("ani", "Rahasia3"));
    EXPECT_FALSE(acc.ResetPassword("ani", "Rahasia4"));
    const QString log = logText();
    // Log lines end with CRLF, one per failed call, in call order.
    const QStringList lines = log.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << log.toStdString();
    const char* tags[] = {"[TdmLookUps.LoginUser]", "[TdmLookUps.VerifyPassword]", "[TdmLookUps.ChangePassword]",
                          "[TdmLookUps.ResetPassword]"};
    for (int i = 0; i < 4; ++i) {
        // Each line carries the method's tag right after " - ", directly followed by the engine
        // message.
        EXPECT_TRUE((lines[i].contains(QLatin1String(" - ") + tags[i] + "no such table") ||
                     lines[i].contains(QLatin1String(" - ") + tags[i] + "relation \"users\" does not exist"))) << lines[i].toStdString();
        // The typed password never reaches the log.
        EXPECT_FALSE(lines[i].contains("Rahasia")) << lines[i].toStdString();
    }
    // Engine errors are logged, not shown to the user.
    EXPECT_TRUE(prompter.messages.empty());
}

// ---------------------------------------------------------------------------------------
// The login dialog

TEST_F(UserAccountsTest, LoginDialogRefusesBlankBoxesAndTakesAnyCharacters)
{
    TFLogin d;
    d.edtUser->setText("dibuang");
    d.show();
    EXPECT_EQ(d.edtUser->text(), "");   // the proposed name is never seen
    EXPECT_EQ(d.focusWidget(), d.edtUser);

    // An empty name stops the login with a warning, and focus stays on the name.
    d.btnLoginClick();
    EXPECT_EQ(prompter.lastText(), "   User harus diisi!   ");
    EXPECT_EQ(prompter.messages.back().title, "Perhatian");
    EXPECT_EQ(d.focusWidget(), d.edtUser);
    EXPECT_TRUE(d.isVisible());

    // Every name the user editor stores can be typed: blanks, quotes, punctuation.
    QTest::keyClicks(d.edtUser, "O'Brien d.-1");
    QTest::keyClick(d.edtUser, Qt::Key_Return);   // Enter moves on
    EXPECT_EQ(d.focusWidget(), d.edtPassword);
    EXPECT_EQ(d.edtUser->text(), "O'Brien d.-1");
    // A password of only blanks counts as empty.
    QTest::keyClicks(d.edtPassword, "   ");
    QTest::keyClick(d.edtPassword, Qt::Key_Return);
    EXPECT_EQ(prompter.lastText(), "   Password harus diisi!   ");
    EXPECT_EQ(d.focusWidget(), d.edtPassword);
    EXPECT_TRUE(d.isVisible());

    // Blanks around a non-blank password are accepted; only an all-blank one is refused.
    d.edtPassword->setText(" pa ss! ");
    QTest::keyClick(d.edtPassword, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.edtPassword->echoMode(), QLineEdit::Password);
    // Only the two warnings; the accepted login showed nothing.
    EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST_F(UserAccountsTest, KeluarAndAltF4EndTheProgramWithoutOk)
{
    int ends = 0;
    // endProgram is a replaceable static hook; a counter takes its place so the test process keeps
    // running, and the saved hook is put back at the end.
    auto saved = TFLogin::endProgram();
    TFLogin::endProgram() = [&] { ++ends; };
    for (const bool altF4 : {false, true}) {
        TFLogin d;
        d.show();
        // close() is what Alt+F4 does.
        if (altF4) d.close();
        else d.btnKeluar->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    // Each way called the hook once.
    EXPECT_EQ(ends, 2);
    TFLogin::endProgram() = saved;
}

TEST_F(UserAccountsTest, TheLoginStepLoopsOnAnUnknownUserUntilAPasswordMatches)
{
    // Banks=1 gives ani a right, so a failing rights check later shows it was withdrawn.
    addUser("ani", "rahasia", "Banks=1");   // a right a wrong password must not give
    addUser("O'Brien", "pa'ss");
    TfrmBS1& w = usersMain();

    // Wrong password, then an unknown user, then the right pair: two refusals, three dialogs.
    {
        ModalScript script;
        // Queued innermost first: ani with a wrong password, then the unknown siti, then O'Brien.
        login(login(login(script, "ani", "salah"), "siti", "rahasia"), "O'Brien", "pa'ss");
        EXPECT_TRUE(w.SecurityLogin());
        EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
        EXPECT_FALSE(script.stalled());
    }
    ASSERT_EQ(prompter.messages.size(), 2u);
    // Both refusals show the same text, so a wrong password cannot be told from an unknown name.
    for (const auto& m : prompter.messages) EXPECT_EQ(m.text, "User tidak dikenal - Akses ditolak.");
    EXPECT_TRUE(core::Session::current().boolSecurityOn);
    EXPECT_EQ(core::Session::current().strUserName, "O'Brien");
    EXPECT_EQ(UserAccounts::currentUserName(), "O'Brien");
    EXPECT_TRUE(w.action("mnuLogout")->isEnabled());

    // Logging out and leaving the dialog after a wrong password logs nobody in: Keluar ends
    // the program, Escape only the dialog; either way no right is left to anybody.
    int ends = 0;
    auto saved = TFLogin::endProgram();
    TFLogin::endProgram() = [&] { ++ends; };
    // Keluar calls endProgram, while Escape only closes the dialog, so ends is 1 after both runs.
    for (const bool keluar : {true, false}) {
        ModalScript script;
        login(script, "ani", "salah").then<TFLogin>("FLogin", [keluar](TFLogin& d) {
            if (keluar) d.btnKeluar->click();
            else QTest::keyClick(&d, Qt::Key_Escape);
        });
        // Logging out opens the login dialog modally, and the script answers it.
        w.action("mnuLogout")->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(core::Session::current().strUserName, "");
        // After either exit nobody is logged in, so the rights check, database options and reports
        // are all off.
        EXPECT_FALSE(w.SecurityCheck("Banks", ""));
        EXPECT_FALSE(w.databaseOptionsEnabled());
        EXPECT_FALSE(w.button("btnReports")->isEnabled());
    }
    EXPECT_EQ(ends, 1);
    TFLogin::endProgram() = saved;
}

// ---------------------------------------------------------------------------------------
// Changing one's own password

TEST_F(UserAccountsTest, ChangingAPasswordNeedsTheOldOneAndTheNewOneTwice)
{
    addUser("ani", "lama");
    // The dialog shows the logged-in user, so a login comes first.
    ASSERT_TRUE(UserAccounts(db()).LoginUser("ani", "lama"));
    TFUbahPassword d;
    d.show();
    EXPECT_EQ(d.lblUser->text(), "User Aktif: ani");
    for (QLineEdit* e : {d.edtOldPassword, d.edtNewPassword, d.edtRetypePassword})
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);

    struct Case { QString old, fresh, again, message; QLineEdit* focus; };
    // Checked in order: the old password given and right, the new one given and at least 8
    // characters, then retyped exactly, trailing blank included; the first rule that fails sets
    // the message and the focus.
    const Case cases[] = {
        {"  ", "sandibaru", "sandibaru", " Password lama harus diisi! ", d.edtOldPassword},
        {"salah", "sandibaru", "sandibaru", " Password lama anda tidak sesuai! ", d.edtOldPassword},
        {"lama", " ", "sandibaru", " Password baru harus diisi! ", d.edtNewPassword},
        {"lama", "baru123", "baru123", "Password minimal 8 karakter.", d.edtNewPassword},
        {"lama", "sandibaru", "", " Masukkan kembali password baru anda! ", d.edtRetypePassword},
        {"lama", "sandibaru", "sandibaru ", " Masukkan kembali password baru anda! ", d.edtRetypePassword},
    };
    const QVariant before = value("ani", "Password");
    for (const Case& c : cases) {
        d.edtOldPassword->setText(c.old);
        d.edtNewPassword->setText(c.fresh);
        d.edtRetypePassword->setText(c.again);
        d.btnSimpan->click();
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(d.focusWidget(), c.focus) << c.message.toStdString();
        EXPECT_TRUE(d.isVisible());
        // No refused case changes the stored hash.
        EXPECT_EQ(value("ani", "Password"), before);
    }

    // The stored four-character password still opened the dialog; the new one has eight.
    d.edtOldPassword->setText("lama");
    d.edtNewPassword->setText("baru1234");
    d.edtRetypePassword->setText("baru1234");
    d.btnSimpan->click();
    EXPECT_EQ(prompter.lastText(), "Proses penggantian data sukses.");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(UserAccounts(db()).LoginUser("ani", "lama"));
    EXPECT_TRUE(UserAccounts(db()).LoginUser("ani", "baru1234"));
}

TEST_F(UserAccountsTest, AChangedPasswordLogsTheUserOutAndAFailedOneSaysSo)
{
    addUser("ani", "lama");
    TfrmBS1& w = usersMain();
    {
        ModalScript script;
        login(script, "ani", "lama");
        ASSERT_TRUE(w.SecurityLogin());
    }
    // Change the password, then log in again with the new one.
    {
        ModalScript script;
        // The change dialog is answered first, then the login dialog the main window opens after a
        // successful change.
        script.then<TFUbahPassword>("FUbahPassword", [](TFUbahPassword& d) {
            d.edtOldPassword->setText("lama");
            d.edtNewPassword->setText("baru1234");
            d.edtRetypePassword->setText("baru1234");
            d.btnSimpan->click();
        });
        login(script, "ani", "baru1234");
        w.action("mnuChangePassword")->trigger();
        EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
    }
    EXPECT_TRUE(w.databaseOptionsEnabled());
    EXPECT_FALSE(w.button("btnReports")->isEnabled());   // no report window in the program yet

    // The user row disappeared meanwhile: the change fails and the dialog stays open.
    db().exec("DELETE FROM Users");
    // With the user row gone, the old-password check fails before any update is tried.
    TFUbahPassword d;
    d.show();
    d.edtOldPassword->setText("baru1234");
    d.btnSimpan->click();
    EXPECT_EQ(prompter.lastText(), " Password lama anda tidak sesuai! ");
    addUser("ani", "baru1234");
    // The trigger aborts every update of Users, so the change itself fails after the old password
    // checks out.
    testing_support::runScript(db(), "CREATE TRIGGER NoChange BEFORE UPDATE ON Users BEGIN SELECT RAISE(ABORT, 'ditolak'); END");
    d.edtNewPassword->setText("lagi1234");
    d.edtRetypePassword->setText("lagi1234");
    d.btnSimpan->click();
    EXPECT_EQ(prompter.lastText(), "Proses penggantian data gagal.");
    // A failed change keeps the dialog open and is logged under ChangePassword's tag.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(logText().contains("[TdmLookUps.ChangePassword]"));
}
