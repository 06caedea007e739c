// The customer payments list: the outstanding view and the reconciled mark, the filter and
// find, deleting, posting from the list, the windows that open a payment by its identifier,
// and the payments of one invoice.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/ModalScript.h"
#include "core/ModuleLinks.h"
#include "ledger/GLHistoryForm.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoicePaymentsForm.h"
#include "receivables/ARPaymentForm.h"
#include "receivables/ARPaymentsForm.h"
#include "receivables/ARPaymentsPostForm.h"
#include "receivables/CustomersForm.h"

using namespace receivables_test;

namespace {

// Every test starts from two invoices, numbered 1 and 2, and registers the payment windows first;
// a payment such as {{1, 10}} allocates to invoice 1, which the last test relies on when it lists
// invoice 1's payments.
class ARPaymentsListTest : public PaymentsFixture {
protected:
    void SetUp() override
    {
        PaymentsFixture::SetUp();
        receivables::registerPaymentWindows();
        invoice({1, 10000, 1000});
        invoice({2, 10001, 1000});
    }
    // The registry returns the one window named "frmARPayments", so every call in a test reaches
    // the same list with its view mode and filter; the posting test relies on this when the
    // customer list's action filters it.
    TfrmARPayments* list()
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmARPayments>(QStringLiteral("frmARPayments"));
    }
    // Reads ChequeNo from each row in the query's current order, so a comparison checks both which
    // payments show and in what order.
    static QStringList listed(TfrmARPayments* l)
    {
        QStringList out;
        for (int row = 0; row < l->query().recordCount(); ++row) out << l->query().record(row).asString("ChequeNo");
        return out;
    }
    // Finds through the dialog as the user would; the message shown, empty on success.
    QString find(TfrmARPayments& l, const QString& customerNo, const QString& reference)
    {
        // Cleared first so that lastText() comes back empty when the find succeeds without any
        // message.
        prompter.messages.clear();
        testing_support::ModalScript script;
        // The script answers the modal find dialog: the customer number is typed key by key so the
        // box's own key handling runs, the reference is set directly, and then OK is pressed.
        script.then<TfrmARPaymentsFind>("frmARPaymentsFind", [&](TfrmARPaymentsFind& f) {
            QTest::keyClicks(f.editCustomer, customerNo);
            f.editCheque->setText(reference);
            f.btnOK->click();
            // A refused find leaves the dialog open; rejecting it ends the modal loop so that the
            // trigger below can return.
            if (f.isVisible()) f.reject();
        });
        l.findChild<QAction*>("mnuFind")->trigger();
        // Fails when the dialog never opened and the scripted step never ran.
        EXPECT_TRUE(script.done());
        return prompter.lastText();
    }
};

TEST_F(ARPaymentsListTest, AReconciledPaymentLeavesTheOutstandingViewAndComesBackWithoutIt)
{
    payment({1, 10000, {{1, 10}}});
    payment({2, 10000, {{1, 20}}});
    // Dating payment 2 apart from payment 1 is what puts R-2 above R-1 in the list.
    db().exec("UPDATE ARPmt SET PaymentDate = '2024-03-11' WHERE PaymentID = 2");
    TfrmARPayments* l = list();
    l->show();
    EXPECT_EQ(l->windowTitle(), "Pembayaran (Outstanding)");
    EXPECT_EQ(listed(l), (QStringList{"R-2", "R-1"}));
    l->query().locate("PaymentID", 1);
    // On the current row, payment 1, the action writes Reconciled = 1 and raises UpdateNo from 1
    // to 2, and the outstanding view drops the row at once.
    l->mnuReconciledClick();
    EXPECT_EQ(rows("SELECT Reconciled, UpdateNo FROM ARPmt WHERE PaymentID = 1"), QStringList{"1|2"});
    EXPECT_EQ(listed(l), QStringList{"R-2"});
    // Turning the outstanding view off takes the suffix out of the title and brings reconciled
    // rows back.
    l->findChild<QAction*>("mnuOutstanding")->trigger();
    EXPECT_EQ(l->windowTitle(), "Pembayaran");
    EXPECT_EQ(listed(l), (QStringList{"R-2", "R-1"}));
    l->query().locate("PaymentID", 1);
    // The same action on a row that is already reconciled clears the mark again.
    l->mnuReconciledClick();
    EXPECT_EQ(rows("SELECT Reconciled FROM ARPmt WHERE PaymentID = 1"), QStringList{"0"});
    l->hide();
}

TEST_F(ARPaymentsListTest, FilterFindAndDelete)
{
    payment({1, 10000, {{1, 10}}});
    payment({2, 10000, {{1, 20}}});
    payment({3, 10001, {{2, 30}}, 2});
    payment({4, 10000, {{1, 40}}});
    payment({5, 10000, {{1, 50}}});
    // Afterwards payments 2 and 3 share the reference SAMA under two customers, the dates run from
    // 2024-03-11 to 2024-03-15 by PaymentID, payment 1 is posted, payment 4 is reconciled and
    // payment 5 is deleted.
    db().exec(
        "UPDATE ARPmt SET ChequeNo = 'SAMA' WHERE PaymentID IN (2, 3);"
        "UPDATE ARPmt SET PaymentDate = '2024-03-1' || PaymentID;"
        "UPDATE ARPmt SET Posted = 1 WHERE PaymentID = 1;"
        "UPDATE ARPmt SET Reconciled = 1 WHERE PaymentID = 4;"
        "UPDATE ARPmt SET DeletedAt = '2024-03-20 08:00:00' WHERE PaymentID = 5");
    TfrmARPayments* l = list();
    // The outstanding view keeps posted payment 1 but hides reconciled payment 4 and deleted
    // payment 5, with the latest date first.
    EXPECT_EQ(listed(l), (QStringList{"SAMA", "SAMA", "R-1"}));
    // Customer 1001 with "Tidak": its unposted payments, the reconciled one only without
    // "Outstanding"; never a deleted one.
    l->setFilterChecked(true);
    l->applyFilter(receivables::paymentFilterConditions(10000, 0, 0));
    // Under these conditions posted payment 1 drops out as well, which leaves only customer
    // 10000's payment 2.
    EXPECT_EQ(listed(l), QStringList{"SAMA"});
    EXPECT_EQ(l->windowTitle(), "Pembayaran (Outstanding, Filter)");
    l->findChild<QAction*>("mnuOutstanding")->trigger();
    // Leaving the outstanding view under the same filter brings back payment 4, which is
    // reconciled but not posted.
    EXPECT_EQ(listed(l), (QStringList{"R-4", "SAMA"}));
    l->applyFilter(receivables::paymentFilterConditions(0, 3, -1));
    EXPECT_EQ(listed(l), QStringList{"SAMA"});
    l->applyFilter({});
    // With no conditions, every payment that is not deleted is listed.
    EXPECT_EQ(listed(l), (QStringList{"R-4", "SAMA", "SAMA", "R-1"}));

    // A reference two customers used: the first row in the list's order.
    EXPECT_EQ(find(*l, "", "SAMA"), "");
    // Without a customer the find lands on payment 3, the first SAMA in list order; with customer
    // number 1001 it lands on payment 2.
    EXPECT_EQ(l->query().asInt("PaymentID"), 3);
    EXPECT_EQ(find(*l, "1001", "SAMA"), "");
    EXPECT_EQ(l->query().asInt("PaymentID"), 2);
    EXPECT_EQ(find(*l, "1002", "R-1"), "Bukti pembayaran 'R-1' tidak ditemukan untuk 'Sinar'");
    EXPECT_EQ(find(*l, "9999", ""), "No. Konsumen '9999' tidak ditemukan");

    // Deleting: an unposted payment without a question, a posted one refused, and so is one
    // another user posted after the list showed it unposted.
    prompter.messages.clear();
    l->query().locate("PaymentID", 1);
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.lastText().startsWith("Pembayaran yang telah diposting tidak dapat dihapus"));
    // A second connection to the same company file acts as another user: payment 2 becomes posted
    // in storage while the list still holds it as unposted, so the refusal has to come from the
    // stored row.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE ARPmt SET Posted = 1, UpdateNo = UpdateNo + 1 WHERE PaymentID = 2");
    prompter.messages.clear();
    l->query().locate("PaymentID", 2);
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.lastText().startsWith("Pembayaran yang telah diposting tidak dapat dihapus"))
        << prompter.lastText().toStdString();
    // Payment 4 is reconciled but unposted, so it is deleted; payment 5 was already deleted in the
    // setup.
    l->query().locate("PaymentID", 4);
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(rows("SELECT PaymentID FROM ARPmt WHERE DeletedAt IS NOT NULL ORDER BY PaymentID"),
              (QStringList{"4", "5"}));
}

TEST_F(ARPaymentsListTest, PostingFromTheListOffersTheJournalPostingAndTheCustomerListOpensItFiltered)
{
    payment({1, 10000, {{1, 10}}});
    payment({2, 10001, {{2, 20}}, 2});
    TfrmARPayments* l = list();
    testing_support::ModalScript script;
    // Both unposted payments, one for each customer, are offered, and OK posts both of them.
    script.then<TfrmARPaymentsPost>("frmARPaymentsPost", [](TfrmARPaymentsPost& d) {
        EXPECT_EQ(d.documentCount(), 2);
        d.btnOK->click();
    });
    l->findChild<QAction*>("mnuPost")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(rows("SELECT PaymentID FROM ARPmt WHERE Posted = 1 ORDER BY PaymentID"), (QStringList{"1", "2"}));
    receivables::registerCustomerWindows();
    auto* customers = ui::WindowRegistry::instance().findOrCreate<TfrmCustomers>(QStringLiteral("frmCustomers"));
    ASSERT_NE(customers, nullptr);
    // The customer list's payments action on customer 10001 drives the same payments window used
    // above to a filter that holds only its payment, R-2.
    ASSERT_TRUE(customers->query().locate("CustomerID", 10001));
    ASSERT_TRUE(customers->mnuPayments->isEnabled());
    customers->mnuPayments->trigger();
    EXPECT_EQ(listed(l), QStringList{"R-2"});
    EXPECT_TRUE(l->windowTitle().endsWith("Filter)")) << l->windowTitle().toStdString();
    l->hide();
}

// The ledger history's "AR"/"Pmt" lines and the bank reconciliation open the payment.
TEST_F(ARPaymentsListTest, OtherWindowsOpenAPaymentByItsIdentifier)
{
    payment({1, 10000, {{1, 10}}});
    // The history rule for source "AR" and type "Pmt" opens the payment named by a history line's
    // PaymentID; the one-row query supplies a line with PaymentID 1.
    const ledger::HistorySource* rule = ledger::historySourceFor("AR", "Pmt");
    ASSERT_NE(rule, nullptr);
    db::Query line(db(), {QStringLiteral("SELECT 1 AS PaymentID")});
    line.open();
    rule->open(line.current());
    ASSERT_TRUE(core::moduleLinks().openARPayment);
    core::moduleLinks().openARPayment(1);
    // Two visible editors are expected, because the history rule and the module link each opened
    // their own editor on payment 1.
    int opened = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmARPayment*>(w); e && e->isVisible()) {
            EXPECT_EQ(e->header().asString("ChequeNo"), "R-1");
            ++opened;
            e->close();
        }
    EXPECT_EQ(opened, 2);
    // An identifier with no payment opens nothing and shows only the message.
    core::moduleLinks().openARPayment(99);
    EXPECT_EQ(messageTexts(), QStringList{"Pembayaran tidak ditemukan."});
}

TEST_F(ARPaymentsListTest, TheInvoicesPaymentsAreShownOrTheUserIsToldThereAreNone)
{
    payment({1, 10000, {{1, 10}}});
    payment({2, 10000, {{1, 20}}});
    db().exec("UPDATE ARPmt SET DeletedAt = '2024-03-20 08:00:00' WHERE PaymentID = 2");
    // Invoice 2 has no payments, so nothing opens and the user gets a message naming F-2.
    EXPECT_EQ(receivables::openInvoicePayments(db(), 2), nullptr);
    EXPECT_EQ(messageTexts(), QStringList{"Tidak ada pembayaran untuk faktur ini 'F-2'."});
    QWidget* view = receivables::openInvoicePayments(db(), 1);
    ASSERT_NE(view, nullptr);
    auto* shown = qobject_cast<TfrmARInvoicePayments*>(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Pembayaran untuk invoice F-1");
    // Both payments of invoice 1 are counted, including payment 2, whose DeletedAt is set.
    EXPECT_EQ(shown->qryARInvPmt.recordCount(), 2);
    shown->btnCancel->click();
    // Delivering the deferred-delete events destroys the closed view before the fixture tears
    // down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
