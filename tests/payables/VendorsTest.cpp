/*
 * Exercises the payables vendor editor, the vendor list with its filter and find dialogs, and the
 * vendor report, all against the company file PayablesFixture sets up, whose vendors, counters and
 * invoices the expected values depend on. The helpers drive the windows as a user would: list()
 * shows the registered list window, filterBy() answers the modal filter dialog through a
 * ModalScript queued before the menu slot runs, newVendor() opens a fresh editor and waits until
 * it is active, and type() replaces an edit's text by keystrokes. Messages the code shows are
 * caught by the fixture's prompter, which the tests read back.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "PayablesFixture.h"
#include "core/ModalScript.h"
#include "core/WebAddress.h"
#include "payables/VendorForm.h"
#include "payables/VendorRules.h"
#include "payables/VendorsForm.h"
#include "payables/VendorsReport.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

using namespace payables_test;

namespace {

class VendorsTest : public PayablesFixture {
protected:
    // The window is found or made under its object name; the reopening test expects
    // payables::openVendorsAt to hand back this same window.
    TfrmVendors* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmVendors>("frmVendors");
        l->show();
        return l;
    }
    // The filter dialog is modal, so its answers must be queued in the script before the slot
    // opens it. radio is a pointer to member choosing which suspended-state button to check, for
    // example &TfrmVendorsFilter::radioSuspendedYes.
    void filterBy(TfrmVendors* l, int currency, QRadioButton* TfrmVendorsFilter::*radio)
    {
        testing_support::ModalScript script;
        script.then<TfrmVendorsFilter>("frmVendorsFilter", [&](TfrmVendorsFilter& f) {
            f.setCurrencyID(currency);
            (f.*radio)->setChecked(true);
            f.btnOK->click();
        });
        // The slot is called by name, as the menu calls it; script.done() shows the dialog
        // appeared and the scripted step ran. Being an ASSERT inside a helper, a failure only
        // returns from filterBy and the calling test carries on.
        QMetaObject::invokeMethod(l, "mnuFilterClick");
        ASSERT_TRUE(script.done());
    }
    TfrmVendor* newVendor()
    {
        auto* editor = new TfrmVendor(db());
        // The number is visible in the editor before any save, which is why two open editors show
        // consecutive numbers in the test below.
        editor->openNew();
        editor->show();
        editor->activateWindow();
        // Key clicks go to the active window; without this wait the keystrokes sent by type()
        // could land elsewhere.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        return editor;
    }
    // selectAll makes the typed text replace what is there, and an empty text is entered by
    // deleting that selection, since keyClicks with nothing types nothing. The tests read the
    // record straight after type(), for example header().value("WebPage"), and expect the text to
    // be there once Return has been pressed.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// Each case stores the next vendor number and the next vendor id, then takes one pair. The number
// restarts at 1001 when the stored value lies outside 1001..10000000: 1000 and 10000001 both give
// "1001", while 10000000 is still handed out. For the id, 0 gives 10000 but 12 is kept as it is.
TEST_F(VendorsTest, NewVendorsAreNumberedFromTheCounterWithItsRestartRule)
{
    const struct {
        qint64 nextNo, nextId;
        const char* number;
        qint64 id;
    } cases[] = {
        {1000, 0, "1001", 10000},
        {10000001, 12, "1001", 12},
        {1001, 10000, "1001", 10000},
        {10000000, 10001, "10000000", 10001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextNo);
        db().prepare("UPDATE VendCtl SET NextVendorNo = :n, NextVendorID = :i")
            .bind(":n", QVariant(c.nextNo))
            .bind(":i", QVariant(c.nextId))
            .exec();
        const core::MasterNumbers taken = payables::takeVendorNumbers(db());
        EXPECT_EQ(taken.number, c.number);
        EXPECT_EQ(taken.id, std::optional<int64_t>(c.id));
    }
    db().exec("DELETE FROM VendCtl");  // the first new vendor makes the row
    // Taking from the missing row hands out id 10000 and leaves 1002 and 10001 stored, one step
    // past the pair taken.
    EXPECT_EQ(payables::takeVendorNumbers(db()).id, std::optional<int64_t>(10000));
    EXPECT_EQ(rows("SELECT NextVendorNo, NextVendorID FROM VendCtl"), QStringList({"1002|10001"}));
}

TEST_F(VendorsTest, TwoOpenEditorsTakeConsecutiveNumbersAndAnAbandonedOneLeavesAGap)
{
    TfrmVendor* first = newVendor();
    TfrmVendor* second = newVendor();
    EXPECT_EQ(first->editVendorNo->text(), "1002");
    EXPECT_EQ(second->editVendorNo->text(), "1003");
    EXPECT_EQ(first->windowTitle(), "Supplier Baru");
    EXPECT_EQ(first->cboCurrency->currentText(), "Rupiah");  // the company's default
    EXPECT_FALSE(first->chkSuspended->isChecked());
    // Cancelling gives nothing back: the saved vendor keeps 1003 and the counter afterwards stands
    // at 1004, so 1002 is never used.
    first->btnCancelClick();
    type(second->editVendorName, "Sinar Baru");
    ASSERT_TRUE(second->save()) << prompter.lastText().toStdString();
    // CurrencyID 1 is the default the editor filled in and Suspended 0 the unchecked box; the id
    // 10006 comes from the id counter, which runs apart from the vendor number.
    EXPECT_EQ(rows("SELECT VendorID, VendorNo, CurrencyID, Suspended FROM Vendor WHERE VendorName = 'Sinar Baru'"),
              QStringList({"10006|1003|1|0"}));
    EXPECT_EQ(rows("SELECT NextVendorNo, NextVendorID FROM VendCtl"), QStringList({"1004|10007"}));

    // A second connection never takes a number this one took.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // The two connections take five numbers each, alternating; the set reaches ten only if no
    // number went to both, since a QSet drops duplicates.
    QSet<QString> numbers;
    for (int i = 0; i < 5; ++i) {
        numbers << payables::takeVendorNumbers(db()).number << payables::takeVendorNumbers(*other).number;
    }
    EXPECT_EQ(numbers.size(), 10);
    delete second;
}

TEST_F(VendorsTest, ASaveIsRefusedWithTheFieldsMessageAndTheEditorKeepsTheInput)
{
    // Each case lets exactly one rule fail and names the message and the widget that must get the
    // focus. The uniqueness check ignores case: "b-02" clashes with the stored "B-02", and a
    // deleted vendor's number, "c-03", still counts as taken.
    const struct {
        const char* number;
        const char* name;
        bool currency;
        const char* message;
        const char* focused;
    } cases[] = {
        {"", "Baru", true, "Data 'No. Supplier' harus diisi!", "editVendorNo"},
        {"X-1", "", true, "Data 'Nama Supplier' harus diisi!", "editVendorName"},
        {"X-1", "Baru", false, "Data 'Mata Uang' harus diisi!", "cboCurrency"},
        {"b-02", "Baru", true, "No. Supplier harus unik.", "editVendorNo"},  // "B-02" exists
        {"c-03", "Baru", true, "No. Supplier harus unik.", "editVendorNo"},  // deleted, still taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TfrmVendor* editor = newVendor();
        type(editor->editVendorNo, c.number);
        type(editor->editVendorName, c.name);
        // The currency box sits on the policy tab, so that tab is shown for the box to take focus
        // and Delete to clear it; returning to the data tab means the refused save has to bring
        // the focus across tabs to cboCurrency.
        if (!c.currency) {
            editor->pageControl->setCurrentWidget(editor->tabPolicy);
            editor->cboCurrency->setFocus();
            QTest::keyClick(editor->cboCurrency, Qt::Key_Delete);
            editor->pageControl->setCurrentWidget(editor->tabData);
        }
        EXPECT_FALSE(editor->save());
        EXPECT_EQ(prompter.lastText(), c.message);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
        EXPECT_EQ(editor->editVendorNo->text(), c.number);
        EXPECT_EQ(editor->editVendorName->text(), c.name);
        EXPECT_TRUE(editor->isNewDocument());
        editor->btnCancelClick();
    }
    // Five vendors were there before the loop; none of the refused saves wrote a row, though each
    // editor took a number when it opened.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendor").toInt(), 5);
}

TEST_F(VendorsTest, TheCurrencyStaysOnceAnyInvoiceNamesTheVendor)
{
    // The invoice is marked deleted yet still locks the currency: vendor 10000 keeps currency 1
    // and setValue throws, while vendor 10003, named by no invoice, takes currency 3.
    db().exec("INSERT INTO APInv (APInvoiceID, VendorID, DeletedAt) VALUES (1, 10000, '2024-02-01 08:00:00')");
    for (const auto& [vendor, changes] : {std::pair{10000, false}, {10003, true}}) {
        SCOPED_TRACE(vendor);
        auto* editor = new TfrmVendor(db());
        ASSERT_TRUE(editor->openRecord(vendor));
        editor->show();
        editor->header().edit();
        if (changes) {
            editor->header().setValue("CurrencyID", 3);
        } else {
            EXPECT_THROW(editor->header().setValue("CurrencyID", 3), ui::InputError);
        }
        EXPECT_EQ(editor->header().asInt("CurrencyID"), changes ? 3 : 1);
        editor->btnCancelClick();
    }
    EXPECT_FALSE(payables::vendorHasInvoices(db(), 10003));
}

TEST_F(VendorsTest, AWebAddressLosesALeadingHttpPrefixAndKeepsWhatFits)
{
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    const struct {
        QString typed;
        QVariant stored;
        QString opened;
    } cases[] = {
        {QString(), QVariant(), QString()},
        {"http://" + thirty, thirty.left(22), "http://" + thirty.left(22)},  // the edit takes 30 characters
        {"www.contoh.co.id", "www.contoh.co.id", "http://www.contoh.co.id"},
        {"https://aman.co.id", "https://aman.co.id", "https://aman.co.id"},
    };
    // RecordingShell keeps in opened the addresses it is asked to open; it is cleared before each
    // click so only that click's address is compared.
    services::RecordingShell shell;
    auto* editor = new TfrmVendor(db());
    ASSERT_TRUE(editor->openRecord(10000));
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        type(editor->editWebPage, c.typed);
        EXPECT_EQ(editor->header().value("WebPage"), c.stored);
        EXPECT_EQ(editor->btnWebPage->isEnabled(), !c.opened.isEmpty());
        shell.opened.clear();
        editor->btnWebPageClick();
        EXPECT_EQ(shell.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    }
    EXPECT_EQ(core::storedWebAddress("x.id http://y"), QVariant("x.id http://y"));
    editor->btnCancelClick();
}

TEST_F(VendorsTest, TheFilterBindsItsValuesAndDeletedVendorsNeverShow)
{
    TfrmVendors* l = list();
    EXPECT_EQ(l->windowTitle(), "Supplier");
    // The default order is by name with upper case before lower, so "bumi Raya" follows "Delta".
    // Column 4 shows money with thousands separators and two decimals; the second vendor shows
    // nothing there.
    EXPECT_EQ(column(l->query(), "VendorName"), QStringList({"Abadi Jaya", "Anugerah", "Delta", "bumi Raya"}));
    EXPECT_EQ(l->model()->data(l->model()->index(0, 4)).toString(), "1,500,000.00");
    EXPECT_EQ(l->model()->data(l->model()->index(1, 4)).toString(), "");

    filterBy(l, 3, &TfrmVendorsFilter::radioSuspendedYes);
    // The currency is bound as :fCurrencyID rather than written into the text, and the deleted-row
    // test stays in the condition, including the unfiltered one checked below.
    EXPECT_EQ(l->query().condition(),
              "WHERE (CurrencyID = :fCurrencyID) AND (Suspended = 1) AND (V.DeletedAt IS NULL)");
    EXPECT_EQ(l->windowTitle(), "Supplier (Filter)");
    EXPECT_EQ(column(l->query(), "VendorNo"), QStringList({"B-02"}));  // C-03 is deleted
    filterBy(l, 1, &TfrmVendorsFilter::radioSuspendedNo);
    EXPECT_EQ(column(l->query(), "VendorNo"), QStringList({"A-01", "a-04", "1001"}));
    filterBy(l, 0, &TfrmVendorsFilter::radioSuspendedAll);
    EXPECT_EQ(l->query().condition(), "WHERE V.DeletedAt IS NULL");
    EXPECT_EQ(l->windowTitle(), "Supplier");

    // A delete asks nothing and the row stays away after sorting, refreshing and reopening.
    ASSERT_TRUE(l->query().locate("VendorNo", "1001"));
    prompter.messages.clear();
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(scalar("SELECT DeletedAt FROM Vendor WHERE VendorID = 10004").toString(), "2024-03-15 14:05:09");
    l->mnuSortVendorNo->trigger();
    // Sorting by number puts "B-02" before "a-04" because upper case sorts first.
    EXPECT_EQ(column(l->query(), "VendorNo"), QStringList({"A-01", "B-02", "a-04"}));
    l->findChild<QAction*>("mnuRefresh")->trigger();
    EXPECT_EQ(l->query().recordCount(), 3);
    filterBy(l, 1, &TfrmVendorsFilter::radioSuspendedAll);
    ASSERT_EQ(payables::openVendorsAt(10003), l);  // the opener removes the filter
    EXPECT_EQ(l->windowTitle(), "Supplier");
    // After reopening the list shows the three remaining vendors and stands on vendor 10003, a-04.
    EXPECT_EQ(l->query().recordCount(), 3);
    EXPECT_EQ(l->query().asString("VendorNo"), "a-04");
}

TEST_F(VendorsTest, FindRefusesAnUnknownNumberAndAVendorTheFilterHides)
{
    TfrmVendors* l = list();
    // In both cases the dialog stays open after OK, so the script closes it with reject. A number
    // that exists but is filtered out is reported by the vendor's name, not by the number, and the
    // list stays on B-02 either way.
    filterBy(l, 3, &TfrmVendorsFilter::radioSuspendedAll);  // B-02 only
    const struct {
        const char* number;
        const char* message;
    } cases[] = {
        {"9999", "No. Supplier '9999' tidak ditemukan"},
        {"A-01", "'Abadi Jaya' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        bool stayedOpen = false;
        testing_support::ModalScript script;
        script.then<TfrmVendorsFind>("frmVendorsFind", [&](TfrmVendorsFind& f) {
            f.editVendorNo->setFocus();
            QTest::keyClicks(f.editVendorNo, c.number);
            f.btnOK->click();
            stayedOpen = f.isVisible();
            f.reject();
        });
        l->findChild<QAction*>("mnuFind")->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(l->query().asString("VendorNo"), "B-02");
    }
}

using testing_support::printed;

TEST_F(VendorsTest, TheReportPrintsTheListsRowsInItsOrder)
{
    TfrmVendors* l = list();
    filterBy(l, 1, &TfrmVendorsFilter::radioSuspendedAll);
    l->mnuSortVendorNo->trigger();
    // The report receives the list's own condition, order and bound values, so it prints the
    // list's rows in the list's sort, where "1001" comes before "A-01".
    TrptVendors report(db(), l->query().condition(), l->query().order(), l->listParameters(), false);
    EXPECT_EQ(printed(report, "VendorNo"), QStringList({"1001", "A-01", "a-04"}));
    EXPECT_EQ(printed(report, "Notes"), QStringList({"", "Langganan lama", ""}));
}

TEST_F(VendorsTest, TheVendorEditorOpensOnAStoredVendorOnly)
{
    // An unknown id gives nullptr; id 0 also gives nullptr but shows no message, which the cleared
    // prompter proves.
    QWidget* opened = payables::openVendorEditor(10000);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), "Abadi Jaya");
    EXPECT_EQ(payables::openVendorEditor(99999), nullptr);
    prompter.messages.clear();
    EXPECT_EQ(payables::openVendorEditor(0), nullptr);
    EXPECT_TRUE(prompter.messages.empty());
    opened->close();
}

}  // namespace
