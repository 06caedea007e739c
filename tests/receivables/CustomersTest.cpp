// The customer master: numbering from the counter row, the editor's rules and the list with
// its credit mark, filter, find and printed list.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QRadioButton>
#include <QTabWidget>

#include "ReceivablesFixture.h"
#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "core/WebAddress.h"
#include "platform/db/DbError.h"
#include "platform/report/PageModel.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/CContactForm.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerNumbering.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/ReceivablesModule.h"
#include "receivables/ShiptoForm.h"

using namespace receivables_test;

namespace {

class CustomersTest : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // Two currencies, IDR at rate 1 and USD at rate 15000; apart from the limits above,
        // customer 10001 is suspended and uses USD, 10003 is deleted, and the counter row proposes
        // number 2001 and identifier 10005.
        db().exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
            "APDiscGLAccountID, ARDiscGLAccountID) VALUES (1, 'IDR', 1, 3, 1, 3, 1), (2, 'USD', 15000, 3, 1, 3, 1);"
            // Limits and balances in ten-thousandths: 1,000 against 1,000; 0 against a huge balance;
            // 1,000 against 1,000.01.
            "UPDATE Customer SET CurrencyID = 1, CreditLimit = 10000000, Suspended = 0 WHERE CustomerID = 10000;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Suspended, CreditLimit,"
            " CustomerTypeID) VALUES"
            " (10001, '1002', 'CV Sentosa', 2, 1, 0, 2), (10002, '1003', 'UD Lancar', 1, 0, 10000000, 1),"
            " (10003, '1004', 'PT Dihapus', 1, 0, 0, 1);"
            "UPDATE Customer SET DeletedAt = '2024-01-01 08:00:00' WHERE CustomerID = 10003;"
            "INSERT INTO CBalance (CustomerID, Balance) VALUES (10000, 10000000), (10001, 999999990000),"
            " (10002, 10000100);"
            "INSERT INTO CustCtl (NextCustomerNo, NextCustomerID) VALUES (2001, 10005);");
        receivables::registerReceivablesWindows();
    }

    // Builds an editor on the heap; openNew takes a number pair from the counter at once, as the
    // first test shows when 1002 is proposed. The caller deletes the editor.
    TfrmCustomer& newCustomer()
    {
        auto* editor = new TfrmCustomer(db());
        editor->openNew();
        editor->show();
        return *editor;
    }
    // The counter row, as "NextCustomerNo|NextCustomerID".
    QStringList counter()
    {
        return testing_support::rowsAsText(db(), {"SELECT NextCustomerNo, NextCustomerID FROM CustCtl"});
    }
};

TEST_F(CustomersTest, NumbersComeFromTheCounterRowRestartOutsideTheirRangeAndCancelledOnesStayUsed)
{
    // Each call takes one pair and formats it as "number/identifier".
    const auto take = [&] {
        const receivables::CustomerNumbers n = receivables::takeCustomerNumbers(db());
        return n.customerNo + "/" + QString::number(n.customerId);
    };
    db().exec("DELETE FROM CustCtl");
    EXPECT_EQ(take(), "1001/10000");  // the first use creates the row
    EXPECT_EQ(take(), "1002/10001");
    // A stored next number of 10000001 or of 500 is out of range, so numbering restarts at 1001
    // while the identifier keeps counting. Traced: 1001/10000, 1002/10001, 1001/10002, 1001/10003,
    // then the editor takes 1002/10004, which leaves 1003|10005.
    for (const char* stored : {"10000001", "500"}) {
        db().exec(std::string("UPDATE CustCtl SET NextCustomerNo = ") + stored);
        EXPECT_EQ(take().section('/', 0, 0), "1001") << stored;
    }
    // A new customer that is cancelled leaves its numbers used.
    TfrmCustomer& editor = newCustomer();
    EXPECT_EQ(editor.editCustomerNo->text(), "1002");
    EXPECT_EQ(editor.windowTitle(), "Konsumen Baru");
    // Cancelling and deleting the editor does not give its pair back.
    editor.header().cancel();
    delete &editor;
    EXPECT_EQ(counter(), QStringList({"1003|10005"}));
}

TEST_F(CustomersTest, TwoUsersGetDifferentNumbersAndAHeldCounterStartsNoCustomer)
{
    // A second connection to the same company file acts as another user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    const receivables::CustomerNumbers mine = receivables::takeCustomerNumbers(db());
    const receivables::CustomerNumbers theirs = receivables::takeCustomerNumbers(*other);
    // Starting from 2001/10005, the two takes get 2001/10005 and 2002/10006.
    EXPECT_NE(mine.customerNo, theirs.customerNo);
    EXPECT_NE(mine.customerId, theirs.customerId);

    // With a 50 ms busy timeout, and the other connection holding the write lock through BEGIN
    // IMMEDIATE, openNew cannot take numbers and throws DbError.
    testing_support::setBusyTimeout(db(), 50);
    other->exec("BEGIN IMMEDIATE");
    auto* editor = new TfrmCustomer(db());
    EXPECT_THROW(editor->openNew(), db::DbError);
    other->exec("ROLLBACK");
    delete editor;
    // The failed attempt leaves the counter at 2003|10007 and adds no customer to the four from
    // the setup.
    EXPECT_EQ(counter(), QStringList({"2003|10007"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer").toInt(), 4);
}

TEST_F(CustomersTest, ANewCustomerTakesTheCompanyDefaultsAndNeedsNumberNameAndCurrency)
{
    TfrmCustomer& editor = newCustomer();
    // A new customer starts with statement printing ticked and a credit limit already set.
    EXPECT_TRUE(editor.chkPrintStatement->isChecked());
    // The backorder choice speaks the program's language and starts unticked.
    EXPECT_EQ(editor.chkAllowBackorders->text(), "Boleh Pesanan Tertunda:");
    EXPECT_FALSE(editor.chkAllowBackorders->isChecked());
    EXPECT_EQ(editor.header().asMoney("CreditLimit"), db::Money::fromDouble(9900000));
    // Each case is saved and refused in the order of the checks, number, then name, then currency;
    // the refusal shows its message and moves to the page and box that need fixing. The last case
    // shows that a number of letters passes on to the currency check.
    const struct {
        const char* number;
        const char* name;
        const char* message;
        QWidget* page;
        QWidget* focus;
    } cases[] = {
        {"", "Toko Baru", "Data 'No. Konsumen' harus diisi", editor.tabData, editor.editCustomerNo},
        {"2001", "", "Data 'Nama' harus diisi", editor.tabData, editor.editCustomerName},
        // No default currency in the company record.
        {"2001", "Toko Baru", "Data 'Mata Uang' harus dipilih", editor.tabPolicy, editor.cboCurrency},
        {"toko makmur", "Toko Baru", "Data 'Mata Uang' harus dipilih", editor.tabPolicy, editor.cboCurrency},
    };
    QApplication::setActiveWindow(&editor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from the first page so that the page switch can be seen.
        editor.pageControl->setCurrentIndex(0);
        type(editor.editCustomerNo, c.number);
        type(editor.editCustomerName, c.name);
        EXPECT_FALSE(editor.save());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(editor.pageControl->currentWidget(), c.page);
        EXPECT_EQ(editor.focusWidget(), c.focus);
    }
    // The refusals leave the record in edit mode.
    ASSERT_TRUE(editor.header().isEditing());
    editor.header().setValue("CurrencyID", 2);
    // 1001 already belongs to customer 10000, so the uniqueness check refuses it.
    editor.header().setValue("CustomerNo", "1001");  // Toko Makmur's
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(prompter.lastText(), "No. Konsumen harus unik.");
    // Edit mode is entered again in case the refusal ended it.
    if (!editor.header().isEditing()) editor.header().edit();
    editor.header().setValue("CustomerNo", "2001");
    // The saved row gets identifier 10005, taken by openNew, and number 2001, with statements
    // printed and not suspended.
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT CustomerID, CustomerNo, CurrencyID, PrintStatement, Suspended"
                                                 " FROM Customer WHERE CustomerName = 'Toko Baru'"}),
              QStringList({"10005|2001|2|1|0"}));
}

TEST_F(CustomersTest, TheCurrencyStaysOnceTheCustomerHasAnInvoiceEvenADeletedOne)
{
    // The invoice for customer 10000 is marked deleted, yet it still locks the currency.
    db().exec(
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, DeletedAt) VALUES (1, 10000, '10001', "
        "'2024-02-01 08:00:00')");
    const struct {
        qint64 customer;
        bool changes;
    } cases[] = {{10000, false}, {10002, true}};
    // Customer 10002 has no invoice, so its change saves; for 10000, setValue throws with the
    // message before any save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        auto* editor = new TfrmCustomer(db());
        ASSERT_TRUE(editor->openRecord(c.customer));
        editor->show();
        editor->header().edit();
        if (c.changes) {
            editor->header().setValue("CurrencyID", 2);
            EXPECT_TRUE(editor->save());
        } else {
            try {
                editor->header().setValue("CurrencyID", 2);
                ADD_FAILURE() << "the currency changed";
            } catch (const std::exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), "Mata uang tidak dapat diubah... \rSudah ada faktur piutang");
            }
            // Cancel drops the edit, so customer 10000 keeps currency 1.
            editor->header().cancel();
        }
        delete editor;
    }
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT CustomerID, CurrencyID FROM Customer WHERE CustomerID IN "
                                                 "(10000, 10002) ORDER BY 1"}),
              QStringList({"10000|1", "10002|2"}));
}

TEST_F(CustomersTest, WebAddressesAreStoredWithoutTheWebPrefix)
{
    // The typed text and the value expected to be stored; empty input stores a null QVariant.
    const struct {
        const char* typed;
        QVariant stored;
    } cases[] = {
        {"", QVariant()},
        {"www.maju.co.id", "www.maju.co.id"},
        {"http://www.maju.co.id", "www.maju.co.id"},
        {"http://www.sangat-panjang-sekali.co.id", "www.sangat-panjang-sek"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::storedWebAddress(c.typed), c.stored) << c.typed;
    auto* editor = new TfrmCustomer(db());
    ASSERT_TRUE(editor->openRecord(10000));
    editor->show();
    type(editor->editWebPage, "http://makmur.id");
    ASSERT_TRUE(editor->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT WebPage FROM Customer WHERE CustomerID = 10000").toString(), "makmur.id");
}

TEST_F(CustomersTest, OtherWindowsOpenTheEditorOnlyOnAStoredCustomer)
{
    // An identifier with no customer returns null and shows no message.
    EXPECT_EQ(receivables::openCustomerEditor(99999), nullptr);
    EXPECT_TRUE(prompter.messages.empty());
    QWidget* editor = receivables::openCustomerEditor(10002);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "UD Lancar");
    delete editor;
    db().exec("INSERT INTO ShipTo (ShiptoID, CustomerID, ShipToName) VALUES (1, 10002, 'Gudang')");
    // The second argument opens the editor on the delivery address page with its rows loaded; the
    // cast holds because the editor returned is a TfrmCustomer.
    auto* atShipto = static_cast<TfrmCustomer*>(receivables::openCustomerEditor(10002, true));
    ASSERT_TRUE(atShipto);
    EXPECT_EQ(atShipto->pageControl->currentWidget(), atShipto->tabShipto);
    EXPECT_EQ(atShipto->qryShipto().recordCount(), 1);
    delete atShipto;
}

TEST_F(CustomersTest, TwoEditorsOnDifferentCustomersSaveIndependently)
{
    auto* first = new TfrmCustomer(db());
    auto* second = new TfrmCustomer(db());
    // Each editor gets its own object name, the second one with a "_1" suffix.
    EXPECT_EQ(first->objectName(), "frmCustomer");
    EXPECT_EQ(second->objectName(), "frmCustomer_1");
    ASSERT_TRUE(first->openRecord(10000));
    ASSERT_TRUE(second->openRecord(10002));
    first->show();
    second->show();
    type(first->editCustomerName, "Toko Makmur Jaya");
    type(second->editPhone, "031-777");
    // Saving in the opposite order still changes only each editor's own field, so the first
    // customer's phone stays empty.
    ASSERT_TRUE(second->save()) << prompter.lastText().toStdString();
    ASSERT_TRUE(first->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT CustomerName, Phone FROM Customer WHERE CustomerID IN "
                                                 "(10000, 10002) ORDER BY CustomerID"}),
              QStringList({"Toko Makmur Jaya|", "UD Lancar|031-777"}));
    delete first;
    delete second;
}

TEST_F(CustomersTest, TheListMarksCustomersOverAPositiveLimitAndShowsOnlyLiveOnes)
{
    // Limit 0 with a huge balance; 1,000 against 1,000.01; no balance row.
    db().exec(
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, CreditLimit) VALUES"
        " (10004, '1005', 'Tanpa Saldo', 1, 10000000)");
    // The list holds the four live customers and leaves out deleted 10003; row 0 is CV Sentosa and
    // row 1 is Tanpa Saldo.
    TfrmCustomers list(db());
    list.show();
    QStringList marked;
    for (int row = 0; row < list.query().recordCount(); ++row) {
        const db::Record r = list.query().record(row);
        // A row counts as marked when its first cell has a background; each row's mark must agree
        // with overCreditLimit.
        if (list.model()->data(list.model()->index(row, 0), Qt::BackgroundRole).isValid())
            marked << r.asString("CustomerName");
        EXPECT_EQ(receivables::overCreditLimit(r), marked.contains(r.asString("CustomerName")));
    }
    // Only UD Lancar, at 1,000.01 against 1,000, is marked; Toko Makmur, at exactly its limit, CV
    // Sentosa, with limit 0, and Tanpa Saldo, with no balance row, are not.
    EXPECT_EQ(marked, QStringList({"UD Lancar"}));
    EXPECT_EQ(list.query().recordCount(), 4);
    EXPECT_EQ(list.model()->headerData(4, Qt::Horizontal).toString(), "Piutang");
    // Column 4 shows the balance in ten-thousandths as money, so CV Sentosa's 999999990000 reads
    // 99,999,999.00.
    EXPECT_EQ(list.model()->data(list.model()->index(0, 4)).toString(), "99,999,999.00");
    // Deleting asks nothing and tests nothing: the balance stays with the marked customer.
    ASSERT_TRUE(list.query().locate("CustomerID", 10002));
    prompter.messages.clear();
    list.mnuDeleteClick();
    EXPECT_TRUE(prompter.messages.empty());
    // Deleting sets DeletedAt to the timestamp the test expects, and the row leaves the list.
    EXPECT_EQ(scalar("SELECT DeletedAt FROM Customer WHERE CustomerID = 10002").toString(), "2024-03-15 14:05:09");
    EXPECT_EQ(list.query().recordCount(), 3);
    // Tanpa Saldo has no balance row, so its balance cell is empty rather than zero.
    EXPECT_EQ(list.model()->data(list.model()->index(1, 4)).toString(), "");
}

TEST_F(CustomersTest, TheFilterKeepsDeletedCustomersOutAndBatalRestoresTheChoices)
{
    // The registry's list window is used so that the filter and find slots, invoked by name, act
    // on it.
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmCustomers>("frmCustomers");
    list->show();
    const auto names = [&] {
        QStringList n;
        for (int row = 0; row < list->query().recordCount(); ++row)
            n << list->query().record(row).asString("CustomerName");
        return n;
    };
    // Invokes the filter slot while a script answers the modal filter dialog with the given step.
    const auto filterWith = [&](const std::function<void(TfrmCustomersFilter&)>& step) {
        testing_support::ModalScript script;
        script.then<TfrmCustomersFilter>("frmCustomersFilter", step);
        QMetaObject::invokeMethod(list, "mnuFilterClick");
        EXPECT_TRUE(script.done());
    };
    filterWith([](TfrmCustomersFilter& f) {
        f.radioSuspendedNo->setChecked(true);
        f.btnOK->click();
    });
    EXPECT_TRUE(list->filterChecked());
    EXPECT_EQ(list->windowTitle(), "Konsumen (Filter)");
    // The condition always adds C.DeletedAt IS NULL, so deleted customers stay out whatever is
    // chosen.
    EXPECT_EQ(list->query().condition(), "WHERE (Suspended <> 1) AND (C.DeletedAt IS NULL)");
    EXPECT_EQ(names(), QStringList({"Toko Makmur", "UD Lancar"}));

    // Choices that are changed and then cancelled do not stay: the dialog, which the registry
    // keeps, shows the ones last applied, type 0 and suspended No.
    filterWith([](TfrmCustomersFilter& f) {
        f.setCustomerTypeID(1);
        f.radioSuspendedAll->setChecked(true);
        f.btnCancel->click();
    });
    auto* filter = ui::WindowRegistry::instance().find<TfrmCustomersFilter>("frmCustomersFilter");
    EXPECT_EQ(filter->CustomerTypeID(), 0);
    EXPECT_TRUE(filter->radioSuspendedNo->isChecked());

    filterWith([](TfrmCustomersFilter& f) {
        f.setCurrencyID(2);
        f.btnOK->click();
    });
    // USD together with the still-applied suspended No leaves no customer.
    EXPECT_EQ(names(), QStringList());  // CV Sentosa is suspended
    filterWith([](TfrmCustomersFilter& f) {
        // Reset and OK clear the filter, and the title and list return to all live customers.
        f.btnReset->click();
        f.btnOK->click();
    });
    EXPECT_FALSE(list->filterChecked());
    EXPECT_EQ(list->windowTitle(), "Konsumen");
    EXPECT_EQ(names(), QStringList({"CV Sentosa", "Toko Makmur", "UD Lancar"}));

    // Finding a customer the filter hides says so and keeps the dialog open.
    filterWith([](TfrmCustomersFilter& f) {
        f.radioSuspendedNo->setChecked(true);
        f.btnOK->click();
    });
    // Types a number into the find dialog and presses OK; staysOpen says whether the find is
    // expected to be refused.
    const auto findNumber = [&](const char* number, bool staysOpen) {
        testing_support::ModalScript script;
        script.then<TfrmCustomersFind>("frmCustomersFind", [&](TfrmCustomersFind& f) {
            f.editCustomerNo->setText(number);
            f.codeExit();
            f.btnOK->click();
            EXPECT_EQ(f.isVisible(), staysOpen);
            if (staysOpen) f.reject();
        });
        QMetaObject::invokeMethod(list, "mnuFindClick");
        EXPECT_TRUE(script.done());
    };
    findNumber("1003", false);
    EXPECT_EQ(list->currentKey().toInt(), 10002);
    // 1002 is CV Sentosa, which the filter hides, so the find is refused with its name and the
    // dialog stays open.
    findNumber("1002", true);
    EXPECT_EQ(prompter.lastText(), "'CV Sentosa' not found");
}

TEST_F(CustomersTest, ThePrintedListHoldsTheListsCustomersInItsOrder)
{
    TfrmCustomers list(db());
    list.sortBy("ORDER BY CustomerNo");
    // The report is given the list's own condition, order and parameters, so it prints the same
    // customers in the same order: by number, 1001 to 1003, without the deleted 1004.
    TrptCustomers report(db(), list.query().condition(), list.query().order(), list.listParameters(), false);
    EXPECT_EQ(testing_support::printedTexts(report, "title"), QStringList({"Konsumen"}));
    EXPECT_EQ(testing_support::printedTexts(report, "CustomerNo"), QStringList({"1001", "1002", "1003"}));
}

// ---------------------------------------------------------------------------------------
// The picker

std::optional<qint64> pick(const receivables::CustomerPick& p,
                           const std::function<void(receivables::TfrmCustomerSearch&)>& step)
{
    // inModal runs the step on the dialog that pickCustomer opens; pick returns what pickCustomer
    // returned, the chosen identifier or nullopt.
    return ledger_test::inModal([&](QDialog& d) { step(static_cast<receivables::TfrmCustomerSearch&>(d)); },
                                [&] { return receivables::pickCustomer(nullptr, p); });
}

TEST_F(CustomersTest, ThePickerMatchesNumbersWithCaseAndNamesWithout)
{
    receivables::CustomerPick p;
    pick(p, [](receivables::TfrmCustomerSearch& s) {
        EXPECT_TRUE(s.editFindCustomerName->hasFocus());  // opened by a click: by name
        // The name search ignores case: "ud" stays as typed and lands on UD Lancar, 10002.
        QTest::keyClicks(s.editFindCustomerName, "ud");
        EXPECT_EQ(s.editFindCustomerName->text(), "ud");
        EXPECT_EQ(s.CustomerID(), 10002);
        s.editFindCustomerNo->setFocus();
        // The number box refuses the "x" after "10" and keeps "10".
        QTest::keyClicks(s.editFindCustomerNo, "10x");
        EXPECT_EQ(s.editFindCustomerNo->text(), "10");  // no number goes on with "x": a beep
        s.cboCustomerType->setFocus();
        // Customer type 2 leaves a single customer.
        s.setTypeFilter(2);
        EXPECT_EQ(s.tblCustomer.recordCount(), 1);
    });
    // A key passed from the caller opens the picker with it typed in the name box in upper case;
    // the earlier type filter does not carry over, and deleted customers are listed, four in all.
    p.passedKey = QLatin1Char('t');
    const auto chosen = pick(p, [](receivables::TfrmCustomerSearch& s) {
        EXPECT_EQ(s.tblCustomer.recordCount(), 4);       // the type filter is gone, deleted ones shown
        EXPECT_EQ(s.editFindCustomerName->text(), "T");  // typed "t" in the caller
        EXPECT_EQ(s.CustomerID(), 10000);
        // Return picks the current customer, Toko Makmur.
        QTest::keyClick(s.editFindCustomerName, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, std::optional<qint64>(10000));
}

TEST_F(CustomersTest, APaymentMayPickASuspendedCustomerAnInvoiceMayNot)
{
    // By default a pick refuses a suspended customer: OK leaves the dialog open with a message,
    // and the pick returns nullopt.
    receivables::CustomerPick invoice;
    invoice.currentCustomerId = 10001;  // suspended
    prompter.messages.clear();
    auto chosen = pick(invoice, [](receivables::TfrmCustomerSearch& s) {
        s.btnOKClick();
        EXPECT_TRUE(s.isVisible());
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(prompter.lastText(), "Customer '1002: CV Sentosa' has been suspended");
    receivables::CustomerPick payment = invoice;
    // allowSuspended lets the same customer through.
    payment.allowSuspended = true;
    chosen = pick(payment, [](receivables::TfrmCustomerSearch& s) { s.btnOKClick(); });
    EXPECT_EQ(chosen, std::optional<qint64>(10001));
    // A deleted customer is listed, since documents keep naming it, but is never picked.
    payment.currentCustomerId = 10003;
    chosen = pick(payment, [](receivables::TfrmCustomerSearch& s) {
        s.btnOKClick();
        EXPECT_TRUE(s.isVisible());
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(prompter.lastText(), "Konsumen '1004: PT Dihapus' telah dihapus dan tidak dapat dipilih.");
}

// ---------------------------------------------------------------------------------------
// Contacts and delivery addresses

// The child editor the customer editor just opened.
template <class Editor> Editor* shownEditor()
{
    // Returns the first visible top-level editor of the type; each test closes a child editor
    // before opening the next, so at most one matches.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<Editor*>(w); e && e->isVisible()) return e;
    return nullptr;
}

// Collects the values of one field from every row of a grid's query, in the query's order.
QStringList gridRows(db::Query& rows, const char* field)
{
    QStringList names;
    for (int row = 0; row < rows.recordCount(); ++row) names << rows.record(row).asString(QString::fromLatin1(field));
    return names;
}

TEST_F(CustomersTest, ANewCustomerIsSavedBeforeItsFirstContactAndNoAddsNothing)
{
    TfrmCustomer& editor = newCustomer();
    type(editor.editCustomerName, "Toko Baru");
    editor.header().setValue("CurrencyID", 1);
    // Answering No to the save question leaves the customer unsaved and opens no contact editor.
    prompter.answers = {services::mrNo};
    editor.btnContactNew->click();
    EXPECT_EQ(prompter.lastText(),
              "Data Konsumen harus disimpan terlebih dahulu sebelum memasukkan detail kontak...\rSave now?");
    EXPECT_EQ(shownEditor<TfrmCContact>(), nullptr);
    EXPECT_TRUE(editor.isNewDocument());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer WHERE CustomerName = 'Toko Baru'").toInt(), 0);

    // Yes saves the customer with identifier 10005 and then opens the contact editor, while the
    // customer editor stays open.
    prompter.answers = {services::mrYes};
    editor.btnContactNew->click();
    EXPECT_EQ(scalar("SELECT CustomerID FROM Customer WHERE CustomerName = 'Toko Baru'").toInt(), 10005);
    EXPECT_TRUE(editor.isVisible());
    TfrmCContact* contact = shownEditor<TfrmCContact>();
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->windowTitle(), "New Contact at Toko Baru");
    // A contact needs a name, and the title follows the last name as it is typed.
    EXPECT_FALSE(contact->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Nama Kontak' harus diisi");
    type(contact->editLastName, "Hartono");
    EXPECT_EQ(contact->windowTitle(), "Hartono at Toko Baru");
    ASSERT_TRUE(contact->save()) << prompter.lastText().toStdString();
    contact->close();
    // The first name was never typed, so it is stored as NULL.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT CustomerID, FirstName IS NULL, LastName FROM CContact"}),
              QStringList({"10005|1|Hartono"}));
    // The customer editor's contact grid already shows the saved contact.
    EXPECT_EQ(gridRows(editor.qryCContact(), "LastName"), QStringList({"Hartono"}));
    delete &editor;
}

TEST_F(CustomersTest, ASavedContactOrAddressShowsInEveryEditorOfItsCustomer)
{
    auto* first = new TfrmCustomer(db());
    auto* second = new TfrmCustomer(db());
    auto* other = new TfrmCustomer(db());
    // Two editors on customer 10000 and one on 10002, each with six pages; every editor visits its
    // contacts and delivery pages.
    for (auto [editor, id] : {std::pair{first, 10000}, {second, 10000}, {other, 10002}}) {
        ASSERT_TRUE(editor->openRecord(id));
        editor->show();
        EXPECT_EQ(editor->pageControl->count(), 6);
        editor->pageControl->setCurrentWidget(editor->tabContacts);
        editor->pageControl->setCurrentWidget(editor->tabShipto);
    }
    // The first address of an empty table gets 1; two defaults are both drawn bold.
    for (const char* name : {"Gudang Utara", "Toko Cabang"}) {
        first->btnShiptoNew->click();
        TfrmShipto* shipto = shownEditor<TfrmShipto>();
        ASSERT_TRUE(shipto);
        EXPECT_EQ(shipto->windowTitle(), "Tujuan Pengiriman Baru untuk Toko Makmur");
        type(shipto->editShipToName, name);
        // Ticking default on both addresses keeps both as defaults, and the identifiers start at 1
        // in the empty table.
        shipto->chkDefaultShipto->click();
        ASSERT_TRUE(shipto->save()) << prompter.lastText().toStdString();
        shipto->close();
    }
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT ShiptoID, ShipToName, DefaultShipto FROM ShipTo"}),
              QStringList({"1|Gudang Utara|1", "2|Toko Cabang|1"}));
    // Both editors of customer 10000 show the two addresses with the last one saved as current,
    // and both defaults are drawn bold.
    for (TfrmCustomer* editor : {first, second}) {
        EXPECT_EQ(gridRows(editor->qryShipto(), "ShipToName"), QStringList({"Gudang Utara", "Toko Cabang"}));
        EXPECT_EQ(editor->qryShipto().asString("ShipToName"), "Toko Cabang");
        const QModelIndex cell = editor->gridShipto->model()->index(0, 0);
        EXPECT_TRUE(editor->gridShipto->model()->data(cell, Qt::FontRole).value<QFont>().bold());
    }
    // The editor on customer 10002 shows none of them.
    EXPECT_EQ(other->qryShipto().recordCount(), 0);

    // Editing an address keeps the list filled and on it.
    ASSERT_TRUE(second->qryShipto().locate("ShiptoID", 1));
    second->btnShiptoEdit->click();
    TfrmShipto* shipto = shownEditor<TfrmShipto>();
    ASSERT_TRUE(shipto);
    EXPECT_EQ(shipto->windowTitle(), "Tujuan Pengiriman untuk Toko Makmur");
    type(shipto->editShipToCity, "Medan");
    ASSERT_TRUE(shipto->save()) << prompter.lastText().toStdString();
    shipto->close();
    // After the edit, the first editor still holds both rows and sits on the edited one with its
    // new city.
    EXPECT_EQ(first->qryShipto().recordCount(), 2);
    EXPECT_EQ(first->qryShipto().asString("ShipToCity"), "Medan");

    second->btnContactNew->click();
    TfrmCContact* contact = shownEditor<TfrmCContact>();
    ASSERT_TRUE(contact);
    type(contact->editFirstName, "Rina");
    ASSERT_TRUE(contact->save()) << prompter.lastText().toStdString();
    contact->close();
    // A contact added through the second editor shows in the first editor too.
    EXPECT_EQ(gridRows(first->qryCContact(), "FirstName"), QStringList({"Rina"}));

    // A contact another user deleted meanwhile: said so, and the page shows the rows again.
    db().exec("INSERT INTO CContact (CustomerID, FirstName) VALUES (10000, 'Budi')");
    // Rina is the current row; Budi, inserted directly, can be located in the grid once her editor
    // has been opened and closed.
    first->btnContactEdit->click();  // Rina: the editor opens
    ASSERT_TRUE(shownEditor<TfrmCContact>());
    shownEditor<TfrmCContact>()->close();
    ASSERT_TRUE(first->qryCContact().locate("FirstName", "Budi"));
    db().exec("DELETE FROM CContact WHERE FirstName = 'Budi'");
    // Budi is removed in storage while the grid still shows him; the edit reports it, opens
    // nothing and reloads the grid.
    first->btnContactEdit->click();
    EXPECT_EQ(prompter.lastText(), "Kontak 'Budi' sudah tidak ada.");
    EXPECT_EQ(shownEditor<TfrmCContact>(), nullptr);
    EXPECT_EQ(gridRows(first->qryCContact(), "FirstName"), QStringList({"Rina"}));

    // Deleting asks first; Cancel keeps the row.
    prompter.answers = {services::mrCancel, services::mrOk};
    first->btnContactDelete->click();
    EXPECT_EQ(prompter.lastText(), "Hapus 'Rina'?");
    EXPECT_EQ(first->qryCContact().recordCount(), 1);
    first->btnContactDelete->click();
    EXPECT_EQ(first->qryCContact().recordCount(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CContact").toInt(), 0);
    // The editors were created with new and are deleted here.
    for (TfrmCustomer* editor : {first, second, other}) delete editor;
}

}  // namespace
