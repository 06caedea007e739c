#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "platform/services/AppPaths.h"
#include "platform/db/Clock.h"
#include "platform/services/IniFile.h"
#include "support/TestDoubles.h"
#include "platform/services/Prompter.h"
#include "platform/services/Shell.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ModuleList.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestSupport.h"

using testing_support::TempDir;

namespace {

// Every test gets its own settings folder and a closed company.
class MainWindowTest : public ::testing::Test {
protected:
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
    std::string company(const char* name, const char* version = "2020.1")
    {
        const std::string path = dir.file(name);
        auto db = testing_support::newCompanyFile(path);
        auto st = db->prepare("INSERT INTO Company (CompanyNo, CompanyName, ApplicationVersion) VALUES (1, :n, :v)");
        st.bind(":n", name).bind(":v", version).exec();
        return path;
    }
    static void closeQuietly(TfrmBS1& w) { w.close(); }

    TempDir dir;
    services::ScriptedPrompter prompter;
};

// A list window as the main menu sees it.
class FakeList : public QWidget, public ui::ModuleList {
public:
    int showSteps = 0, reruns = 0;
    bool filter = false;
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
    w.welcomeStep = [&] { ++welcomes; return false; };
    w.show();
    EXPECT_EQ(welcomes, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompter.messages.empty());   // no exit question
    EXPECT_FALSE(ini().valueExists("General", "System"));
}

TEST_F(MainWindowTest, AnotherVersionIsRefusedDisconnectedAndNotRemembered)
{
    for (const char* version : {"2021.1", ""}) {
        SCOPED_TRACE(version);
        const std::string path = company("Old.abs", version);
        TfrmBS1 w({QString::fromStdString(path)});
        w.show();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.lastText(), "Database '" + QString::fromStdString(path) +
                                           "' dibuat oleh versi sebelumnya...\n\nSilahkan lihat panduan import data lama.");
        EXPECT_FALSE(core::Session::current().connected());
        EXPECT_FALSE(w.button("btnReports")->isEnabled());
        w.close();
        EXPECT_FALSE(ini().valueExists("General", "Database"));
        prompter.messages.clear();
        QFile::remove(QString::fromStdString(path));
    }
}

TEST_F(MainWindowTest, AnEmptyCompanyTableStartsTheWizardAndNoUsersMeansNoLogin)
{
    const std::string path = dir.file("New.abs");
    testing_support::newCompanyFile(path);
    TfrmBS1 w({QString::fromStdString(path)});
    int logins = 0, wizards = 0;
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
    struct Case { int registered; QStringList expected; };
    const Case cases[] = {
        {5, {"Alfa", "charlie", "Delta", "Echo", "Golf"}},
        {7, {"Alfa", "Bravo", "charlie", "Delta", "Echo", "&Lainnya..."}},
    };
    const QStringList names = {"Echo", "charlie", "Alfa", "Golf", "Delta", "Bravo", "Foxtrot"};
    for (const auto& c : cases) {
        services::IniFile settings = ini();
        for (const QString& k : settings.readSection("Companies")) settings.deleteKey("Companies", k);
        for (int i = 0; i < c.registered; ++i) settings.writeString("Companies", names[i], "/nowhere/" + names[i]);
        TfrmBS1 w;
        settings.deleteKey("Companies", "Sample Data");
        w.LoadCompaniesToMenu();
        w.LoadCompaniesToMenu();   // rebuilding never duplicates
        QStringList captions;
        for (QAction* a : w.companyMenuItems()) captions << a->text();
        EXPECT_EQ(captions, c.expected);
        int inMenu = 0;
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
    EXPECT_EQ(w.systemBox()->currentText(), "Buku Besar");
    EXPECT_EQ(visibleButtons(), QStringList({"btnAccounts", "btnBudget", "btnJVs", "btnReports"}));
    EXPECT_EQ(w.width(), (4 + 4 + 141) + 76 + 67 + 92 + 78 + 4);   // right edge of "Laporan" + 4

    w.systemBox()->setCurrentText("Penjualan");
    w.ShowToolbarGroup();
    EXPECT_EQ(visibleButtons(), QStringList({"btnCustomers", "btnItems", "btnReports", "btnShipments"}));
    EXPECT_EQ(w.button("btnItems")->x(), w.button("btnCustomers")->x() + 86);
    EXPECT_EQ(w.button("btnSalesHistory")->x() + 122, w.button("btnReports")->x());

    w.action("mnuToolbarText")->trigger();   // icon mode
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
    ASSERT_TRUE(w.runHandler("mnuJVsClick"));
    EXPECT_TRUE(list->isVisible());
    list->filter = true;
    list->condition = "WHERE JVNumber = 5 AND (DeletedAt IS NULL)";
    ASSERT_TRUE(w.runHandler("mnuJVsClick"));
    EXPECT_FALSE(list->filter);
    EXPECT_EQ(list->condition, "WHERE  DeletedAt IS NULL");
    EXPECT_EQ(list->showSteps, 1);
    ASSERT_TRUE(w.runHandler("mnuJVsClick"));
    EXPECT_EQ(list->reruns, 1);
    EXPECT_FALSE(w.runHandler("mnuCustomersClick"));   // no module window registered
    w.close();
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
    emit w.systemBox()->activated(1);
    prompter.answers = {services::mrNo};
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
        EXPECT_TRUE(w.QuickReportA4);
        EXPECT_TRUE(TfrmBS1::PrinterDefined());

        w.action("mnuHelpTopics")->trigger();
        EXPECT_TRUE(shell.opened.isEmpty());   // no manual beside the program
        QFile manual(services::AppPaths::helpFile());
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
    db::Clock::setInstance(nullptr);
}

TEST(CompanyRecord, BusinessPhoneJoinsTheSetPhones)
{
    TempDir dir;
    auto db = testing_support::newCompanyFile(dir.file("p.abs"));
    db->exec("INSERT INTO Company (CompanyNo, Phone, Phone2, Phone4, Phone5) VALUES (1, '1', '3', '5', '9')");
    core::CompanyRecord c;
    c.load(*db);
    EXPECT_EQ(c.BussinessPhone(), "1,3,5");
    db->exec("UPDATE Company SET Phone = NULL, Phone1 = '2', Phone2 = NULL, Phone4 = NULL");
    c.load(*db);
    EXPECT_EQ(c.BussinessPhone(), ",2");
}
