/*
 * Exercises the currency editor, the currency list and the currency report against the fixture
 * database. newCurrency fills a new TfrmCurrency's name, rate and six account-number fields, and
 * stored() reads one column back from the Currency table after save(). Each account field is a
 * core::AccountNumberField: numberEntered() looks up the typed number and either puts the account
 * id in the editor's header or throws with the text the user sees. Messages and answers pass
 * through the fixture's prompter, so a test queues answers before an action that asks and reads
 * lastText() after one that refuses. One test runs only against a database server.
 */
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

#include "PickerFixture.h"
#include "core/AccountNumberField.h"
#include "ledger/CurrenciesForm.h"
#include "ledger/CurrenciesReport.h"
#include "ledger/CurrencyForm.h"
#include "ledger/GLAccountSearchForm.h"
#include "platform/report/PageModel.h"
#include "platform/services/Prompter.h"
#include "support/ServerCut.h"

using namespace ledger_test;

namespace {

// The account numbers typed into the six account edits, in the editor's order.
struct Accounts {
    // The defaults fill the four accounts that every save in the refusal cases needs.
    // Gain-and-loss, required once the rate is not 0, and write-off start empty.
    const char* ap = "2100";
    const char* gainLoss = "";
    const char* ar = "1100";
    const char* apDisc = "4100";
    const char* arDisc = "4100";
    const char* writeOff = "";
};

class CurrenciesTest : public PickerFixture {
protected:
    // The editor is created with new and returned by reference. The refusal tests delete theirs
    // before building the next one.
    TfrmCurrency& newCurrency(const QString& name, const QString& rate, const Accounts& a = {})
    {
        auto* editor = new TfrmCurrency(db());
        editor->openNew();
        editor->show();
        type(editor->edCurrencyName, name);
        type(editor->edExchangeRate, rate);
        const std::pair<const char*, const char*> numbers[] = {
            {"APGLAccountID", a.ap},   {"GainLossExchangeGLAccntID", a.gainLoss}, {"ARGLAccountID", a.ar},
            {"APDiscGLAccountID", a.apDisc}, {"ARDiscGLAccountID", a.arDisc},  {"DfltWriteOffGLAccountID", a.writeOff}};
        // Each number is set and then numberEntered() is called, as when the user leaves the
        // field. An empty number clears the account. An unknown number throws, so callers pass
        // only numbers that exist in the chart.
        for (const auto& [field, number] : numbers) {
            core::AccountNumberField* f = editor->account(field);
            f->edit->setText(number);
            f->numberEntered();
        }
        return *editor;
    }
    QVariant stored(const QString& column, int currencyId)
    {
        // The column name is put straight into the SQL text; only the currency id is bound.
        auto st = db().prepare(("SELECT " + column + " FROM Currency WHERE CurrencyID = :id").toStdString());
        st.bind(":id", currencyId);
        // Returns an invalid QVariant when no currency has that id.
        return st.step() ? st.getValue(0) : QVariant();
    }
};

TEST_F(CurrenciesTest, ACurrencyIsSavedWithItsRateAndAccountsAndShowsThemWhenOpenedAgain)
{
    Accounts a;
    a.gainLoss = "1200";
    a.writeOff = "1100";
    TfrmCurrency& editor = newCurrency("USD", "15250.5", a);
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(stored("CurrencyID", 1).toInt(), 1);   // the first currency
    EXPECT_DOUBLE_EQ(stored("ExchangeRate", 1).toDouble(), 15250.5);
    // The fixture chart maps 2100 to id 3, 1200 to id 2 and 1100 to id 1, which the stored ids
    // must match.
    EXPECT_EQ(stored("APGLAccountID", 1).toInt(), 3);
    EXPECT_EQ(stored("GainLossExchangeGLAccntID", 1).toInt(), 2);
    EXPECT_EQ(stored("ARGLAccountID", 1).toInt(), 1);
    EXPECT_EQ(stored("DfltWriteOffGLAccountID", 1).toInt(), 1);

    auto* again = new TfrmCurrency(db());
    ASSERT_TRUE(again->openRecord(1));
    again->show();
    // A reopened currency shows its name as the window title.
    EXPECT_EQ(again->windowTitle(), "USD");
    EXPECT_EQ(again->account("GainLossExchangeGLAccntID")->edit->text(), "1200");
    EXPECT_EQ(again->account("APDiscGLAccountID")->edit->text(), "4100");
    // Clearing the write-off account's number clears the account.
    again->account("DfltWriteOffGLAccountID")->edit->clear();
    again->account("DfltWriteOffGLAccountID")->numberEntered();
    ASSERT_TRUE(again->save());
    EXPECT_TRUE(stored("DfltWriteOffGLAccountID", 1).isNull());
}

TEST_F(CurrenciesTest, AfterTheServerDroppedTheConnectionTheEditorKeepsItsInputAndSavesAgain)
{
    if (!testing_support::onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
    Accounts a;
    a.gainLoss = "1200";
    TfrmCurrency& editor = newCurrency("USD", "15250.5", a);
    // Drops the session from the server side. The first save after that must fail and report it.
    testing_support::cutServerConnection(db());   // the server restarted meanwhile
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(prompter.lastText().contains("Hubungan ke server database terputus")) << prompter.lastText().toStdString();
    // The message shown must not include the server's error code or the statement text.
    EXPECT_FALSE(prompter.lastText().contains("57P01"));
    EXPECT_FALSE(prompter.lastText().contains("INSERT"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.edCurrencyName->text(), "USD");
    // The editor kept its input, so the same save succeeds once connected again.
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();   // connected again
    EXPECT_DOUBLE_EQ(stored("ExchangeRate", 1).toDouble(), 15250.5);
}

TEST_F(CurrenciesTest, SavingRefusesTheFirstMissingValueOnItsPage)
{
    struct Case {
        const char* name;
        const char* rate;
        Accounts accounts;
        const char* message;   // null: saved
        bool onAccountsPage;
    };
    // Each copy blanks exactly one of the four accounts, so each case shows which field is
    // reported first.
    Accounts noAP, noAR, noAPDisc, noARDisc, withGainLoss;
    noAP.ap = "";
    noAR.ar = "";
    noAPDisc.apDisc = "";
    noARDisc.arDisc = "";
    withGainLoss.gainLoss = "1200";
    const Case cases[] = {
        {"", "1", withGainLoss, "Data 'Mata Uang' harus diisi.", false},
        {"EUR", "0", noAP, "Data 'Kode Akun Pembayaran (AP)' harus diisi.", true},
        {"EUR", "0", noAR, "Data 'Kode Akun Penerimaan (AR)' harus diisi.", true},
        {"EUR", "0", noAPDisc, "Data 'Kode Akun Diskon Akun Pembayaran (AP)' harus diisi.", true},
        {"EUR", "0", noARDisc, "Data 'Kode Akun Diskon Akun Penerimaan (AR)' harus diisi.", true},
        // A rate other than 0 needs the gain-and-loss account; rate 0 does not.
        {"EUR", "1", Accounts{}, "Data 'Kode Akun Laba/Rugi Nilai Tukar' harus diisi jika nilai tukar diisi.", true},
        {"EUR", "0", Accounts{}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "saved");
        prompter.messages.clear();
        TfrmCurrency& editor = newCurrency(c.name, c.rate, c.accounts);
        editor.pageControl->setCurrentIndex(c.onAccountsPage ? 0 : 1);   // the other page in front
        // save() returns true exactly for the case without a message.
        EXPECT_EQ(editor.save(), c.message == nullptr);
        if (!c.message) continue;
        EXPECT_EQ(prompter.lastText(), c.message);
        // A refused save must bring forward the page that holds the missing field.
        EXPECT_EQ(editor.pageControl->currentWidget(), c.onAccountsPage ? editor.tabAccounts : editor.tabData);
        // Only refused editors reach this point; the saved one is skipped by the continue above.
        delete &editor;
    }
}

TEST_F(CurrenciesTest, AccountNumbersAreLookedUpExactlyAndEscPutsTheStoredOneBack)
{
    TfrmCurrency& editor = newCurrency("SGD", "0");
    core::AccountNumberField* ap = editor.account("APGLAccountID");
    ap->edit->setText("21");
    // "21" is only the beginning of 2100, and the lookup needs the whole number, so it throws.
    EXPECT_THROW(ap->numberEntered(), std::exception);
    try {
        // Entered a second time only to read the exception's text.
        ap->numberEntered();
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Kode akun '21' tidak ditemukan...\rMasukkan nomer akun yang berbeda "
                                               "atau tekan Esc untuk membatalkan.");
    }
    // Escape puts back the number of the account still held, 2100.
    QTest::keyClick(ap->edit, Qt::Key_Escape);
    EXPECT_EQ(ap->edit->text(), "2100");
    // A deleted account stays listed but cannot be stored.
    ap->edit->setText("1400");
    // 1400 belongs to a deleted account: it is refused and the header keeps id 3.
    EXPECT_THROW(ap->numberEntered(), std::exception);
    EXPECT_EQ(editor.header().asInt("APGLAccountID"), 3);
}

TEST_F(CurrenciesTest, AnUnknownAccountNumberShowsOneBoxWhenTheBoxTakesTheFocus)
{
    TfrmCurrency& editor = newCurrency("NZD", "0");
    core::AccountNumberField* ap = editor.account("APGLAccountID");
    prompter.messages.clear();
    // A real box takes the focus from the edit, which reports its leaving once more.
    prompter.onMessage = [&](const services::MessageRequest& r) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(ap->edit, &out);
        return r.closeResult;
    };
    ap->edit->setFocus();
    ap->edit->selectAll();
    QTest::keyClicks(ap->edit, "21");
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(ap->edit, &leave);
    // Reset so later messages do not send focus events.
    prompter.onMessage = nullptr;
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().startsWith("Kode akun '21' tidak ditemukan"));
    delete &editor;
}

TEST_F(CurrenciesTest, F4InAnAccountEditPicksTheAccountUnderIt)
{
    TfrmCurrency& editor = newCurrency("JPY", "0");
    core::AccountNumberField* ar = editor.account("ARGLAccountID");
    inModal(
        [&](QDialog& d) {
            auto& picker = static_cast<ledger::TfrmGLAccountSearch&>(d);
            // The picker starts on the field's current account, 1100. Typing "12" moves it to
            // 1200, and Return accepts that.
            EXPECT_EQ(picker.GLAccount(), "1100");   // starts at the currency's account
            QTest::keyClick(picker.editFindGLAccount, '1');
            QTest::keyClick(picker.editFindGLAccount, '2');
            QTest::keyClick(picker.editFindGLAccount, Qt::Key_Return);
        },
        [&] { QTest::keyClick(ar->edit, Qt::Key_F4); return 0; });
    EXPECT_EQ(editor.header().asInt("ARGLAccountID"), 2);
    EXPECT_EQ(ar->edit->text(), "1200");
}

TEST_F(CurrenciesTest, NewKeysCountDeletedCurrenciesAndNamesStayUnique)
{
    // Ids 1 to 3 are taken, one of them by a deleted currency.
    db().exec("INSERT INTO Currency (CurrencyID, CurrencyName, APGLAccountID, ARGLAccountID, APDiscGLAccountID,"
              " ARDiscGLAccountID, DeletedAt) VALUES (1, 'IDR', 3, 1, 4, 4, NULL), (2, 'USD', 3, 1, 4, 4, NULL),"
              " (3, 'AUD', 3, 1, 4, 4, '2024-02-01 10:00:00')");
    // "usd" differs from the stored "USD" only in case and is still refused as a duplicate,
    // leaving the editor open.
    TfrmCurrency& same = newCurrency("usd", "0");
    EXPECT_FALSE(same.save());
    EXPECT_EQ(prompter.lastText(), "Nama mata uang harus unik.");
    EXPECT_TRUE(same.isVisible());
    TfrmCurrency& next = newCurrency("EUR", "0");
    ASSERT_TRUE(next.save());
    // The new currency gets id 4, so the deleted row's id 3 is not given out again.
    EXPECT_EQ(stored("CurrencyName", 4).toString(), "EUR");
}

TEST_F(CurrenciesTest, TheListDeletesByMarkingTheTimeAndPrintsOnlyLiveCurrencies)
{
    db().exec("INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
              " APDiscGLAccountID, ARDiscGLAccountID, DeletedAt) VALUES"
              " (1, 'USD', 15000, 3, 1, 4, 4, NULL), (2, 'EUR', 16500.25, 3, 1, 4, 4, NULL),"
              " (3, 'AUD', 10000, 3, 1, 4, 4, '2024-02-01 10:00:00')");
    ledger::registerCurrencyWindows();
    // Opens the list with currency 2 (EUR) as the current record; the deleted AUD is not among the
    // two records.
    auto* list = qobject_cast<TfrmCurrencies*>(ledger::openCurrenciesAt(2));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->query().recordCount(), 2);
    EXPECT_EQ(list->query().asString("CurrencyName"), "EUR");

    // Answers are queued before each delete: Cancel leaves DeletedAt null, and OK stamps it with
    // the fixture clock's time and drops the row from the list.
    prompter.answers.push_back(services::mrCancel);
    list->mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus 'EUR'?");
    EXPECT_TRUE(stored("DeletedAt", 2).isNull());
    prompter.answers.push_back(services::mrOk);
    list->mnuDeleteClick();
    EXPECT_EQ(stored("DeletedAt", 2).toString(), "2024-03-15 14:05:09");   // the clock's time
    EXPECT_EQ(list->query().recordCount(), 1);

    TrptCurrencies report(db(), false);
    const report::Document doc = report.render();
    QStringList names;
    // Collects every CurrencyName item across all pages: EUR, just deleted, and AUD, deleted
    // earlier, must both be absent.
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.name == QLatin1String("CurrencyName")) names << item.text;
    EXPECT_EQ(names, QStringList({"USD"}));
}

}  // namespace
