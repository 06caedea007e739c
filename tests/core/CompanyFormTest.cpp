/*
 * Checks the company settings window TfrmCompany, opened through the main window's menu handler on
 * a company file written as the wizard writes it. SetUp writes the first rows, keeps a second
 * connection, other, for reading what is stored apart from the window, and connects the main
 * window to the same file. Tests edit fields by keystrokes through type() and then compare the
 * window's header record or the stored columns; messages go to the scripted prompter, so their
 * texts and counts can be checked. TearDown cancels a window left open, flushes deferred deletes
 * and clears the static year-end hook, so no test leaks into the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTest>

#include "CompanyFixture.h"
#include "core/CompanyForm.h"
#include "core/CompanySetup.h"
#include "core/ModuleLinks.h"
#include "platform/ui/WindowRegistry.h"

using testing_support::CompanyFixture;

namespace {

class CompanyFormTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        path = folder("data") + "/Acme.abs";
        auto db = testing_support::newCompanyFile(path.toStdString());
        core::NewCompany c;
        c.companyName = "Acme";
        c.fiscalYear = 2024;
        c.bankName = "BCA";
        c.currencyName = "IDR";
        core::writeFirstRows(*db, c);
        // A separate connection sees only what the window has written, not its pending edits.
        other = testing_support::openCompanyFile(path.toStdString());
        // An assertion in SetUp stops the test if the main window cannot connect.
        ASSERT_TRUE(mainWindow().ConnectToDatabase("Acme", testing_support::companyLocation(path)));
    }
    void TearDown() override
    {
        // QPointer is null once the window was deleted, so only a window still alive is cancelled.
        if (window) window->btnCancelClick();   // discards whatever a test left
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The hook is static and would otherwise carry over to the next test.
        TfrmCompany::yearEndStep = nullptr;
        CompanyFixture::TearDown();
    }
    // Opens the window as the menu does.
    TfrmCompany& open()
    {
        // A window closed before is gone by the time a user clicks again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Invokes the menu slot by its name, as a menu click would.
        EXPECT_TRUE(mainWindow().runHandler("mnuYourCompanyClick"));
        // The window is found in the registry by its object name.
        window = ui::WindowRegistry::instance().find<TfrmCompany>("frmCompany");
        EXPECT_TRUE(window);
        // An active window makes focus changes behave as they do for a user.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return *window;
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting all and pressing Delete empties the field before the new text goes in.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Return commits the entry the way a user's Enter does, which runs the field's checks.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QVariant stored(const char* column)
    {
        // The column name is pasted into the SQL, so callers pass fixed column names.
        auto st = other->prepare(std::string("SELECT ") + column + " FROM Company");
        // No row gives an invalid QVariant; the tests also expect a NULL column to read back
        // invalid.
        return st.step() ? st.getValue(0) : QVariant();
    }

    QString path;
    std::unique_ptr<db::Database> other;
    // Becomes null when the window is deleted.
    QPointer<TfrmCompany> window;
};

}  // namespace

TEST_F(CompanyFormTest, TheMenuOpensOneWindowAndRunsItsShowStepAgain)
{
    TfrmCompany& w = open();
    EXPECT_EQ(w.windowTitle(), "Perusahaan Anda");
    // The working period, the default accounts, the year-end and the payables page are there
    // to be set, all within the window as it opens.
    EXPECT_TRUE(w.grpBooks->isVisible());
    EXPECT_TRUE(w.pageControl->isTabVisible(w.pageControl->indexOf(w.tabAP)));
    for (QWidget* c : std::initializer_list<QWidget*>{w.edFiscalYear, w.edEPeriodToPP, w.cboCurrency,
                                                      w.edAccount[TfrmCompany::Resource], w.btnYearEnd}) {
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
        // Each control's rectangle, mapped into window coordinates, must lie inside the window, so
        // nothing is cut off at its opening size.
        EXPECT_TRUE(w.rect().contains(QRect(c->mapTo(&w, QPoint(0, 0)), c->size()))) << c->objectName().toStdString();
    }
    EXPECT_EQ(w.edCompanyName->text(), "Acme");
    // The name is shown but cannot be edited here.
    EXPECT_FALSE(w.edCompanyName->isEnabled());
    EXPECT_EQ(w.pageControl->currentWidget(), w.tabData);
    // The default accounts show the account numbers from the wizard's rows.
    EXPECT_EQ(w.edAccount[TfrmCompany::Sales]->text(), "4000");
    EXPECT_EQ(w.edAccount[TfrmCompany::COGS]->text(), "5000");
    EXPECT_EQ(w.edAccount[TfrmCompany::Inventory]->text(), "1400");
    EXPECT_EQ(w.edAccount[TfrmCompany::MfgGainLoss]->text(), "5300");
    EXPECT_EQ(w.edAccount[TfrmCompany::Resource]->text(), "5301");
    EXPECT_EQ(w.cboCurrency->currentText(), "IDR");
    EXPECT_EQ(w.cboPriceList->currentText(), "Ritel");

    // Another page is left open, then the menu is used again.
    w.pageControl->setCurrentWidget(w.tabNotes);
    EXPECT_TRUE(mainWindow().runHandler("mnuYourCompanyClick"));
    // The second click reuses the same window rather than making another.
    EXPECT_EQ(ui::WindowRegistry::instance().find<TfrmCompany>("frmCompany"), &w);
    // Showing again returns to the data page.
    EXPECT_EQ(w.pageControl->currentWidget(), w.tabData);
}

TEST_F(CompanyFormTest, YearsAreTypedWithTwoDigits)
{
    struct Case {
        const char* typed;
        QVariant year;      // stored; invalid when refused
        QString message;    // on leaving the field, or on saving
        bool saves;
    };
    // Two digits give a century: "90" is 1990 and "49" is 2049. "89" gives 1989, which the header
    // takes but saving refuses. Three digits are refused with a request for two, and letters by
    // the field's number conversion.
    const Case cases[] = {
        {"89", 1989, "Tahun pembukuan harus lebih dari 1989 ", false},
        {"90", 1990, {}, true},
        {"49", 2049, {}, true},
        {"100", {}, "Tahun pembukuan tidak sesuai...\nMasukkan 2 digit tahunnya.", false},
        {"ab", {}, "'ab' bukan angka yang sah untuk data 'FiscalYear'.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        TfrmCompany& w = open();
        // Read through the other connection, so it is the saved value.
        const QVariant before = stored("FiscalYear");
        EXPECT_EQ(w.edFiscalYear->text(), before.toString());
        w.edFiscalYear->setFocus();
        // With the focus the field shows only the last two digits, e.g. 2024 as "24".
        EXPECT_EQ(w.edFiscalYear->text(), before.toString().mid(2));
        type(w.edFiscalYear, c.typed);
        if (c.year.isValid()) {
            // The header holds the window's unsaved record.
            EXPECT_EQ(w.header().value("FiscalYear").toInt(), c.year.toInt());
        }
        w.findChild<QPushButton*>("btnOK")->click();
        if (c.saves) {
            EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join("|").toStdString();
            EXPECT_EQ(stored("FiscalYear").toInt(), c.year.toInt());
            // Saving also refreshes the session's company record.
            EXPECT_EQ(core::Session::current().company().number("FiscalYear"), c.year.toInt());
        } else {
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.messages.front().text, c.message);
            // A refused save writes nothing; Cancel then closes the window.
            EXPECT_EQ(stored("FiscalYear"), before);
            window->findChild<QPushButton*>("btnCancel")->click();
        }
        // Lets the closed window be deleted, so the next pass opens a fresh one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The period years read the same way, with the period's own range.
    TfrmCompany& w = open();
    // "25" gives 2025 for the period year; the period number 13 is refused and 3 is accepted.
    type(w.edDefaultPeriodYYYY, "25");
    type(w.edDefaultPeriodPP, "13");
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.lastText().contains("Default Period")) << prompter.lastText().toStdString();
    type(w.edDefaultPeriodPP, "3");
    w.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(stored("DefaultPeriodYYYY").toInt(), 2025);
    EXPECT_EQ(stored("DefaultPeriodPP").toInt(), 3);
}

TEST_F(CompanyFormTest, TheFiscalYearMovesForwardOnlyWhileNoDocumentExists)
{
    struct Case {
        const char* insert;
        const char* kind;
    };
    // Each case adds a row of another kind; the message names the kind that blocks the move.
    const Case cases[] = {
        {"INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate, Amount)\n"
         "VALUES (1, 2024, 1, 'JV', 1, '2024-01-01', 0)",
         "Sudah Ada Histori Buku Besar."},
        {"INSERT INTO ARInv (ARInvoiceID) VALUES (1)", "Sudah Ada AR Invoice."},
        {"INSERT INTO APInv (APInvoiceID) VALUES (1)", "Sudah Ada AP Invoice."},
        {"INSERT INTO JV (JVID) VALUES (1)", "Sudah Ada Journal Umum."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Rows pile up over the passes, yet each pass expects only the newest kind in the message.
        other->exec(c.insert);   // each kind comes before the ones added earlier
        prompter.messages.clear();
        TfrmCompany& w = open();
        // "25" is 2025, a year after the stored 2024: one message, and the header stays at 2024.
        type(w.edFiscalYear, "25");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.lastText(), QString("Tahun keuangan tidak bisa diubah kedepan dengan menginputnya disini...\n") +
                                           c.kind + "\nTekan Esc untuk membatalkan.\nGunakan tombol untuk memindahkan ke tahun depan");
        EXPECT_EQ(w.header().asInt("FiscalYear"), 2024);
        // Lowering it is accepted.
        prompter.messages.clear();
        type(w.edFiscalYear, "23");
        EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join("|").toStdString();
        EXPECT_EQ(w.header().asInt("FiscalYear"), 2023);
        // Cancel drops the lowered year, so each pass starts at 2024 again.
        w.findChild<QPushButton*>("btnCancel")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CompanyFormTest, DefaultAccountsAreTypedByTheirNumbers)
{
    TfrmCompany& w = open();
    QLineEdit* sales = w.edAccount[TfrmCompany::Sales];
    // The number box shows four digits, a phone box a phone number, and the account list
    // each account's number beside its name (the box itself shows the name).
    EXPECT_GT(sales->minimumWidth(), sales->fontMetrics().horizontalAdvance("0000"));
    EXPECT_GT(w.edPhone[0]->minimumWidth(), w.edPhone[0]->fontMetrics().horizontalAdvance("021-5551234"));
    QComboBox* accounts = w.cboAccount[TfrmCompany::Sales];
    // Column 0 holds the account's name and column 1 its number.
    ASSERT_EQ(accounts->model()->columnCount(), 2);
    EXPECT_EQ(accounts->model()->index(accounts->currentIndex(), 1).data().toString(), "4000");
    EXPECT_EQ(accounts->currentText(), accounts->model()->index(accounts->currentIndex(), 0).data().toString());

    type(sales, "9999");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(),
              "Kode akun '9999' tidak ditemukan...\r"
              "Masukkan nomer akun yang berbeda atau tekan Esc untuk membatalkan.");
    // Account 21 is the one numbered 4000; an unknown number leaves it set.
    EXPECT_EQ(w.header().asInt("DfltSalesGLAccountID"), 21);
    // Escape brings back the record's number and keeps the window open.
    QTest::keyClick(sales, Qt::Key_Escape);
    EXPECT_EQ(sales->text(), "4000");
    EXPECT_TRUE(w.isVisible());

    type(sales, "4001");
    // "4001" is account 22, and the list follows with that account's name.
    EXPECT_EQ(w.header().asInt("DfltSalesGLAccountID"), 22);
    EXPECT_EQ(w.cboAccount[TfrmCompany::Sales]->currentText(), "Penjualan Bahan Baku");
    // An empty entry sets the column to NULL.
    type(w.edAccount[TfrmCompany::Inventory], "");
    EXPECT_TRUE(w.header().isNull("DfltInventoryGLAccountID"));
    // The production accounts are set the same way.
    type(w.edAccount[TfrmCompany::MfgGainLoss], "5000");
    type(w.edAccount[TfrmCompany::Resource], "");
    // So is the sales-return account the sales returns post to.
    EXPECT_EQ(w.edAccount[TfrmCompany::SalesReturn]->text(), "4100");
    // "4101" is account 24.
    type(w.edAccount[TfrmCompany::SalesReturn], "4101");
    w.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(stored("DfltSalesGLAccountID").toInt(), 22);
    EXPECT_FALSE(stored("DfltInventoryGLAccountID").isValid());
    EXPECT_EQ(stored("MfgGainLossGLAccntID").toInt(), 27);
    EXPECT_FALSE(stored("DfltResourceGLAccntID").isValid());
    EXPECT_EQ(stored("DfltSalesReturnGLAccountID").toInt(), 24);

    // An identifier no account has is refused however it comes.
    TfrmCompany& again = open();
    // Puts the header in edit mode directly, past the edits and their checks.
    again.header().edit();
    // The record refuses an identifier that no account has, and keeps its value of 27.
    EXPECT_THROW(again.header().setValue("DfltCOGSGLAccountID", 999), std::exception);
    EXPECT_EQ(again.header().asInt("DfltCOGSGLAccountID"), 27);

    // A real box takes the focus from the edit, which reports its leaving once more: one box.
    again.header().cancel();
    QLineEdit* cogs = again.edAccount[TfrmCompany::COGS];
    prompter.messages.clear();
    // While the message is up, sends the edit a focus-out like a real box taking the focus, and
    // answers with the request's close result.
    prompter.onMessage = [&](const services::MessageRequest& r) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(cogs, &out);
        return r.closeResult;
    };
    type(cogs, "9998");
    // Removes the hook so later messages are recorded plainly again.
    prompter.onMessage = nullptr;
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(CompanyFormTest, TheAccountAndCurrencyButtonsOpenTheirListsAtTheRecordsValue)
{
    // Without the ledger's windows the buttons are off.
    core::moduleLinks() = {};
    EXPECT_FALSE(open().btnAccount[TfrmCompany::COGS]->isEnabled());
    window->btnCancelClick();

    std::vector<std::pair<QString, std::optional<qint64>>> opened;
    // Each callback records which list it was asked to open and at which identifier.
    core::moduleLinks().openAccountsAt = [&](std::optional<qint64> id) { opened.emplace_back("accounts", id); };
    core::moduleLinks().openCurrenciesAt = [&](std::optional<qint64> id) { opened.emplace_back("currencies", id); };
    TfrmCompany& w = open();
    w.btnAccount[TfrmCompany::COGS]->click();
    w.btnCurrencies->click();
    type(w.edAccount[TfrmCompany::Inventory], "");
    // With the field emptied, the accounts list opens at no account.
    w.btnAccount[TfrmCompany::Inventory]->click();
    // Links are cleared before the assertions, so a failed ASSERT cannot leave them set.
    core::moduleLinks() = {};
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], std::make_pair(QString("accounts"), std::optional<qint64>(27)));
    EXPECT_EQ(opened[1].first, "currencies");
    EXPECT_EQ(opened[1].second, stored("DefaultCurrencyID").toLongLong());
    EXPECT_EQ(opened[2], std::make_pair(QString("accounts"), std::optional<qint64>()));
}

TEST_F(CompanyFormTest, ClosingAsksToKeepChangesAndSavingRefreshesTheMainWindow)
{
    TfrmCompany& w = open();
    type(w.edAddressLine2, "Bandung");
    // Cancel on the save question keeps the window open with the edit pending.
    prompter.answers = {services::mrCancel};
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompter.lastText(), "Simpan perubahan data?");
    EXPECT_EQ(w.header().asString("AddressLine2"), "Bandung");

    // OK writes the row and updates the session's company record.
    w.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(stored("AddressLine2").toString(), "Bandung");
    EXPECT_EQ(core::Session::current().company().text("AddressLine2"), "Bandung");
}

TEST_F(CompanyFormTest, AnEmptyCompanyTableStartsANewRow)
{
    other->exec("DELETE FROM Company");
    // The main window rereads its company record, now empty, before the window opens.
    mainWindow().refreshCompanyRecord();
    TfrmCompany& w = open();
    // An empty table puts the header into insert mode with these defaults.
    EXPECT_EQ(w.header().state(), db::DatasetState::Insert);
    EXPECT_EQ(w.header().asInt("CompanyNo"), 1);
    EXPECT_EQ(w.header().asInt("FiscalYear"), 2024);
    EXPECT_EQ(w.header().asInt("ARInvoiceCopies"), 1);
    EXPECT_EQ(w.header().asString("ApplicationVersion"), "2020.1");
    // Untouched, it goes without a question and writes nothing.
    w.close();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(stored("CompanyNo").isValid());
}

TEST_F(CompanyFormTest, TheYearEndMovesTheBooksToTheNextYearAtOnce)
{
    {
        TfrmCompany& w = open();
        // The test has not set yearEndStep yet, so the button is off.
        EXPECT_FALSE(w.btnYearEnd->isEnabled());   // no year-end dialog yet
        // Closed and deleted before the hook is set, so the next open builds a new window.
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int closes = 0;
    // Counts each call; the comma expression increments, then returns true.
    TfrmCompany::yearEndStep = [&](QWidget*) { return ++closes, true; };
    TfrmCompany& w = open();
    ASSERT_TRUE(w.btnYearEnd->isEnabled());
    // Editing the default period leaves changes pending.
    type(w.edDefaultPeriodYYYY, "24");
    type(w.edDefaultPeriodPP, "7");

    // Pending changes: "No" ends the step before the year-end dialog.
    prompter.answers = {services::mrNo};
    w.btnYearEndClick();
    EXPECT_EQ(closes, 0);

    // The messages were not cleared, so the three counted are the "No" question plus two from this
    // click, both answered Yes.
    prompter.answers = {services::mrYes, services::mrYes};
    w.btnYearEndClick();
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.lastText(), "Akhir tahun: Tutup Buku 2024?\n\nSisa saldo dan yang lainnya telah dipindahkan. "
                                   "Anda dapat mencetak laporan keuangan tahun 2025.  Anda bisa meninggalkan 2024, "
                                   "buka kembali jika akan ada banyak transaksi.");
    // The remembered fiscal year follows the new year.
    EXPECT_EQ(w.FiscalYearOldValue, 2025);
    // Written already: "&Batal" cannot take the new year back.
    w.findChild<QPushButton*>("btnCancel")->click();
    // The year-end step saved 2025, overwriting the typed period 2024/7 with period 1 of 2025.
    EXPECT_EQ(stored("FiscalYear").toInt(), 2025);
    EXPECT_EQ(stored("DefaultPeriodYYYY").toInt(), 2025);
    EXPECT_EQ(stored("DefaultPeriodPP").toInt(), 1);
    // The working and entry period bounds all move to the start of 2025 as well.
    for (const char* bound : {"WPeriodFrom", "WPeriodTo", "EPeriodFrom", "EPeriodTo"}) {
        EXPECT_EQ(stored((std::string(bound) + "YYYY").c_str()).toInt(), 2025) << bound;
        EXPECT_EQ(stored((std::string(bound) + "PP").c_str()).toInt(), 1) << bound;
    }
    EXPECT_EQ(core::Session::current().company().number("FiscalYear"), 2025);
}

TEST_F(CompanyFormTest, EnterOnAFocusedButtonPressesIt)
{
    TfrmCompany& w = open();
    type(w.edAddressLine2, "Bogor");
    auto* ok = w.findChild<QPushButton*>("btnOK");
    ok->setFocus();
    // Return on a focused button presses it rather than going to a default button.
    QTest::keyClick(ok, Qt::Key_Return);
    // The window may already be deleted, so the pointer is checked before visibility.
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(stored("AddressLine2").toString(), "Bogor");
}

TEST_F(CompanyFormTest, ThePeriodWindowsCurrencyAndPayablesOptionsAreKept)
{
    // A second currency, id 7, with its own account ids, to choose below.
    other->exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID, "
        "ARGLAccountID, ARDiscGLAccountID) VALUES (7, 'USD', 15000, 15, 6, 3, 24)");
    TfrmCompany& w = open();
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* column;
        int stored;
    } fields[] = {
        {w.edWPeriodFromYYYY, "24", "WPeriodFromYYYY", 2024}, {w.edWPeriodFromPP, "2", "WPeriodFromPP", 2},
        {w.edWPeriodToYYYY, "25", "WPeriodToYYYY", 2025},     {w.edWPeriodToPP, "11", "WPeriodToPP", 11},
        {w.edEPeriodFromYYYY, "23", "EPeriodFromYYYY", 2023}, {w.edEPeriodFromPP, "1", "EPeriodFromPP", 1},
        {w.edEPeriodToYYYY, "26", "EPeriodToYYYY", 2026},     {w.edEPeriodToPP, "12", "EPeriodToPP", 12},
    };
    // Period years are typed with two digits and stored with four, e.g. "26" as 2026; period
    // numbers are stored as typed.
    for (const auto& f : fields) type(f.edit, f.typed);
    w.cboCurrency->setCurrentIndex(w.cboCurrency->findText("USD"));
    // setCurrentIndex does not emit activated, so the signal a user's pick would give is emitted
    // by hand.
    emit w.cboCurrency->activated(w.cboCurrency->currentIndex());
    w.pageControl->setCurrentWidget(w.tabAP);
    w.chkAPInvPONumbers->click();
    w.chkAPInvDescriptions->click();
    w.pageControl->setCurrentWidget(w.tabAR);
    w.chkAutoCreateInvoice->click();
    w.findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join("|").toStdString();
    for (const auto& f : fields) EXPECT_EQ(stored(f.column).toInt(), f.stored) << f.column;
    // The default currency is stored as an id; its name is read through the Currency table.
    auto st =
        other->prepare("SELECT CurrencyName FROM Currency WHERE CurrencyID = (SELECT DefaultCurrencyID FROM Company)");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "USD");
    EXPECT_EQ(stored("APInvPONumbers").toInt(), 1);
    EXPECT_EQ(stored("APInvDescriptions").toInt(), 1);
    EXPECT_EQ(stored("AutoCreateInvoice").toInt(), 1);
    // Opened again, the window shows what was stored.
    TfrmCompany& again = open();
    EXPECT_EQ(again.edWPeriodToPP->text(), "11");
    EXPECT_EQ(again.cboCurrency->currentText(), "USD");
    EXPECT_TRUE(again.chkAPInvDescriptions->isChecked());
}
