/*
 * Covers creating a company through the GUI: a newcomer's path from the welcome dialog through the
 * new-company dialog to the getting-started wizard, making the sample database, the wizard's
 * checks on each page, its button layout, a failed write that must be undone, and naming an empty
 * company after its register entry. Dialogs are scripted with ModalScript before the main window
 * is shown, because showing it runs each dialog's own modal loop. The fixture's prompter answers
 * file requests and records messages. Afterwards a test opens its own handle on the company file
 * and checks rows with SQL.
 */
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "CompanyFixture.h"
#include "ModalScript.h"
#include "core/CompanyDatabaseForm.h"
#include "core/CompanyListSearch.h"
#include "core/CompanySetup.h"
#include "core/DatabaseStructure.h"
#include "core/GettingStartedForm.h"
#include "core/SelectCompanyForm.h"
#include "core/WelcomeForm.h"
#include "platform/db/RowWriter.h"
#include "support/TestSupport.h"

using testing_support::CompanyFixture;
using testing_support::ModalScript;

namespace {

// Helpers shared by the tests below; dir, prompter, ini(), folder() and mainWindow() come from
// CompanyFixture.
class NewCompanyTest : public CompanyFixture {
protected:
    // Prepares the query, steps once and reads the first column as an int, so it expects a row. It
    // also serves single-value lookups, such as an account's ID.
    static int count(db::Database& db, const std::string& sql)
    {
        auto st = db.prepare(sql);
        st.step();
        return st.getInt(0);
    }
    // Fills the three pages and finishes.
    static void completeWizard(TfrmGettingStarted& g, const QString& bank = QStringLiteral("Bank Central"))
    {
        // Page 0 takes an address, page 1 a bank name, page 2 a tax and its rate; the fourth Next
        // is pressed on the finish page and writes the company.
        g.edAddressLine1->setText(QStringLiteral("Jl. Merdeka 1"));
        g.btnNext->click();
        // Typed key by key with QTest, as a user would, rather than set with setText.
        QTest::keyClicks(g.edBankName, bank);
        g.btnNext->click();
        QTest::keyClicks(g.edTaxName, QStringLiteral("PPN"));
        QTest::keyClicks(g.edRate, QStringLiteral("11"));
        g.btnNext->click();
        g.btnNext->click();
    }
    // An open company file without a company record, as a new database is before the wizard.
    std::unique_ptr<db::Database> openEmptyCompany(const QString& name)
    {
        // Each call makes a fresh file under the fixture's "db" folder, named after the company
        // with the ".abs" extension.
        const QString path = folder(QStringLiteral("db")) + "/" + name + ".abs";
        testing_support::newCompanyFile(path.toStdString());
        // The session connects to the file first; the handle returned here is a separate one, used
        // only for the test's row counts.
        EXPECT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(path), nullptr));
        return testing_support::openCompanyFile(path.toStdString());
    }
};

}  // namespace

TEST_F(NewCompanyTest, ANewcomerCreatesRegistersOpensAndSetsUpTheirCompany)
{
    // The test starts with no settings file, the first-run state in which the welcome dialog is
    // expected.
    ASSERT_FALSE(QFile::exists(services::AppPaths::settingsFile()));
    const QString target = dir.path() + QStringLiteral("/Perusahaan");
    // Steps must be queued before show(), since each one runs inside the modal loops that show()
    // starts; they match in order: welcome, new-company dialog, wizard.
    ModalScript script;
    script.then<TfrmWelcome>("frmWelcome", [](TfrmWelcome& w) {
        EXPECT_EQ(w.windowTitle(), "Selamat Menggunakan zuvoInventori");
        EXPECT_TRUE(w.rbSample->isChecked());
        w.rbOwnCompany->setChecked(true);
        w.btnOK->click();
    });
    script.then<TfrmCompanyDatabase>("frmCompanyDatabase", [&](TfrmCompanyDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Data Perusahaan Baru");
        QTest::keyClicks(d.editCompanyName, QStringLiteral("Toko Maju"));
        // The answer is queued before Browse is clicked, so the folder request gets the target
        // folder.
        prompter.fileAnswers.push_back(target);
        d.btnBrowse->click();
        d.btnOK->click();
    });
    script.then<TfrmGettingStarted>("frmGettingStarted", [&](TfrmGettingStarted& g) {
        EXPECT_EQ(g.edCompanyName->text(), "Toko Maju");
        EXPECT_FALSE(g.edCompanyName->isEnabled());
        EXPECT_EQ(g.edFiscalYear->text(), "2024");
        completeWizard(g);
    });

    TfrmBS1& w = mainWindow();
    // The chosen folder is created before show(), because every scripted step runs inside that
    // call.
    QDir().mkpath(target);
    w.show();

    // On failure the names of the steps never reached are printed.
    EXPECT_TRUE(script.done()) << script.pending().join(",").toStdString();
    EXPECT_FALSE(script.stalled());
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join("|").toStdString();
    // Exactly one file request is allowed: the one from Browse.
    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    EXPECT_EQ(prompter.fileRequests[0].title, "Pilih direktori");

    const QString path = target + QStringLiteral("/Toko Maju.abs");
    // The file is named after the company typed in the dialog, and the register maps that name to
    // the full path.
    EXPECT_EQ(ini().readString("Companies", "Toko Maju"), path);
    core::Session& s = core::Session::current();
    ASSERT_TRUE(s.connected());
    EXPECT_EQ(QString::fromStdString(s.database()->path()), path);
    EXPECT_EQ(w.findChild<QLabel*>("panelCompanyName")->text(), "Toko Maju");
    EXPECT_TRUE(w.databaseOptionsEnabled());
    EXPECT_FALSE(w.button("btnReports")->isEnabled());   // no report window in the program yet
    QStringList menu;
    for (QAction* a : w.companyMenuItems()) menu << a->text();
    EXPECT_TRUE(menu.contains("Toko Maju"));

    // The schema is set on this handle before any query is run through it.
    auto db = db::Database::open(path.toStdString());   // the dialog made a file
    db->setSchema(&core::schema());
    // The chart has 46 accounts with fixed IDs: 9101 gets ID 29 and 5302 gets 46. Account ID 2
    // takes the bank name typed in the wizard.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM GLAccnt"), 46);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM GLAccnt WHERE RetainedEarnings = 1 AND AccountType = 5"), 1);
    EXPECT_EQ(count(*db, "SELECT GLAccountID FROM GLAccnt WHERE GLAccount = '9101'"), 29);
    EXPECT_EQ(count(*db, "SELECT GLAccountID FROM GLAccnt WHERE GLAccount = '5302'"), 46);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM GLAccnt WHERE GLAccountID = 2 AND AccountName = 'Bank Central'"), 1);

    auto company = db->prepare(
        "SELECT CompanyName, FiscalYear, AddressLine1, ApplicationVersion, DefaultCurrencyID, DfltSalesGLAccountID,\n"
        "  DfltCOGSGLAccountID, DfltInventoryGLAccountID, DfltPriceListID, ARInvoiceCopies, MfgGainLossGLAccntID,\n"
        "  DfltResourceGLAccntID, DfltSalesReturnGLAccountID FROM Company");
    ASSERT_TRUE(company.step());
    EXPECT_EQ(company.getText(0), "Toko Maju");
    EXPECT_EQ(company.getInt(1), 2024);
    EXPECT_EQ(company.getText(2), "Jl. Merdeka 1");
    EXPECT_EQ(company.getText(3), "2020.1");
    // Comparing vectors shows all eight default IDs in a single failure message.
    EXPECT_EQ((std::vector<int>{company.getInt(4), company.getInt(5), company.getInt(6), company.getInt(7),
                                company.getInt(8), company.getInt(9), company.getInt(10), company.getInt(11)}),
              (std::vector<int>{1, 21, 27, 5, 1, 1, 33, 45}));
    // The sales returns post to "Retur Penjualan" in a company the wizard made.
    EXPECT_EQ(company.getInt(12), 23);
    EXPECT_FALSE(company.step());

    auto currency = db->prepare("SELECT CurrencyName, APGLAccountID, APDiscGLAccountID, ARGLAccountID, ARDiscGLAccountID,\n"
                                "  DfltWriteOffGLAccountID, GainLossExchangeGLAccntID FROM Currency WHERE CurrencyID = 1");
    ASSERT_TRUE(currency.step());
    EXPECT_EQ(currency.getText(0), "IDR");
    EXPECT_EQ((std::vector<int>{currency.getInt(1), currency.getInt(2), currency.getInt(3), currency.getInt(4),
                                currency.getInt(5), currency.getInt(6)}),
              (std::vector<int>{15, 29, 3, 24, 24, 4}));

    // Bank 1 is Kas on account 1 in currency 1; bank 2 is the wizard's bank on account 2, the
    // account renamed above.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Bank WHERE BankID = 1 AND BankName = 'Kas' AND BankGLAccountID = 1 AND CurrencyID = 1"), 1);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Bank WHERE BankID = 2 AND BankName = 'Bank Central' AND BankGLAccountID = 2"), 1);
    // The tax typed in the wizard ("PPN", 11) is stored with code 'T' and posts to account 16.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Tax WHERE TaxID = 1 AND TaxName = 'PPN' AND Rate = 11 AND TaxCode = 'T'\n"
                         "  AND TaxDescription = 'PPN' AND TaxGLAccountID = 16"), 1);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Warehse WHERE WarehouseID = 1 AND WarehouseName = 'Gudang Utama'"), 1);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Carrier WHERE CarrierID = 1 AND CarrierName = 'Pick-up'"), 1);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM PriceLst WHERE PriceListID = 1 AND PriceListName = 'Ritel'"), 1);

    // Every document counter of the new file hands out numbers one after another.
    for (const db::TableDef& t : core::schema().tables()) {
        // Only tables whose names end in "Ctl" are counters, and each of their columns is checked.
        if (!t.name.ends_with("Ctl")) continue;
        for (const db::ColumnDef& c : t.columns) {
            SCOPED_TRACE(t.name + "." + c.name);
            // With the same restartOutside(1001, 999999) argument both times, a fresh counter must
            // give 1001 first and 1002 next.
            const int64_t first = db::takeCounter(*db, t.name, c.name, db::restartOutside(1001, 999999));
            EXPECT_EQ(first, 1001);
            EXPECT_EQ(db::takeCounter(*db, t.name, c.name, db::restartOutside(1001, 999999)), first + 1);
        }
    }
    w.close();
}

TEST_F(NewCompanyTest, TheSampleDatabaseIsMadeInThePresetFolderAndOpens)
{
    ModalScript script;
    // The welcome dialog is accepted with its default choice, the sample option, so the sample
    // path follows.
    script.then<TfrmWelcome>("frmWelcome", [](TfrmWelcome& w) { w.btnOK->click(); });
    script.then<TfrmCompanyDatabase>("frmCompanyDatabase", [&](TfrmCompanyDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Buat Data Sampel");
        EXPECT_EQ(d.editCompanyName->text(), "Sample Data");
        EXPECT_TRUE(d.editCompanyName->isReadOnly());
        // The sample goes into the preset folder dir/SampleData, and its name cannot be edited.
        EXPECT_EQ(d.editDatabase->text(), dir.path() + "/SampleData");
        d.btnOK->click();
    });
    TfrmBS1& w = mainWindow();
    w.show();
    EXPECT_TRUE(script.done()) << script.pending().join(",").toStdString();
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join("|").toStdString();

    const QString path = dir.path() + "/SampleData/Sample Data.abs";
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(ini().readString("Companies", "Sample Data"), path);
    ASSERT_TRUE(core::Session::current().connected());
    EXPECT_EQ(QString::fromStdString(core::Session::current().database()->path()), path);
    EXPECT_TRUE(w.databaseOptionsEnabled());
    EXPECT_FALSE(w.button("btnReports")->isEnabled());   // no report window in the program yet
    w.close();

    // Without its file, the picker makes the sample again in the data folder's "Data".
    core::Session::current().disconnect();
    // Registering a path that does not exist makes the picker treat the sample as missing.
    ini().writeString("Companies", "Sample Data", dir.path() + "/gone/Sample Data.abs");
    // The picker is built on the main window, which was already closed above.
    TfrmSelectCompany picker(w);
    ModalScript again;
    again.then<TfrmCompanyDatabase>("frmCompanyDatabase", [&](TfrmCompanyDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Membuat Data Sample");
        EXPECT_EQ(d.editDatabase->text(), dir.path() + "/Data");
        d.btnOK->click();
    });
    // The search list is filled with the one name and the select handler is called directly; the
    // scripted dialog runs inside that call.
    picker.search->fill({"Sample Data"});
    picker.btnSelectClick();
    EXPECT_TRUE(again.done());
    EXPECT_TRUE(QFileInfo(dir.path() + "/Data/Sample Data.abs").isFile());
    EXPECT_TRUE(core::Session::current().connected());
}

TEST_F(NewCompanyTest, WizardPagesRefuseBadInputWhereItIsTyped)
{
    // The handle is used only to count rows.
    auto db = openEmptyCompany("Cek");
    struct Case {
        const char* what;
        // Pages are 0 (year and address), 1 (bank and currency) and 2 (tax).
        int start;   // the page the input is typed on
        std::function<void(TfrmGettingStarted&)> type;
        QString message;       // empty: Next goes on to the following page
        const char* focused;   // after Next
    };
    const QString yearText = QStringLiteral("Tahunkeuangan harus berada di antara 1990 dan 2025");
    const QString bankTaken = QStringLiteral("sudah dipakai oleh akun Buku Besar atau kas");
    // Years 1990 and 2025 pass, while 1989, 2026 and an empty field are refused. A bank is refused
    // when its name matches Kas or an account name in any letter case ("kAS", "persediaan"). A
    // page-2 tax with no name and no rate passes.
    const Case cases[] = {
        {"1989", 0, [](auto& g) { g.edFiscalYear->setText("1989"); }, yearText, "edFiscalYear"},
        {"next year + 1", 0, [](auto& g) { g.edFiscalYear->setText("2026"); }, yearText, "edFiscalYear"},
        {"empty year", 0, [](auto& g) { g.edFiscalYear->clear(); }, yearText, "edFiscalYear"},
        {"1990", 0, [](auto& g) { g.edFiscalYear->setText("1990"); }, {}, "edBankName"},
        {"next year", 0, [](auto& g) { g.edFiscalYear->setText("2025"); }, {}, "edBankName"},
        {"no bank", 1, [](auto&) {}, "Data 'Nama Bank' harus diisi", "edBankName"},
        {"no currency", 1, [](auto& g) { g.edBankName->setText("BCA"); g.edCurrencyName->clear(); },
         "Data 'Mata Uang' harus diisi", "edCurrencyName"},
        {"bank Kas", 1, [](auto& g) { g.edBankName->setText("kAS"); }, bankTaken, "edBankName"},
        {"bank named as an account", 1, [](auto& g) { g.edBankName->setText("persediaan"); }, bankTaken, "edBankName"},
        {"rate without tax", 2, [](auto& g) { g.edRate->setText("10"); },
         "Data 'Pajak' harus diisi (jika nominal potongan pajak diisi)", "edTaxName"},
        {"tax without rate", 2, [](auto& g) { g.edTaxName->setText("PPN"); },
         "Data 'Potongan Pajak' harus diisi (jika nama pajak diisi)", "edRate"},
        {"rate no number", 2, [](auto& g) { g.edTaxName->setText("PPN"); g.edRate->setText("abc"); },
         "'abc' bukan nilai % yang sah (0 sampai 100).", "edRate"},
        {"neither", 2, [](auto&) {}, {}, nullptr},
    };
    // Each case gets a new wizard and an empty message list, so messages from one case cannot leak
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        TfrmGettingStarted g(&mainWindow());
        g.setCompanyName("Cek");
        g.show();
        // Reach the case's page with good input, then type the case's.
        if (c.start >= 1) g.btnNext->click();
        if (c.start >= 2) {
            g.edBankName->setText("BCA");
            g.btnNext->click();
        }
        // ASSERT stops the case if the setup did not reach the page the case is about.
        ASSERT_EQ(g.currentPage(), c.start);
        c.type(g);
        g.btnNext->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join("|").toStdString();
            EXPECT_EQ(g.currentPage(), c.start + 1);
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(prompter.lastText().contains(c.message)) << prompter.lastText().toStdString();
            EXPECT_EQ(g.currentPage(), c.start);
        }
        if (c.focused) {
            // A null `focused` skips this check; the "neither" case ends on the finish page.
            EXPECT_EQ(g.focusWidget() ? g.focusWidget()->objectName() : "", c.focused);
        }
        // Nothing is written before "&Selesai".
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM GLAccnt"), 0);
        // When a case went on to the finish page, one more Next writes the company. No tax row is
        // written because the tax page was empty, and there are two banks: Kas and BCA.
        if (g.currentPage() == TfrmGettingStarted::PageFinish) {
            g.btnNext->click();
            EXPECT_EQ(g.result(), QDialog::Accepted);
            EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Tax"), 0);
            EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Bank"), 2);
        }
    }
}

// Every button of the wizard shows its whole caption, with room on both sides, inside the
// window, on every page. With ZUVO_SHOT set (under a display) each page is photographed, the
// page's number before ".png".
TEST_F(NewCompanyTest, TheWizardsButtonsShowTheirWholeCaptionsOnEveryPage)
{
    auto db = openEmptyCompany("Lebar");
    TfrmGettingStarted g(&mainWindow());
    g.setCompanyName("Lebar");
    g.show();
    g.edBankName->setText("BCA");
    // The page is read back from the wizard after each Next rather than counted up, starting from
    // the page shown first.
    for (int page = g.currentPage();; page = g.currentPage()) {
        SCOPED_TRACE(page);
        for (const QPushButton* b : {g.btnBack, g.btnNext, g.btnCancel}) {
            QString caption = b->text();
            // The '&' mnemonic marker is not drawn, so it is removed before the caption is
            // measured.
            caption.remove('&');
            const QFontMetrics metrics(b->font());
            // The leftover width must be at least two average characters, about one on each side.
            // For example, an 80 px button with a 60 px caption and 7 px characters leaves 20 ≥ 14
            // and passes.
            EXPECT_GE(b->width() - metrics.horizontalAdvance(caption), 2 * metrics.averageCharWidth())
                << caption.toStdString();
            // The button's rectangle, mapped into wizard coordinates, must lie inside the wizard's
            // own rectangle.
            EXPECT_TRUE(g.rect().contains(QRect(b->mapTo(&g, QPoint()), b->size()))) << b->text().toStdString();
        }
        if (QString shot = qEnvironmentVariable("ZUVO_SHOT"); !shot.isEmpty()) {
            // The short wait lets the page paint before it is grabbed.
            QTest::qWait(50);
            // For example, ZUVO_SHOT=/tmp/w.png saves page 0 as /tmp/w0.png; shot is read again on
            // each pass, so replacing text in place is harmless.
            g.grab().save(shot.replace(".png", QString::number(page) + ".png"));
        }
        if (page == TfrmGettingStarted::PageFinish) break;
        g.btnNext->click();
        // The bank name set above lets page 1 pass; ASSERT stops the loop if any page refuses
        // Next.
        ASSERT_EQ(g.currentPage(), page + 1);
    }
    // Rejected, so nothing is written.
    g.reject();
}

TEST_F(NewCompanyTest, AWizardThatFailsPartWayLeavesNothingBehind)
{
    // A warehouse row with ID 1 already exists, so the wizard's write fails after the company row.
    auto db = openEmptyCompany("Gagal");
    // Another user made the main warehouse meanwhile: the write fails after the company row.
    db->exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Gudang Lain')");
    TfrmGettingStarted g(&mainWindow());
    g.setCompanyName("Gagal");
    g.show();
    completeWizard(g);

    // One error message is shown; the wizard stays on the finish page and is not accepted.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Error);
    EXPECT_EQ(g.currentPage(), TfrmGettingStarted::PageFinish);
    EXPECT_NE(g.result(), QDialog::Accepted);
    // Every listed table is empty, so the rows written before the failure were undone with it.
    // Warehse is left out because it still holds the row inserted above.
    for (const char* table : {"Company", "GLAccnt", "Currency", "Bank", "Tax", "Carrier", "PriceLst"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(*db, std::string("SELECT COUNT(*) FROM ") + table), 0);
    }
    EXPECT_FALSE(core::Session::current().company().exists());

    // Once the obstacle is gone, the same wizard finishes.
    db->exec("DELETE FROM Warehse");
    // The same wizard is still on its finish page, so a single Next retries the write.
    g.btnNext->click();
    EXPECT_EQ(g.result(), QDialog::Accepted);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Company"), 1);
    EXPECT_TRUE(core::Session::current().company().exists());
}

TEST_F(NewCompanyTest, StartingOnAnEmptyCompanyNamesItAfterItsRegisterEntry)
{
    // A local company file with no company record, registered under a name unlike its file name
    // "berkas".
    const QString path = folder("db") + "/berkas.abs";
    testing_support::newLocalCompanyFile(path.toStdString());
    ini().writeString("Companies", "Toko Sentosa", path);
    ModalScript script;
    QString shownName;
    script.then<TfrmGettingStarted>("frmGettingStarted", [&](TfrmGettingStarted& g) {
        shownName = g.edCompanyName->text();
        g.btnCancel->click();
    });
    // The main window is given the file's path in its argument list, and its company windows are
    // registered before show() opens it.
    auto w = std::make_unique<TfrmBS1>(QStringList{path});
    core::registerCompanyWindows(*w);
    w->show();
    EXPECT_TRUE(script.done());
    // The wizard shows the register's name for the file, not the file's own name.
    EXPECT_EQ(shownName, "Toko Sentosa");
    // Cancelled: still empty, so the wizard comes back next time.
    EXPECT_FALSE(core::Session::current().company().exists());
    w->close();
}
