/*
 * Checks the company register kept in the settings file's Companies section and the dialogs
 * working on it: TfrmCompanyDatabase adds or changes entries, TfrmOrganizeCompanies deletes them
 * and picks the start company, TfrmSelectCompany opens one, and the search field completes names.
 * The fixture's main window gets a new-company step that only records names, so each test sees
 * which companies would have gone to the wizard. Results are read back with entries(), which
 * leaves out the Sample Data entry, and refusals are checked through the scripted prompter's
 * messages.
 */
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "CompanyFixture.h"
#include "core/CompanyDatabaseForm.h"
#include "core/CompanyListSearch.h"
#include "core/CompanyRegister.h"
#include "core/OrganizeCompaniesForm.h"
#include "core/SelectCompanyForm.h"

using testing_support::CompanyFixture;
using Mode = TfrmCompanyDatabase::Mode;

namespace {

class CompanyRegisterTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Records each name instead of running the wizard.
        mainWindow().newCompanyStep = [this](const QString& name) { wizardNames << name; };
    }
    // The register without the sample entry, name → path.
    QMap<QString, QString> entries() const
    {
        QMap<QString, QString> m;
        services::IniFile settings = ini();
        // Maps each company name to its database path, leaving out Sample Data.
        for (const QString& k : settings.readSection("Companies"))
            if (k != "Sample Data") m.insert(k, settings.readString("Companies", k));
        return m;
    }

    QStringList wizardNames;
};

}  // namespace

TEST_F(CompanyRegisterTest, TheCompanyDatabaseDialogKeepsTheRegisterRules)
{
    const QString acme = companyFile("acme", "Acme");
    const QString beta = companyFile("beta", "Beta");
    const QString elsewhere = folder("elsewhere");
    // Not created beforehand, so a New case must create it.
    const QString newFolder = dir.path() + "/baru";
    struct Case {
        const char* what;
        Mode mode;
        const char* entry;   // Edit: the entry being changed
        QString name, folder;
        QString message;     // empty: accepted
        QMap<QString, QString> after;
    };
    const QMap<QString, QString> before{{"Acme", acme}, {"Beta", beta}};
    // Both helpers change a copy and return it, so each expected map is derived from before.
    auto with = [&](QMap<QString, QString> m, const QString& k, const QString& v) {
        m.insert(k, v);
        return m;
    };
    auto without = [&](QMap<QString, QString> m, const QString& k) {
        m.remove(k);
        return m;
    };
    // Names with "&" or "/" are refused, and the reserved name is matched ignoring case. A new
    // entry's path is the folder, the name and ".abs"; a relative folder is resolved under the
    // base folder. A rename keeps the file, changing only the case of its own name is allowed, and
    // a name taken by another entry is refused ignoring case.
    const Case cases[] = {
        {"empty name", Mode::New, nullptr, "", newFolder, "Nama peruahaan harus diisi!", before},
        {"ampersand", Mode::New, nullptr, "A&B", newFolder, "Nama perusahaan tidak boleh memiliki karakter '&'.", before},
        {"slash", Mode::New, nullptr, "A/B", newFolder, "Nama perusahaan tidak boleh memiliki karakter '/'.", before},
        {"reserved", Mode::New, nullptr, "sample DATA", newFolder,
         "Nama database/perusahaan 'Sample Data' disediakan oleh sistem untuk contoh data.", before},
        {"no folder", Mode::New, nullptr, "Gamma", "", "Nama database harus diisi!", before},
        {"duplicate ignoring case", Mode::New, nullptr, "ACME", newFolder, "Nama perusahaan 'ACME' sudah ada.", before},
        {"new", Mode::New, nullptr, "Gamma", newFolder, {}, with(before, "Gamma", newFolder + "/Gamma.abs")},
        {"relative folder", Mode::New, nullptr, "Delta", "relatif/sub", {},
         with(before, "Delta", dir.path() + "/relatif/sub/Delta.abs")},
        {"rename keeps the file", Mode::Edit, "Acme", "Acme Jaya", dir.path() + "/acme", {},
         with(without(before, "Acme"), "Acme Jaya", acme)},
        {"case of its own name", Mode::Edit, "Acme", "ACME", dir.path() + "/acme", {},
         with(without(before, "Acme"), "ACME", acme)},
        {"rename onto another", Mode::Edit, "Acme", "beta", dir.path() + "/acme", "Nama perusahaan 'beta' sudah ada.", before},
        {"folder without the file", Mode::Edit, "Acme", "Acme", elsewhere,
         "Database '" + elsewhere + "/Acme.abs' tidak ditemukan.", before},
        {"rename to reserved", Mode::Edit, "Acme", "Sample Data", dir.path() + "/acme",
         "Nama database/perusahaan 'Sample Data' disediakan oleh sistem untuk contoh data.", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services::IniFile settings = ini();
        // Each pass starts from the same two entries, keeping Sample Data.
        for (const QString& k : settings.readSection("Companies"))
            if (k != "Sample Data") settings.deleteKey("Companies", k);
        for (auto it = before.begin(); it != before.end(); ++it) settings.writeString("Companies", it.key(), it.value());
        prompter.messages.clear();

        TfrmCompanyDatabase d(mainWindow(), c.mode);
        // In Edit mode the dialog loads the entry to change.
        if (c.entry) d.setEntry(c.entry);
        d.editCompanyName->setText(c.name);
        d.editDatabase->setText(c.folder);
        d.btnOKClick();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join("|").toStdString();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.lastText(), c.message);
            EXPECT_NE(d.result(), QDialog::Accepted);
        }
        EXPECT_EQ(entries(), c.after);
        // No case, renames included, removes the Acme file.
        EXPECT_TRUE(QFileInfo(acme).isFile());
    }
    // Each new company was created, opened and handed to the wizard with its name.
    EXPECT_EQ(wizardNames, (QStringList{"Gamma", "Delta"}));
    EXPECT_TRUE(QFileInfo(dir.path() + "/relatif/sub/Delta.abs").isFile());
}

TEST_F(CompanyRegisterTest, ANewCompanyIsRegisteredOnlyOnceItsDatabaseOpens)
{
    struct Case {
        const char* what;
        std::function<QString()> prepare;   // the folder to create the company in
        QString messageStart;
    };
    // Three folders hold a bad Rusak.abs: random bytes, a database without company tables, and a
    // company file of an older version.
    const Case cases[] = {
        {"a file that is no database",
         [&] {
             const QString f = folder("rusak");
             QFile file(f + "/Rusak.abs");
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray(4096, 'x'));
             return f;
         },
         "File '"},
        {"another program's database",
         [&] {
             const QString f = folder("lain");
             // A database of its own kind, holding one unrelated table.
             db::Database::create((f + "/Rusak.abs").toStdString())->exec("CREATE TABLE T (A INT)");
             return f;
         },
         "File '"},
        {"a company of another version", [&] { return QFileInfo(companyFile("lama", "Rusak", "2019.1")).path(); },
         "Database '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        const QString f = c.prepare();
        TfrmCompanyDatabase d(mainWindow(), Mode::New);
        d.editCompanyName->setText("Rusak");
        d.editDatabase->setText(f);
        d.btnOKClick();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.lastText().startsWith(c.messageStart)) << prompter.lastText().toStdString();
        EXPECT_NE(d.result(), QDialog::Accepted);
        // OK is enabled again, so the user can correct and retry.
        EXPECT_TRUE(d.btnOK->isEnabled());
        EXPECT_TRUE(entries().isEmpty());
        // A failed open leaves no session, and the main window keeps its database options and
        // reports off.
        EXPECT_FALSE(core::Session::current().connected());
        EXPECT_FALSE(mainWindow().databaseOptionsEnabled());
        EXPECT_FALSE(mainWindow().button("btnReports")->isEnabled());
    }
    EXPECT_TRUE(wizardNames.isEmpty());

    // Both fields empty: closed as cancelled, nothing written.
    TfrmCompanyDatabase d(mainWindow(), Mode::New);
    d.show();
    d.btnOKClick();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(CompanyRegisterTest, TheManagerAddsEditsDeletesButNeverTheSample)
{
    const QString acme = companyFile("acme", "Acme");
    ini().writeString("Companies", "Acme", acme);
    TfrmOrganizeCompanies m(mainWindow());
    EXPECT_EQ(m.windowTitle(), "Manajemen Data Perusahaan");
    // Acme and the sample entry; the first is selected.
    ASSERT_EQ(m.lstCompanies->count(), 2);
    EXPECT_EQ(m.editCompany->text(), "Acme");
    EXPECT_TRUE(m.btnDelete->isEnabled());

    // The sample entry cannot be removed.
    m.search->select(1);
    EXPECT_EQ(m.search->selectedName(), "Sample Data");
    EXPECT_FALSE(m.btnDelete->isEnabled());
    // The handler is called directly, yet still does nothing for the sample.
    m.btnDeleteClick();
    EXPECT_TRUE(ini().valueExists("Companies", "Sample Data"));
    EXPECT_TRUE(prompter.messages.empty());

    // Cancelled delete keeps the entry; OK removes the key, never the file.
    m.search->select(0);
    prompter.answers = {services::mrCancel};
    m.btnDeleteClick();
    EXPECT_TRUE(ini().valueExists("Companies", "Acme"));
    // A cancelled delete counts as no change.
    EXPECT_FALSE(m.boolChangesMade);
    prompter.answers = {services::mrOk};
    m.btnDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus shortcut data perusahaan 'Acme'?");
    EXPECT_FALSE(ini().valueExists("Companies", "Acme"));
    EXPECT_TRUE(QFileInfo(acme).isFile());
    EXPECT_TRUE(m.boolChangesMade);
    // After removal the selection moves to the last remaining entry.
    EXPECT_EQ(m.search->selectedName(), "Sample Data");   // the new last entry

    m.reject();
    // The result tells the caller whether the register changed: Yes after a change, No without
    // one.
    EXPECT_EQ(m.result(), services::mrYes);

    // Without changes the manager ends with No.
    TfrmOrganizeCompanies unchanged(mainWindow());
    unchanged.reject();
    EXPECT_EQ(unchanged.result(), services::mrNo);
}

TEST_F(CompanyRegisterTest, SixCompaniesShowFiveNamesAndOthersAndThePickerOpensAny)
{
    QStringList names;
    for (const char* n : {"Alfa", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}) {
        TfrmCompanyDatabase d(mainWindow(), Mode::New);
        d.editCompanyName->setText(n);
        // All six files go into the same folder.
        d.editDatabase->setText(folder("data"));
        d.btnOKClick();
        ASSERT_EQ(d.result(), QDialog::Accepted) << n;
        names << n;
    }
    // The menu shows the first five names, then one entry for the rest.
    mainWindow().LoadCompaniesToMenu();
    QStringList captions;
    for (QAction* a : mainWindow().companyMenuItems()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Alfa", "Bravo", "Charlie", "Delta", "Echo", "&Lainnya..."}));

    TfrmSelectCompany picker(mainWindow());
    // Six companies plus the sample entry.
    EXPECT_EQ(picker.lstCompanies->count(), 7);   // with the sample entry
    QTest::keyClicks(picker.editCompany, "fo");
    EXPECT_EQ(picker.search->selectedName(), "Foxtrot");
    wizardNames.clear();
    picker.btnSelectClick();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(QString::fromStdString(core::Session::current().database()->path()), folder("data") + "/Foxtrot.abs");
    // Its company record has no row yet, so opening it hands it to the new-company step.
    EXPECT_EQ(wizardNames, QStringList{"Foxtrot"});   // its company record is still empty

    // Nothing selected: refused, the picker stays.
    TfrmSelectCompany none(mainWindow());
    // -1 clears the selection.
    none.search->select(-1);
    none.btnSelectClick();
    EXPECT_EQ(prompter.lastText(), "Tidak ada data perusahaan yang dipilih");
    EXPECT_NE(none.result(), QDialog::Accepted);
}

TEST_F(CompanyRegisterTest, TheSearchFieldCompletesToTheFirstMatchingName)
{
    TfrmSelectCompany picker(mainWindow());
    // The list is shown sorted, so the field starts at "Alfa" and Down and Up step through Alfa,
    // Beta, Bravo, charlie.
    picker.search->fill({"charlie", "Bravo", "Alfa", "Beta"});
    QLineEdit* e = picker.editCompany;
    EXPECT_EQ(e->text(), "Alfa");
    e->clear();

    // "b" completes to the first name starting with it, with the completed tail selected and the
    // cursor after the typed letter.
    QTest::keyClicks(e, "b");
    EXPECT_EQ(e->text(), "Beta");
    EXPECT_EQ(e->selectedText(), "eta");
    EXPECT_EQ(e->cursorPosition(), 1);
    // "bR" matches "Bravo" ignoring case, and the field takes the name's own spelling.
    QTest::keyClicks(e, "R");   // replaces the completed tail
    EXPECT_EQ(e->text(), "Bravo");
    EXPECT_EQ(e->selectedText(), "avo");
    EXPECT_EQ(picker.search->selectedName(), "Bravo");

    QTest::keyClicks(e, "x");   // no name continues: the text stays
    EXPECT_EQ(e->text(), "Bravo");
    EXPECT_EQ(picker.search->selectedName(), "Bravo");

    // Backspace removes the selected tail and leaves the selection as it was.
    QTest::keyClick(e, Qt::Key_Backspace);   // the field's own editing
    EXPECT_EQ(e->text(), "Br");
    EXPECT_EQ(picker.search->selectedName(), "Bravo");

    QTest::keyClick(e, Qt::Key_Down);
    EXPECT_EQ(e->text(), "charlie");
    EXPECT_EQ(e->selectedText(), "charlie");
    // Down at the last entry stays there.
    QTest::keyClick(e, Qt::Key_Down);   // already the last
    EXPECT_EQ(picker.search->selectedName(), "charlie");
    QTest::keyClick(e, Qt::Key_Up);
    EXPECT_EQ(e->text(), "Bravo");
}

TEST_F(CompanyRegisterTest, ChoosingTheStartCompanyWritesItAndEndsTheProgram)
{
    const QString acme = companyFile("acme", "Acme");
    const QString old = companyFile("old", "Lama", "2019.1");
    // Acme is of the current version and Lama of an older one, which draws an extra warning.
    for (const auto& [name, path, refused] : {std::tuple{"Acme", acme, false}, std::tuple{"Lama", old, true}}) {
        SCOPED_TRACE(name);
        ini().writeString("Companies", name, path);
        prompter.messages.clear();
        TfrmOrganizeCompanies m(mainWindow());
        int ended = 0;
        // The program is not ended; the hook only counts the calls.
        m.terminateApplication = [&] { ++ended; };
        m.search->fill(core::CompanyRegister(mainWindow().settings()).names(), name);
        m.btnSelectClick();
        EXPECT_EQ(ended, 1);
        // The start company is written even when it is older.
        EXPECT_EQ(ini().readString("General", "Database"), path);
        ASSERT_EQ(prompter.messages.size(), refused ? 2u : 1u);
        EXPECT_EQ(prompter.messages[0].text.contains("dibuat oleh versi sebelumnya"), refused);
        EXPECT_EQ(prompter.lastText(), "Aplikasi akan ditutup,untuk perubahan pembacaan data.\n"
                                       "Silahkan buka kembali aplikasi setelah aplikasi tertutup.");
    }
}
