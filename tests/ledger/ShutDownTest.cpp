// Ending the program and switching company with module windows, an editor holding unsaved
// changes and a report preview open.

#include <QCoreApplication>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "core/BS1Form.h"
#include "core/Session.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/JVForm.h"
#include "ledger/LedgerModule.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

using ledger_test::Amount;

namespace {

// One unposted voucher, opened through the main window with an account list, a voucher editor
// holding an unsaved change and a report preview. The prompter's scripted answers decide what the
// editor's question returns.
class ShutDown : public ledger_test::LedgerFile {
protected:
    void SetUp() override
    {
        LedgerFile::SetUp();
        // Set before the main window opens, so its settings file is written inside the scratch
        // folder, where the first test reads it.
        services::AppPaths::setBaseFolder(dir.path());
        exec("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, DefaultPeriodYYYY, DefaultPeriodPP, "
             "ApplicationVersion) VALUES (1, 'Maju', 2024, 2025, 4, '2020.1')");
        jvid = voucher(2025, 4, {{1, 10}, {2, -10}});
        ledger::registerLedgerWindows();
        // The main window opens the company given as its argument; the assert confirms that it
        // connected.
        main = std::make_unique<TfrmBS1>(QStringList{QString::fromStdString(testing_support::companyLocation(path))});
        main->show();
        ASSERT_TRUE(core::Session::current().connected());

        list = ui::WindowRegistry::instance().findOrCreate("frmGLAccounts");
        ASSERT_NE(list, nullptr);
        list->show();
        editor = new TfrmJV(*core::Session::current().database(), false);
        ASSERT_TRUE(editor->openRecord(qlonglong(jvid)));
        editor->show();
        // Putting the header in edit mode and changing a value leaves unsaved changes, and those
        // make closing ask its question.
        editor->header().edit();
        editor->header().setValue("TransDescription", "Belum disimpan");
        preview = TfrmPreview::preview(std::make_unique<report::Report>());
        ASSERT_TRUE(preview);
    }
    void TearDown() override
    {
        // Deferred deletions run first, so the QPointers are already null for windows the test
        // closed.
        settle();
        // A loop, because find keeps returning a window for the name until every window under it
        // is deleted.
        for (const char* name : {"frmJV", "frmGLAccounts"})
            while (QWidget* w = ui::WindowRegistry::instance().find(name)) delete w;
        delete preview.data();
        main.reset();
        core::Session::current().disconnect();
        services::AppPaths::setBaseFolder({});
    }
    // Windows closed with deleteLater go only when DeferredDelete events are handled, and no event
    // loop runs between the steps.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    bool allOpen() const
    {
        return main->isVisible() && list && list->isVisible() && editor && editor->isVisible() && preview &&
               preview->isVisible() && core::Session::current().connected();
    }
    QString description()
    {
        // Reads through the fixture's own connection, so it still works after the session has
        // disconnected.
        auto st = db->prepare("SELECT TransDescription FROM JV WHERE JVID = :id");
        st.bind(":id", jvid);
        return st.step() ? st.getText(0) : QString();
    }

    int64_t jvid = 0;
    std::unique_ptr<TfrmBS1> main;
    QPointer<QWidget> list;
    QPointer<TfrmJV> editor;
    QPointer<TfrmPreview> preview;
    services::ScriptedPrompter prompter;
};

}  // namespace

TEST_F(ShutDown, ClosingTheMainWindowClosesEveryWindowOrNoneWhenOneRefuses)
{
    // "Batal" at the editor's question: the program runs on with every window open.
    prompter.answers = {services::mrCancel};
    // A refused close returns false and leaves everything as it was.
    EXPECT_FALSE(main->close());
    settle();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), "Simpan perubahan data?");
    EXPECT_TRUE(allOpen());
    EXPECT_EQ(editor->header().value("TransDescription").toString(), "Belum disimpan");

    // "Tidak": the changes go, and so does every window, then the company file.
    prompter.answers = {services::mrNo};
    EXPECT_TRUE(main->close());
    settle();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(preview.isNull());
    EXPECT_TRUE(!list || !list->isVisible());
    EXPECT_FALSE(core::Session::current().connected());
    // The stored description is still the voucher helper's, so answering No discarded the edit.
    EXPECT_EQ(description(), "Jurnal 4/2025");
    // Closing records the open company's location in the settings file.
    EXPECT_EQ(services::IniFile(services::AppPaths::settingsFile()).readString("General", "Database"),
              QString::fromStdString(testing_support::companyLocation(path)));
}

TEST_F(ShutDown, ASwitchStoppedByAnEditorKeepsTheCompanyAndItsMenus)
{
    const std::string other = dir.file("other.abs");
    {
        auto o = testing_support::newCompanyFile(other);
        o->exec("INSERT INTO Company (CompanyNo, CompanyName, ApplicationVersion) VALUES (1, 'Lain', '2020.1')");
    }
    prompter.answers = {services::mrCancel};
    const QString otherAt = QString::fromStdString(testing_support::companyLocation(other));
    EXPECT_FALSE(main->openCompany("Lain", otherAt));
    settle();
    // Two messages, the last being the refusal to switch.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.lastText(), "All forms must be closed before changing to another company");
    ASSERT_TRUE(core::Session::current().connected());
    EXPECT_EQ(core::Session::current().database()->path(), testing_support::companyLocation(path));
    // A stopped switch leaves the menus and buttons enabled for the current company.
    EXPECT_TRUE(main->databaseOptionsEnabled());
    EXPECT_TRUE(main->button("btnJVs")->isEnabled());
    EXPECT_TRUE(editor && editor->isVisible());

    // Once the editor lets go, the switch closes the previews too.
    prompter.answers = {services::mrNo};
    EXPECT_TRUE(main->openCompany("Lain", otherAt));
    settle();
    EXPECT_TRUE(preview.isNull());
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(core::Session::current().database()->path(), testing_support::companyLocation(other));
}
