/*
 * Tests the main window TfrmBS1 end to end: which company file it opens at start-up, how it
 * refuses unusable files, the companies menu, the toolbar groups, opening module lists, exit
 * confirmation and settings, and machine-dependent defaults. Each test gets its own settings
 * folder through AppPaths and starts with the shared Session disconnected, and a ScriptedPrompter
 * member catches every message the window would show. company() builds company files with a
 * Company row of a given version. fileCases() lists ways to spoil a sound file, each with the
 * DbErrorKind the file check must report, and drives both the direct check and the start-up and
 * menu paths.
 */
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QThreadPool>
#include <QToolButton>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/BS1Form.h"
#include "core/CompanyFile.h"
#include "core/MainMenu.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/Prompter.h"
#include "platform/services/Shell.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ModuleList.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using db::DbErrorKind;
using testing_support::TempDir;

namespace {

// One way a company file is refused; detail is text the shown message must also contain, and an
// empty detail adds no check.
struct FileCase {
    const char* name;
    DbErrorKind kind;
    const char* detail;   // what the message names besides the reason
    // Spoils the company file at the path; may return a connection to hold during the attempt.
    std::function<std::unique_ptr<db::Database>(const std::string& path)> spoil;
};

// Most spoilers leave nothing open and return this.
std::unique_ptr<db::Database> none() { return nullptr; }

const std::vector<FileCase>& fileCases()
{
    // Built once on first call and shared by every test that walks the cases.
    static const std::vector<FileCase> cases = {
        {"no Users table", DbErrorKind::NotCompanyFile, "tabel 'Users' tidak ada",
         [](const std::string& path) {
             // The opened handle is a temporary, so the change is made and the connection closed
             // by the end of the statement, before any check runs.
             db::Database::open(path)->exec("DROP TABLE Users");
             return none();
         }},
        {"a missing column", DbErrorKind::NotCompanyFile, "kolom 'Users.Password' tidak ada",
         [](const std::string& path) {
             db::Database::open(path)->exec("ALTER TABLE Users DROP COLUMN Password");
             return none();
         }},
        {"read-only", DbErrorKind::ReadOnly, "",
         [](const std::string& path) {
             // Only read bits remain, so the owner can no longer write the file.
             QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::ReadGroup);
             return none();
         }},
        {"locked by another program", DbErrorKind::Locked, "",
         [](const std::string& path) {
             // The holder keeps its exclusive lock for as long as it lives; returning it keeps the
             // file locked through the start-up and menu attempts until the test's loop pass ends.
             auto holder = db::Database::open(path);
             holder->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE Company SET CompanyName = 'x'");
             return holder;
         }},
        {"damaged", DbErrorKind::Corrupt, "",
         [](const std::string& path) {
             // The schema's page, just after the file header.
             QFile f(QString::fromStdString(path));
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(100);
             f.write(QByteArray(1000, '\x5a'));
             return none();
         }},
        {"hard-linked", DbErrorKind::HardLinked, "",
         [](const std::string& path) {
             // A second name for the same file gives it two hard links.
             EXPECT_EQ(::link(path.c_str(), (path + ".second").c_str()), 0);
             return none();
         }},
        {"older version", DbErrorKind::OtherVersion, "",
         [](const std::string& path) {
             // The stored version no longer matches the one company() writes by default.
             db::Database::open(path)->exec("UPDATE Company SET ApplicationVersion = '2019.1'");
             return none();
         }},
    };
    return cases;
}

// Every test gets its own settings folder and a closed company.
class MainWindowTest : public ::testing::Test {
protected:
    // Disconnecting and clearing the remembered path keep one test's open company from reaching
    // the next.
    void SetUp() override
    {
        services::AppPaths::setBaseFolder(dir.path());
        core::Session::current().disconnect();
        core::Session::current().currentDatabasePath.clear();
    }
    void TearDown() override
    {
        core::Session::current().disconnect();
        services::AppPaths::setBaseFolder({});
    }
    services::IniFile ini() const { return services::IniFile(services::AppPaths::settingsFile()); }
    // Creates a local company file in the temp folder with one Company row; the default version is
    // the one start-up accepts, as the command-line test shows.
    std::string company(const char* name, const char* version = "2020.1")
    {
        const std::string path = dir.file(name);
        auto db = testing_support::newLocalCompanyFile(path);
        auto st = db->prepare("INSERT INTO Company (CompanyNo, CompanyName, ApplicationVersion) VALUES (1, :n, :v)");
        st.bind(":n", name).bind(":v", version).exec();
        return path;
    }
    static void closeQuietly(TfrmBS1& w) { w.close(); }
    QByteArray settingsBytes() const
    {
        QFile f(services::AppPaths::settingsFile());
        // A missing settings file reads as empty bytes, so before-and-after comparisons still work
        // when nothing was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void expectRefused(const FileCase& c, const std::string& path)
    {
        ASSERT_EQ(prompter.messages.size(), 1u);
        const QString expected = QString::fromUtf8(db::DbError::refusal(c.kind, path).what());
        const QString shown = prompter.lastText();
        // Only the first line of the expected refusal is compared, as a prefix, and the case
        // detail may appear anywhere in the text.
        EXPECT_TRUE(shown.startsWith(expected.section(QLatin1Char('\n'), 0, 0))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.detail))) << shown.toStdString();
        EXPECT_FALSE(core::Session::current().connected());
        // Clearing lets the same prompter serve the next attempt with a count of one.
        prompter.messages.clear();
    }

    TempDir dir;
    services::ScriptedPrompter prompter;
};

// A list window as the main menu sees it.
class FakeList : public QWidget, public ui::ModuleList {
public:
    // Counters let tests see how often the window ran the show step and reran the query.
    int showSteps = 0, reruns = 0;
    bool filter = false;
    // Starts as the unfiltered condition the window puts back on reopening, so a reset shows as a
    // return to this exact text.
    QString condition = QStringLiteral("WHERE  DeletedAt IS NULL");
    void FormShow() override { ++showSteps; }
    bool filterChecked() const override { return filter; }
    void setFilterChecked(bool c) override { filter = c; }
    void reopenWithCondition(const QString& line) override { condition = line; }
    void rerunQuery() override { ++reruns; }
};

}  // namespace

TEST_F(MainWindowTest, ACommandLinePathWinsOverTheStoredOne)
{
    const std::string stored = company("Stored.abs");
    const std::string given = company("Given.abs");
    ini().writeString("General", "Database", QString::fromStdString(stored));
    // A path given on the command line is opened instead of the stored one, and on close it
    // becomes the stored one.
    TfrmBS1 w({QString::fromStdString(given)});
    w.show();
    EXPECT_EQ(core::Session::current().database()->path(), given);
    EXPECT_EQ(core::Session::current().company().text("CompanyName"), "Given.abs");
    w.close();
    EXPECT_EQ(ini().readString("General", "Database"), QString::fromStdString(given));
}

TEST_F(MainWindowTest, WithNoPathTheWelcomeStepRunsAndCancellingEndsQuietly)
{
    ini().writeBool("General", "ViewConfirmExit", true);
    TfrmBS1 w;
    int welcomes = 0;
    // Returning false stands for the user cancelling the welcome step, which ends the window
    // without the exit question even though confirmation is on.
    w.welcomeStep = [&] { ++welcomes; return false; };
    w.show();
    EXPECT_EQ(welcomes, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompter.messages.empty());   // no exit question
    // Ending here writes no toolbar group setting.
    EXPECT_FALSE(ini().valueExists("General", "System"));
}

TEST_F(MainWindowTest, AnotherVersionIsRefusedDisconnectedAndNotRemembered)
{
    // An empty version is refused just like a different one.
    for (const char* version : {"2021.1", ""}) {
        SCOPED_TRACE(version);
        const std::string path = company("Old.abs", version);
        TfrmBS1 w({QString::fromStdString(path)});
        w.show();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.lastText(), "Database '" + QString::fromStdString(path) +
                                           "' dibuat oleh versi sebelumnya...\n\nSilahkan lihat panduan import data lama.");
        EXPECT_FALSE(core::Session::current().connected());
        // The refusal leaves the database options and the report button disabled, and the path is
        // never stored.
        EXPECT_FALSE(w.databaseOptionsEnabled());
        EXPECT_FALSE(w.button("btnReports")->isEnabled());
        w.close();
        EXPECT_FALSE(ini().valueExists("General", "Database"));
        prompter.messages.clear();
        // Removing the file lets the next pass create the same name afresh with its own version.
        QFile::remove(QString::fromStdString(path));
    }
}

TEST_F(MainWindowTest, AnEmptyCompanyTableStartsTheWizardAndNoUsersMeansNoLogin)
{
    const std::string path = dir.file("New.abs");
    // The file has the schema but no Company row, which sends the window to the new-company
    // wizard.
    testing_support::newLocalCompanyFile(path);
    TfrmBS1 w({QString::fromStdString(path)});
    int logins = 0, wizards = 0;
    // These hooks replace the real login and wizard, so the test only counts their calls.
    w.loginStep = [&](QString&) { ++logins; return true; };
    w.newCompanyStep = [&](const QString&) { ++wizards; };
    w.show();
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(wizards, 1);
    EXPECT_FALSE(w.action("mnuLogout")->isEnabled());
    EXPECT_FALSE(w.action("mnuChangePassword")->isEnabled());
    w.close();
}

TEST_F(MainWindowTest, CompanyEntriesShowFiveNamesAndOthers)
{
    // Names sort without regard to case: five entries all show, while seven show the first five
    // and then an Others entry.
    struct Case { int registered; QStringList expected; };
    const Case cases[] = {
        {5, {"Alfa", "charlie", "Delta", "Echo", "Golf"}},
        {7, {"Alfa", "Bravo", "charlie", "Delta", "Echo", "&Lainnya..."}},
    };
    const QStringList names = {"Echo", "charlie", "Alfa", "Golf", "Delta", "Bravo", "Foxtrot"};
    for (const auto& c : cases) {
        services::IniFile settings = ini();
        // Clears entries left by the previous case, since both cases share one settings file.
        for (const QString& k : settings.readSection("Companies")) settings.deleteKey("Companies", k);
        for (int i = 0; i < c.registered; ++i) settings.writeString("Companies", names[i], "/nowhere/" + names[i]);
        TfrmBS1 w;
        // Removed after the window is built and before the menu is loaded, so a Sample Data entry
        // does not count toward the five.
        settings.deleteKey("Companies", "Sample Data");
        w.LoadCompaniesToMenu();
        w.LoadCompaniesToMenu();   // rebuilding never duplicates
        QStringList captions;
        for (QAction* a : w.companyMenuItems()) captions << a->text();
        EXPECT_EQ(captions, c.expected);
        int inMenu = 0;
        // Every listed company item must really sit in the Companies menu.
        for (QAction* a : w.companiesMenu()->actions()) inMenu += w.companyMenuItems().contains(a);
        EXPECT_EQ(inMenu, c.expected.size());
    }
}

TEST_F(MainWindowTest, ToolbarGroupsShowTheirButtonsAndLayOutTheStrip)
{
    TfrmBS1 w;
    auto visibleButtons = [&] {
        QStringList names;
        for (QToolButton* b : w.findChildren<QToolButton*>())
            if (!b->isHidden() && b->objectName().startsWith("btn")) names << b->objectName();
        names.sort();
        return names;
    };
    EXPECT_EQ(w.systemBox()->count(), 8);   // every group of the table
    // Without a stored group the window starts on Buku Besar, showing that group's buttons plus
    // Reports.
    EXPECT_EQ(w.systemBox()->currentText(), "Buku Besar");
    EXPECT_EQ(visibleButtons(), QStringList({"btnAccounts", "btnBudget", "btnJVs", "btnReports"}));

    w.systemBox()->setCurrentText("Penjualan");
    w.ShowToolbarGroup();
    EXPECT_EQ(visibleButtons(), QStringList({"btnCustomers", "btnItems", "btnReports", "btnShipments"}));

    // Every group's buttons stand side by side in the group's order, each with room for its
    // caption, "Laporan" last; the window ends 4 pixels after it.
    for (const auto& g : core::toolbarGroups()) {
        SCOPED_TRACE(g.group);
        w.systemBox()->setCurrentText(QString::fromUtf8(g.group));
        w.ShowToolbarGroup();
        // The strip begins 4 pixels right of the group box.
        int left = w.systemBox()->x() + w.systemBox()->width() + 4;
        std::vector<const char*> order(g.buttons.begin(), g.buttons.end());
        order.push_back("btnReports");
        for (const char* name : order) {
            QToolButton* b = w.button(name);
            EXPECT_EQ(b->x(), left) << name;
            // Each button is at least as wide as its size hint, so no caption is cut off.
            EXPECT_GE(b->width(), b->sizeHint().width()) << name;
            left = b->x() + b->width();
        }
        EXPECT_EQ(w.width(), left + 4);
    }

    w.action("mnuToolbarText")->trigger();   // icon mode
    // In icon mode the captions move into tool tips and the ToolbarText setting is saved as false.
    EXPECT_EQ(w.width(), 231);
    EXPECT_EQ(w.button("btnJVs")->text(), "");
    EXPECT_EQ(w.button("btnJVs")->toolTip(), "Jurnal");
    EXPECT_FALSE(ini().readBool("General", "ToolbarText", true));
}

TEST_F(MainWindowTest, TheStoredGroupIsMatchedWithoutCase)
{
    ini().writeString("General", "System", "penjualan");
    {
        TfrmBS1 w;
        // The stored group is matched regardless of case and shown in its listed spelling, hiding
        // buttons of other groups.
        EXPECT_EQ(w.systemBox()->currentText(), "Penjualan");
        EXPECT_TRUE(w.button("btnPayments")->isHidden());
    }
    // A group no longer offered falls back to the ledger's instead of showing every button.
    ini().writeString("General", "System", "Gudang");
    TfrmBS1 w;
    EXPECT_EQ(w.systemBox()->currentText(), "Buku Besar");
    EXPECT_TRUE(w.button("btnCustomers")->isHidden());
}

TEST_F(MainWindowTest, ReopeningAListResetsItsFilterAndRunsTheShowStep)
{
    // The factory always hands back this one FakeList, so every click reaches the same window and
    // the test can read its state.
    auto* list = new FakeList;
    ui::WindowRegistry::instance().registerFactory("frmJVs", [&] { return list; });
    const std::string path = company("Co.abs");
    TfrmBS1 w({QString::fromStdString(path)});
    w.show();
    // Only entries whose module window exists can be chosen.
    EXPECT_TRUE(w.action("mnuJVs")->isEnabled());
    EXPECT_TRUE(w.button("btnJVs")->isEnabled());
    EXPECT_FALSE(w.action("mnuCustomers")->isEnabled());
    EXPECT_FALSE(w.button("btnCustomers")->isEnabled());
    EXPECT_FALSE(w.action("mnuYourCompany")->isEnabled());   // the company windows are not plugged in here
    EXPECT_TRUE(w.action("mnuAbout")->isEnabled());
    // runHandler reports whether a handler ran; the first click opens the list and runs its show
    // step.
    ASSERT_TRUE(w.runHandler("mnuJVsClick"));
    EXPECT_TRUE(list->isVisible());
    list->filter = true;
    list->condition = "WHERE JVNumber = 5 AND (DeletedAt IS NULL)";
    // Reopening with a filter on clears the filter and puts back the unfiltered condition without
    // running the show step again.
    ASSERT_TRUE(w.runHandler("mnuJVsClick"));
    EXPECT_FALSE(list->filter);
    EXPECT_EQ(list->condition, "WHERE  DeletedAt IS NULL");
    EXPECT_EQ(list->showSteps, 1);
    // By the third open, the list's query has been rerun exactly once.
    ASSERT_TRUE(w.runHandler("mnuJVsClick"));
    EXPECT_EQ(list->reruns, 1);
    EXPECT_FALSE(w.runHandler("mnuCustomersClick"));   // no module window registered
    w.close();
    // Releasing the company windows and clearing the factory keep the FakeList out of later tests.
    ui::WindowRegistry::instance().releaseCompanyWindows();
    ui::WindowRegistry::instance().registerFactory("frmJVs", nullptr);
}

TEST_F(MainWindowTest, ClosingAsksWhenConfirmationIsOnAndWritesTheSettings)
{
    const std::string path = company("Co.abs");
    ini().writeBool("General", "ViewConfirmExit", true);
    TfrmBS1 w({QString::fromStdString(path)});
    w.show();
    w.systemBox()->setCurrentText("Piutang");
    // setCurrentText does not emit activated, so the signal is sent by hand, as a user's choice
    // would send it.
    emit w.systemBox()->activated(1);
    prompter.answers = {services::mrNo};
    // Answering No keeps the window open and writes nothing; Yes closes it and stores both the
    // chosen group and the database path.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompter.lastText(), "Keluar dari Applikasi?");
    EXPECT_FALSE(ini().valueExists("General", "System"));
    prompter.answers = {services::mrYes};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ini().readString("General", "System"), "Piutang");
    EXPECT_EQ(ini().readString("General", "Database"), QString::fromStdString(path));
}

TEST_F(MainWindowTest, TwoDigitYearsPrinterPaperAndHelpFollowTheMachine)
{
    // A fixed clock ties the two-digit-year window to a known current year.
    db::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    db::Clock::setInstance(&clock);
    services::RecordingPrinterService printers;
    services::RecordingShell shell;
    {
        TfrmBS1 w;
        // Typed dates everywhere read two-digit years through the century window.
        EXPECT_EQ(ui::parseTypedDate("5/1/20"), QDate(2020, 1, 5));
        EXPECT_EQ(ui::parseTypedDate("5/1/51"), QDate(1951, 1, 5));
        EXPECT_THROW(ui::parseTypedDate("31/02/20"), ui::InputError);
        // The recording printer service's first state gives A4 reports and a defined printer,
        // while Letter paper and no printer below give neither.
        EXPECT_TRUE(w.QuickReportA4);
        EXPECT_TRUE(TfrmBS1::PrinterDefined());

        w.action("mnuHelpTopics")->trigger();
        EXPECT_TRUE(shell.opened.isEmpty());   // no manual beside the program
        EXPECT_TRUE(prompter.lastText().startsWith("Berkas panduan tidak ditemukan")) << prompter.lastText().toStdString();
        QFile manual(services::AppPaths::helpFile());
        // An empty file at the help path is enough for the shell to be asked to open it.
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
        manual.close();
        w.action("mnuHelpTopics")->trigger();
        EXPECT_EQ(shell.opened, QStringList{services::AppPaths::helpFile()});
    }
    printers.pageSize = QPageSize(QPageSize::Letter);
    printers.printerPresent = false;
    {
        TfrmBS1 w;
        EXPECT_FALSE(w.QuickReportA4);
        EXPECT_FALSE(TfrmBS1::PrinterDefined());
    }
    // Resets the global clock; the recording services are locals and end with the test.
    db::Clock::setInstance(nullptr);
}

// Company files the program refuses: each reason has its own kind and message, at start-up
// as from the company menu, and the program runs on without remembering the refused file.
TEST_F(MainWindowTest, EachRefusedFileHasItsKindAndLeavesTheProgramRunning)
{
    // A sound file is made first so the menu path has a working company to open before the refused
    // one.
    const std::string sound = company("Sound.abs");
    int n = 0;
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Spoilt%1").arg(++n);
        const std::string path = company(QString(name + ".abs").toUtf8().constData());
        // Each case spoils its own new file; a returned holder keeps that file locked until this
        // pass ends.
        const auto holder = c.spoil(path);

        // The kind, as every caller meets it.
        try {
            auto db = db::Database::open(path);
            core::checkCompanyFile(*db);
            ADD_FAILURE() << "opened";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }

        // Start-up with the file named on the command line (the stored one is sound): a
        // message, the program runs on, nothing written.
        QFile::remove(services::AppPaths::settingsFile());
        {
            // A fresh settings file names the sound file as the stored database and the spoilt one
            // as a company entry, so the menu can offer it later.
            services::IniFile ini(services::AppPaths::settingsFile());
            ini.writeString("General", "Database", QString::fromStdString(sound));
            ini.writeString("Companies", name, QString::fromStdString(path));
        }
        TfrmBS1 w({QString::fromStdString(path)});
        // Settings are read after construction and before show, so the comparison sees only what
        // start-up writes.
        const QByteArray before = settingsBytes();
        w.show();
        expectRefused(c, path);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.button("btnReports")->isEnabled());
        EXPECT_EQ(settingsBytes(), before);

        // From the company menu, after a sound file was open: refused the same way.
        ASSERT_TRUE(w.openCompany("Sound", QString::fromStdString(sound)));
        QAction* entry = nullptr;
        for (QAction* a : w.companyMenuItems())
            if (a->data().toString() == name) entry = a;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        expectRefused(c, path);
        EXPECT_TRUE(w.isVisible());

        w.close();
        // After close the stored database is still the sound file, never the refused one.
        EXPECT_EQ(services::IniFile(services::AppPaths::settingsFile()).readString("General", "Database"),
                  QString::fromStdString(sound));
    }
}

// A file whose log was left beside it is checked in the background; damage found there is
// reported, a sound file says nothing.
TEST_F(MainWindowTest, AfterAnUncleanEndTheFileIsCheckedInTheBackground)
{
    // The sound pass expects silence and the damaged pass exactly one message.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        const std::string path = dir.file(damaged ? "Damaged.abs" : "Sound.abs");
        {
            auto db = testing_support::newLocalCompanyFile(path);
            db->exec("INSERT INTO Company (CompanyNo, CompanyName, ApplicationVersion) VALUES (1, 'Maju', '2020.1')");
            db->exec("PRAGMA journal_mode=DELETE");
            db::Transaction tx(*db);
            auto ins = db->prepare("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (:id, :n, :name, 1)");
            // 3000 accounts with 40-character names fill many pages, so damage near the end of the
            // file lands in account data.
            for (int i = 1; i <= 3000; ++i)
                ins.bind(":id", i).bind(":n", QString::number(100000 + i)).bind(":name", QStringLiteral("Akun %1").arg(i, 40, 10, QLatin1Char('0'))).exec();
            tx.commit();
        }
        if (damaged) {
            // The last pages hold the accounts just written, far from the schema.
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Overwrites six 4096-byte blocks starting eight blocks before the end, leaving the
            // last two blocks as they were.
            f.seek(f.size() - 4096 * 8);
            f.write(QByteArray(4096 * 6, '\x5a'));
        }
        // Another program has it open and has written: its log is there.
        auto other = db::Database::open(path);
        // The handle stays open while the window starts, so the window opens the file beside
        // another live connection.
        other->exec("UPDATE Company SET CompanyName = 'Maju Jaya'");

        TfrmBS1 w({QString::fromStdString(path)});
        w.show();
        ASSERT_TRUE(core::Session::current().connected());
        // Waits for the background check, then processes events so any message it posts is shown
        // before the count is read.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (damaged) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(prompter.lastText().startsWith("Database '" + QString::fromStdString(path) + "' rusak"));
        } else {
            EXPECT_TRUE(prompter.messages.empty());
        }
        prompter.messages.clear();
        w.close();
    }
}

TEST(CompanyRecord, BusinessPhoneJoinsTheSetPhones)
{
    TempDir dir;
    auto db = testing_support::newLocalCompanyFile(dir.file("p.abs"));
    db->exec("INSERT INTO Company (CompanyNo, Phone, Phone2, Phone4, Phone5) VALUES (1, '1', '3', '5', '9')");
    core::CompanyRecord c;
    c.load(*db);
    // Phone5 is left out of the joined text, and with Phone empty the result starts with a comma.
    EXPECT_EQ(c.BussinessPhone(), "1,3,5");
    db->exec("UPDATE Company SET Phone = NULL, Phone1 = '2', Phone2 = NULL, Phone4 = NULL");
    c.load(*db);
    EXPECT_EQ(c.BussinessPhone(), ",2");
}
