/*
 * Tests the core message-box helpers, the Enter-as-Tab keyboard helper and the application log
 * writer. Each message case runs under a ScriptedPrompter, which records the MessageRequest each
 * helper builds and, where answers are queued, returns them as the pressed result. The tests then
 * compare the request's kind, title, text, buttons, default result and close result. LoginLike
 * builds a small real dialog so focus moves can be checked with QtTest key events. The log test
 * points AppPaths and the clock at a temporary folder and a fixed time, and puts both global
 * settings back at its end.
 */
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <gtest/gtest.h>

#include "core/FelqUtils.h"
#include "platform/services/AppPaths.h"
#include "platform/db/Clock.h"
#include "platform/services/ErrorLog.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace services;

namespace {

using Buttons = std::vector<std::pair<int, QString>>;

// Flattens a request's buttons into (result, caption) pairs in their given order, so a whole
// button row compares with one EXPECT_EQ and a change of order shows as a failure.
Buttons buttonsOf(const MessageRequest& r)
{
    Buttons b;
    for (const MessageButton& m : r.buttons) b.emplace_back(m.result, m.caption);
    return b;
}

}  // namespace

TEST(FelqUtilsTest, TheBoxesShowTheirTitlesKindsAndCaptions)
{
    // One row per helper call: show makes the call, and the other fields are what the recorded
    // request must hold. The expected titles show that the bool passed to each helper picks
    // Indonesian captions when true and English ones when false.
    struct Case {
        const char* name;
        std::function<void()> show;
        MsgKind kind;
        QString title, text;
        Buttons buttons;
    };
    // Shared one-button rows: the informational helpers offer only a Yes result, captioned in the
    // chosen language.
    const Buttons ya = {{mrYes, "&Ya"}}, yes = {{mrYes, "&Yes"}};
    const Case cases[] = {
        {"ConfirmDlg id", [] { core::ConfirmDlg("Lanjut?", true); }, MsgKind::Confirmation, "Konfirmasi", "Lanjut?",
         {{mrYes, "&Ya"}, {mrNo, "&Tidak"}}},
        {"ConfirmDlg en", [] { core::ConfirmDlg("Go on?", false); }, MsgKind::Confirmation, "Confirmation", "Go on?",
         {{mrYes, "&Yes"}, {mrNo, "&No"}}},
        {"InfoDlg", [] { core::InfoDlg("i", true); }, MsgKind::Information, "Informasi", "i", ya},
        {"ErrorDlg", [] { core::ErrorDlg("e", false); }, MsgKind::Error, "Error", "e", yes},
        {"WarningDlg", [] { core::WarningDlg("w", true); }, MsgKind::Warning, "Perhatian", "w", ya},
        {"ShowUnknownUser id", [] { core::ShowUnknownUser(true); }, MsgKind::Error, "Kesalahan",
         "User tidak dikenal - Akses ditolak.", ya},
        {"ShowUnknownUser en", [] { core::ShowUnknownUser(false); }, MsgKind::Error, "Error",
         "Unrecognized user - Access denied.", yes},
        {"ShowUpdateFailed", [] { core::ShowUpdateFailed(true); }, MsgKind::Error, "Kesalahan",
         "Proses penggantian data gagal.", ya},
        {"ShowUpdateSucceeded id", [] { core::ShowUpdateSucceeded(true); }, MsgKind::Information, "Informasi",
         "Proses penggantian data sukses.", ya},
        {"ShowUpdateSucceeded en", [] { core::ShowUpdateSucceeded(false); }, MsgKind::Information, "Information",
         "Update data process success.", yes},
    };
    for (const Case& c : cases) {
        // A fresh prompter per case keeps messages to this call's request alone; the size is
        // asserted first because front() on an empty list would be undefined.
        ScriptedPrompter prompter;
        c.show();
        ASSERT_EQ(prompter.messages.size(), 1u) << c.name;
        const MessageRequest& r = prompter.messages.front();
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.title, c.title) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(buttonsOf(r), c.buttons) << c.name;
        // Every box in the table defaults to Yes and reports Cancel when it is closed without a
        // button, whatever its button set.
        EXPECT_EQ(r.defaultResult, mrYes) << c.name;
        EXPECT_EQ(r.closeResult, mrCancel) << c.name;
    }
}

TEST(FelqUtilsTest, ConfirmationIsTrueOnlyForYes)
{
    // Cancel stands for closing the box; only the Yes result turns into true.
    for (const auto& [answer, expected] : {std::pair{int(mrYes), true}, {int(mrNo), false}, {int(mrCancel), false}}) {
        ScriptedPrompter prompter;
        prompter.answers = {answer};
        EXPECT_EQ(core::ConfirmDlg("Mulai stock opname?", false), expected) << answer;
    }
}

TEST(FelqUtilsTest, MessageDlgExShowsTheGivenButtonsAndReturnsThePressedOne)
{
    // Captions for the four possible buttons; an empty caption leaves that button out of the row.
    struct Case {
        QString yes, no, cancel, retry;
        Buttons buttons;
        int defaultResult;
    };
    // The default is Yes in the first row and Retry in the second, where Yes is missing; in the
    // third, with only No and Cancel shown, there is no default (mrNone).
    const Case cases[] = {
        {"Ya", "Tidak", "Batal", "Ulang", {{mrYes, "Ya"}, {mrNo, "Tidak"}, {mrCancel, "Batal"}, {mrRetry, "Ulang"}}, mrYes},
        {"", "Tidak", "", "Ulang", {{mrNo, "Tidak"}, {mrRetry, "Ulang"}}, mrRetry},
        {"", "Tidak", "Batal", "", {{mrNo, "Tidak"}, {mrCancel, "Batal"}}, mrNone},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        // The prompter answers Retry in every case, so the return value shows that MessageDlgEx
        // hands back the pressed result unchanged.
        prompter.answers = {mrRetry};
        EXPECT_EQ(core::MessageDlgEx("Pesan", "Judul", MsgKind::Warning, c.yes, c.no, c.cancel, c.retry), mrRetry);
        const MessageRequest& r = prompter.messages.at(0);
        EXPECT_EQ(buttonsOf(r), c.buttons);
        EXPECT_EQ(r.defaultResult, c.defaultResult);
        EXPECT_EQ(r.title, "Judul");
        EXPECT_EQ(r.kind, MsgKind::Warning);
    }
}

namespace {

// A login-like dialog: two boxes and a default button.
struct LoginLike {
    // The edits and the button are children of dialog and are deleted with it; members are built
    // in declaration order, so dialog exists before they are parented to it.
    QDialog dialog;
    QLineEdit* user = new QLineEdit(&dialog);
    QLineEdit* password = new QLineEdit(&dialog);
    QPushButton* login = new QPushButton("&Login", &dialog);
    // Counts clicks on the default button, which is how the tests see an Enter that reached it.
    int accepted = 0;

    LoginLike()
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(user);
        layout->addWidget(password);
        layout->addWidget(login);
        // As the default button, login is pressed by any Enter that no filter takes first, which
        // the installed test relies on.
        login->setDefault(true);
        QObject::connect(login, &QPushButton::clicked, &dialog, [this] { ++accepted; });
        dialog.show();
        // Focus moves only take effect in an active window, so the constructor waits for
        // activation before giving the user box focus.
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        user->setFocus();
    }
};

}  // namespace

TEST(FelqUtilsTest, EnterAsTabMovesToTheNextControlOnEnterOnly)
{
    LoginLike d;
    // EnterAsTab takes a key code and the widget whose focus chain it moves: a letter leaves focus
    // where it is, while Return and the plain code 13 each move to the next control.
    core::EnterAsTab(Qt::Key_A, &d.dialog);
    EXPECT_EQ(d.dialog.focusWidget(), d.user);
    core::EnterAsTab(Qt::Key_Return, &d.dialog);
    EXPECT_EQ(d.dialog.focusWidget(), d.password);
    core::EnterAsTab(13, &d.dialog);
    EXPECT_EQ(d.dialog.focusWidget(), d.login);
}

TEST(FelqUtilsTest, InstalledEnterAsTabTakesTheEnterFromTheBoxes)
{
    // Runs once with the filter on the user box alone and once on the whole dialog, to show which
    // boxes each install covers.
    for (const bool wholeDialog : {false, true}) {
        LoginLike d;
        core::InstallEnterAsTab(wholeDialog ? static_cast<QWidget*>(&d.dialog) : d.user);
        // The typed text still reaches the box, so the filter takes only Enter.
        QTest::keyClicks(d.user, "budi");
        QTest::keyClick(d.user, Qt::Key_Return);
        EXPECT_EQ(d.user->text(), "budi");
        EXPECT_EQ(d.dialog.focusWidget(), d.password);
        EXPECT_EQ(d.accepted, 0) << "Enter in the box pressed the default button";
        if (wholeDialog) {
            // Keypad Enter counts as well, and the dialog-wide install covers the password box
            // too.
            QTest::keyClick(d.password, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(d.dialog.focusWidget(), d.login);
        } else {
            QTest::keyClick(d.password, Qt::Key_Return);   // not installed there: the default button
            EXPECT_EQ(d.accepted, 1);
        }
    }
}

TEST(FelqUtilsTest, WriteAppLogMakesTheLogFolderBesideTheProgram)
{
    // The Log folder is made under the base folder, so a temporary directory keeps the test's
    // files apart.
    testing_support::TempDir dir;
    AppPaths::setBaseFolder(dir.path());
    // The fixed clock sets both the file name stamp and the line's time: the name carries day,
    // month, hour and minute, and the line a full day/month/year time ended by CR LF.
    db::FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(18, 39, 0)));
    db::Clock::setInstance(&clock);

    core::WriteAppLog("AppExceptions", "[X]abc");
    QFile log(dir.path() + "/Log/AppExceptions_11121839.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "11/12/2026 18:39:00 - [X]abc\r\n");

    // A Log that cannot be a folder: the entry is lost and the caller hears of it.
    testing_support::TempDir blocked;
    // A plain file named Log takes the place where the folder must go, so the folder cannot be
    // made.
    QFile(blocked.path() + "/Log").open(QIODevice::WriteOnly);
    AppPaths::setBaseFolder(blocked.path());
    // Replaces ErrorLog's sleeping with a no-op, so any waiting it does on failure costs no time.
    ErrorLog::setSleeper([](int) {});
    EXPECT_THROW(core::WriteAppLog("AppExceptions", "x"), LogError);

    // Puts the global sleeper, clock and paths back so later tests see their usual values.
    ErrorLog::setSleeper({});
    db::Clock::setInstance(nullptr);
    AppPaths::setBaseFolder({});
}
