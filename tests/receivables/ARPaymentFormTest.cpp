// The customer payment editor: numbering, the customer and bank, what a line proposes and
// refuses (discount, write-off), the save in one transaction followed by the posting of a new
// payment, and the read-only posted payment.

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "receivables/ARPaymentForm.h"

using namespace receivables_test;

namespace {

// Fixture for the payment form tests: each test runs on PaymentsFixture's data with the company
// set to fiscal year 2024 and default period 3, and the helpers below open payments, add lines and
// read a line's amounts.
class ARPaymentFormTest : public PaymentsFixture {
protected:
    void SetUp() override
    {
        PaymentsFixture::SetUp();
        // Period 3 is what a new payment takes as its GLPeriod, as the first test checks.
        db().exec("UPDATE Company SET FiscalYear = 2024, DefaultPeriodYYYY = 2024, DefaultPeriodPP = 3");
        // The session's company is loaded again after the update so that forms opened in the test
        // read the period just written.
        core::Session::current().company().load(db());
    }

    // Opens a new payment, sets its date and then, unless `customer` is 0, its customer. Passing 0
    // leaves the customer empty for tests that choose it themselves or check what happens without
    // one.
    std::unique_ptr<TfrmARPayment> newPayment(int customer = 10000, const QDate& date = QDate(2024, 3, 10))
    {
        auto w = std::make_unique<TfrmARPayment>(db());
        w->openNew();
        w->header().setValue("PaymentDate", date);
        if (customer) w->header().setValue("CustomerID", customer);
        return w;
    }
    // A line paying the invoice with the proposed amounts, `payment` replacing the payment
    // when given; the refusal's text, empty when the line was taken.
    static QString addLine(TfrmARPayment& w, int invoice, std::optional<double> payment = std::nullopt)
    {
        db::Query& l = *w.lines();
        try {
            // Choosing a customer already leaves an empty first line in insert state, so a new
            // line is appended only when none is being edited; otherwise the first call would
            // leave that empty line behind.
            if (!l.isEditing()) l.append();
            w.chooseInvoice(invoice);
            // Set after chooseInvoice so that it overrides the amount the invoice proposes; the
            // discount and write-off keep their proposed values.
            if (payment) l.setValue("PaymentAmount", money(*payment));
            l.post();
        } catch (const ui::InputError& e) {
            // The refused line is discarded so that the next call appends a fresh one instead of
            // reusing a line left in error.
            l.cancel();
            return e.text();
        }
        return {};
    }
    // Joins the line's payment, discount and write-off as "payment|discount|write-off" with two
    // decimals and "-" for an empty field. For example, a 980,000 payment with a 20,000 discount
    // and no write-off gives "980000.00|20000.00|-".
    static QString amounts(const db::Dataset& l)
    {
        const auto shown = [&](const char* f) {
            return l.isNull(f) ? QStringLiteral("-") : ui::formatMoney(l.asMoney(f), "0.00");
        };
        return shown("PaymentAmount") + "|" + shown("DiscTakenAmount") + "|" + shown("WriteOffAmount");
    }
};

TEST_F(ARPaymentFormTest, ANewPaymentIsNumberedAtOnceThenAfterItsCustomerWithABankInItsCurrency)
{
    auto w = std::make_unique<TfrmARPayment>(db());
    w->openNew();
    // A fresh counter gives the first payment 0.
    EXPECT_EQ(w->header().asInt("PaymentID"), 0);
    EXPECT_EQ(w->header().asString("ChequeNo"), "000000");
    EXPECT_EQ(w->windowTitle(), "Pembayaran 000000");
    EXPECT_EQ(w->header().asInt("GLPeriod"), 3);
    w->header().setValue("BankID", 1);
    w->header().setValue("CustomerID", 10001);  // in USD
    EXPECT_EQ(w->header().asString("ChequeNo"), "10020");
    // Bank 1 is replaced by bank 2 because the customer chosen is in USD; the bank follows the
    // customer's currency.
    EXPECT_EQ(w->header().asInt("BankID"), 2);
    EXPECT_EQ(w->editCustomerNo->text(), "1002");
    // Enter in the customer's number goes on to the reference.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->editCustomerNo->setFocus();
    // The key press goes through the real widget, so the window is shown and made active first;
    // otherwise the focus checks would not hold.
    QTest::keyClick(w->editCustomerNo, Qt::Key_Return);
    EXPECT_TRUE(w->editChequeNo->hasFocus());
    w->hide();
    w.reset();  // abandoned: the identifier stays used
    db().exec("UPDATE Customer SET CustomerNo = '12345678' WHERE CustomerID = 10000");
    w = newPayment();
    EXPECT_EQ(w->header().asInt("PaymentID"), 1);
    EXPECT_EQ(w->header().asString("ChequeNo"), "12345678");
    EXPECT_EQ(w->header().asInt("BankID"), 1);
    w.reset();
    // Two payments were opened and abandoned: the counter moved past both identifiers, yet no
    // payment row was written. The identifier is taken when the payment opens, not when it is
    // saved.
    EXPECT_EQ(scalar("SELECT NextPaymentID FROM ARPmtCtl").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARPmt").toInt(), 0);
}

// Choosing the customer of a new payment puts its first, empty line in the grid at the invoice
// column, with that customer's invoices to choose from. The empty line does not hold the
// customer, adds nothing and is dropped at the save.
TEST_F(ARPaymentFormTest, ChoosingTheCustomerStartsTheFirstLineWithItsInvoicesOffered)
{
    invoice({1, 10000, 1000});
    invoice({2, 10000, 500});
    invoice({3, 10001, 300});
    // Opened without a customer so that choosing one happens inside the test.
    auto w = newPayment(0);
    db::Query& l = *w->lines();
    EXPECT_EQ(l.recordCount(), 0);
    const auto offered = [&] {
        QStringList out;
        for (const auto& [id, number] : w->offeredInvoices()) out << number;
        return out;
    };
    const QTableView& grid = *w->findChild<QTableView*>("DBGrid1");
    // The empty line must be the only record, in insert state, with no invoice, and the grid's
    // cursor must be on its first row and column.
    const auto expectEmptyFirstLine = [&] {
        ASSERT_EQ(l.recordCount(), 1);
        EXPECT_EQ(l.state(), db::DatasetState::Insert);
        EXPECT_TRUE(l.isNull("ARInvoiceID"));
        EXPECT_EQ(grid.model()->rowCount(), 1);
        EXPECT_EQ(grid.currentIndex().row(), 0);
        EXPECT_EQ(grid.currentIndex().column(), 0);
    };
    w->header().setValue("CustomerID", 10000);
    expectEmptyFirstLine();
    EXPECT_EQ(offered(), (QStringList{"F-1", "F-2"}));
    EXPECT_EQ(w->editChequeAmount->text(), "0.00");
    // Another customer may still be chosen: the same line offers the new customer's invoices.
    w->header().setValue("CustomerID", 10001);
    expectEmptyFirstLine();
    EXPECT_EQ(offered(), QStringList{"F-3"});
    // Saved untouched, the line is dropped and the payment has no invoice.
    EXPECT_FALSE(w->save());
    EXPECT_EQ(messageTexts().value(0), "Tidak ada faktur yang dimasukkan");
    EXPECT_EQ(l.recordCount(), 0);
    // The invoice chosen fills that line.
    w->header().setValue("CustomerID", 10000);
    expectEmptyFirstLine();
    w->chooseInvoice(2);
    l.post();
    EXPECT_EQ(l.recordCount(), 1);
    EXPECT_EQ(w->editChequeAmount->text(), "500.00");
    // Once a line holds an invoice, the customer can no longer change.
    EXPECT_THROW(w->header().setValue("CustomerID", 10001), ui::InputError);
}

// An invoice of 1,000,000.00 dated 1 March with 2 % discount within 10 days.
TEST_F(ARPaymentFormTest, TheDiscountIsProposedWithinItsDaysAndOnlyTakenWithTheRestPaidExactly)
{
    // The invoice is dated 1 March and allows 2 % discount within 10 days. On 11 March, 2 % of
    // 1,000,000 gives a 20,000 discount and a 980,000 payment. On 12 March the full amount is
    // proposed with no discount.
    invoice({1, 10000, 1000000, 0, 2, 10});
    struct Case {
        QDate date;
        std::optional<double> payment;
        QString proposal;
        QString refusal;
    };
    const QString escape = "Lakukan perubahan atau tekan Esc untuk membatalkan";
    for (const Case& c : {
             Case{QDate(2024, 3, 11), std::nullopt, "980000.00|20000.00|-", ""},
             Case{QDate(2024, 3, 12), std::nullopt, "1000000.00|-|-", ""},
             Case{QDate(2024, 3, 11), 1000000, "980000.00|20000.00|-",
                  "Jumlah pembayaran harus sama dengan jumlah piutang dikurangi diskon (dan semua pengurangan):\r"
                  "980,000.00 jika nilai diskon 20,000.00\r(Diskon bisa digunakan jika faktur telah dibayar "
                  "semua).\r\rMake changes or press Esc to undo"},
             Case{QDate(2024, 3, 11), 500000, "980000.00|20000.00|-",
                  "Diskon bisa digunakan jika faktur telah dibayar semua...\r" + escape},
         }) {
        SCOPED_TRACE(c.date.toString().toStdString());
        auto w = newPayment(10000, c.date);
        db::Query& l = *w->lines();
        l.append();
        w->chooseInvoice(1);
        EXPECT_EQ(amounts(l), c.proposal);
        // The probe line is cancelled so that addLine starts again on a fresh line.
        l.cancel();
        // Third case: paying the full 1,000,000 while the 20,000 discount stands is refused,
        // because the payment must equal 980,000. Fourth case: a partial payment of 500,000 is
        // refused, because the discount applies only to an invoice paid in full.
        EXPECT_EQ(addLine(*w, 1, c.payment), c.refusal);
    }
}

TEST_F(ARPaymentFormTest, AWriteOffTakesItsAccountAndIsAskedAboutWhenItLeavesSomethingOwing)
{
    invoice({1, 10000, 1000});
    auto w = newPayment();
    db::Query& l = *w->lines();
    l.append();
    w->chooseInvoice(1);
    l.setValue("PaymentAmount", money(900));
    // The currency's write-off account comes with the amount and goes with it.
    l.setValue("WriteOffAmount", money(50));
    EXPECT_EQ(l.asInt("WriteOffGLAccountID"), 4);
    l.clearValue("WriteOffAmount");
    EXPECT_TRUE(l.isNull("WriteOffGLAccountID"));
    // An account without an amount: the rest is offered as the write-off and shown first.
    l.setValue("WriteOffGLAccountID", 4);
    // The answer Yes stops the post with Abort and fills in the write-off, so that the user sees
    // it before posting again. Here the write-off is 1,000 − 900 = 100.
    prompter.answers = {services::mrYes};
    EXPECT_THROW(l.post(), db::Abort);
    EXPECT_EQ(prompter.lastText(), "Apakah anda akan mengurangi sisa piutang 100.00?");
    EXPECT_EQ(amounts(l), "900.00|-|100.00");
    // A write-off that still leaves something owing is confirmed first.
    l.setValue("WriteOffAmount", money(60));
    // A payment of 900 plus a write-off of 60 still leaves 40 owing. With Cancel the post stops.
    // With Ok it goes through and the line returns to browse state.
    prompter.answers = {services::mrCancel};
    EXPECT_THROW(l.post(), db::Abort);
    EXPECT_TRUE(prompter.lastText().startsWith("Pembayaran + pengurangan tidak sama dengan jumlah piutang..."));
    prompter.answers = {services::mrOk};
    l.post();
    EXPECT_EQ(l.state(), db::DatasetState::Browse);
    // A write-off without an account is refused.
    l.edit();
    // The write-off amount stays while its account is cleared, and the post is refused with an
    // input error rather than a prompt.
    l.clearValue("WriteOffGLAccountID");
    try {
        l.post();
        ADD_FAILURE() << "posted";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.text(),
                  "Data 'Akun W/O (Write-off)' harus diisi...\rLakukan perubahan atau tekan Esc untuk "
                  "membatalkan");
    }
}

TEST_F(ARPaymentFormTest, ALineRefusesInvoicesItCannotPay)
{
    invoice({1, 10000, 1000});
    // Invoice 2 is given as not posted.
    invoice({2, 10000, 500, 0, 0, 0, "2024-03-01", false});
    invoice({3, 10000, 300});
    // The second amount equals the total, so the invoice is already paid in full.
    invoice({4, 10000, 100, 100});  // paid in full
    db().exec("UPDATE ARInv SET DeletedAt = '2024-03-05 08:00:00' WHERE ARInvoiceID = 3");
    // Before the customer, no line can be added.
    auto w = newPayment(0);
    EXPECT_THROW(w->lines()->append(), ui::InputError);
    EXPECT_EQ(w->lines()->recordCount(), 0);
    w->header().setValue("CustomerID", 10000);
    QStringList offered;
    for (const auto& [id, number] : w->offeredInvoices()) offered << number;
    // The outstanding view hides the deleted F-3 and the fully paid F-4, but it still offers the
    // unposted F-2, which is only refused when chosen.
    EXPECT_EQ(offered, (QStringList{"F-1", "F-2"}));
    w->mnuOutstanding->setChecked(false);
    offered.clear();
    for (const auto& [id, number] : w->offeredInvoices()) offered << number;
    // With the filter off, the paid F-4 is offered too; the deleted F-3 still is not.
    EXPECT_EQ(offered, (QStringList{"F-1", "F-2", "F-4"}));
    EXPECT_EQ(addLine(*w, 2), "Faktur 'F-2' belum diposting");
    EXPECT_EQ(addLine(*w, 3), "Faktur 'F-3' sudah dihapus");
    EXPECT_EQ(addLine(*w, 1, 100), "");
    // A payment of 0 lets the paid invoice onto a line.
    EXPECT_EQ(addLine(*w, 4, 0), "");
    // F-1 is already on a line of this payment, so a second line for it is refused.
    EXPECT_EQ(addLine(*w, 1), "Faktur 'F-1' sudah dilakukan pembayaran");
    // On its own line the invoice is accepted again.
    db::Query& l = *w->lines();
    l.first();
    l.edit();
    // Choosing F-1 again on the line that already holds it is not counted as a duplicate.
    w->chooseInvoice(1);
    l.post();
    // The customer stays while lines exist.
    EXPECT_THROW(w->header().setValue("CustomerID", 10001), ui::InputError);
    l.first();
    l.remove();
    l.first();
    // The customer can change only after both lines are removed.
    l.remove();
    w->header().setValue("CustomerID", 10001);
    EXPECT_EQ(w->header().asInt("CustomerID"), 10001);
}

TEST_F(ARPaymentFormTest, CancelOfANewPaymentWithLinesLeavesNothingBehind)
{
    invoice({1, 10000, 1000});
    invoice({2, 10000, 1000});
    // Released because the cancel leads to the form's own deletion; the posted DeferredDelete
    // events are then processed so that the check runs once the form is gone.
    auto* w = newPayment().release();
    ASSERT_EQ(addLine(*w, 1, 10), "");
    ASSERT_EQ(addLine(*w, 2, 20), "");
    w->btnCancelClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM ARPmt) || '|' || (SELECT COUNT(*) FROM ARInvPmt)"),
              QStringList{"0|0"});
}

TEST_F(ARPaymentFormTest, SavingANewPaymentWritesTheSumOfItsLinesAndPostsIt)
{
    // The counter is seeded so the payment is numbered 15.
    db().exec("INSERT INTO ARPmtCtl (NextPaymentID) VALUES (15)");
    invoice({1, 10000, 1000});
    invoice({2, 10000, 1000});
    auto w = newPayment();
    ASSERT_EQ(addLine(*w, 1, 100), "");
    ASSERT_EQ(addLine(*w, 2, 250.50), "");
    w->lines()->first();
    // The 100 line is removed, so the total shown and saved is only the 250.50 line.
    w->lines()->remove();
    EXPECT_EQ(w->editChequeAmount->text(), "250.50");
    ASSERT_TRUE(w->save()) << messageTexts().join('|').toStdString();
    // Posted at save, and it says so.
    EXPECT_EQ(messageTexts(), QStringList{"Posting selesai: 1 dokumen diposting."});
    // Money is stored multiplied by 10,000, hence the division. The payment is both posted and
    // saved.
    EXPECT_EQ(rows("SELECT PaymentID, ChequeNo, CustomerID, BankID, PaymentDate, ChequeAmount / 10000.0, Posted,"
                   " Reconciled FROM ARPmt"),
              QStringList{"15|100115|10000|1|2024-03-10|250.5|1|0"});
    // The remaining line keeps sequence 2; removing the first line does not renumber it.
    EXPECT_EQ(rows("SELECT ARInvoiceID, Seq FROM ARInvPmt"), QStringList{"2|2"});
    // Only invoice 2 is paid: its balance falls from 1,000 to 749.5.
    EXPECT_EQ(invoices(), (QStringList{"1|0|0|0|1000", "2|250.5|0|0|749.5"}));
    EXPECT_EQ(rows("SELECT JVAmount / 10000.0, PaymentID FROM JV"), QStringList{"250.5|15"});
}

TEST_F(ARPaymentFormTest, APostingThatFailsAtTheSaveIsShownAndThePaymentStaysUnposted)
{
    invoice({1, 10000, 1000});
    // Every ledger insert is made to fail, so the posting fails after the payment is saved.
    testing_support::runScript(db(), "CREATE TEMP TRIGGER failLedger BEFORE INSERT ON JV BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    auto w = newPayment();
    ASSERT_EQ(addLine(*w, 1, 100), "");
    // The save still succeeds. A single message reports the failure, the payment stays unposted
    // with its amount, and the invoice is untouched.
    ASSERT_TRUE(w->save());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().startsWith("Pembayaran telah disimpan tetapi belum diposting"));
    EXPECT_TRUE(prompter.lastText().contains("disk penuh"));
    EXPECT_EQ(rows("SELECT Posted, ChequeAmount / 10000.0 FROM ARPmt"), QStringList{"0|100"});
    EXPECT_EQ(invoices(), QStringList{"1|0|0|0|1000"});
}

// The save's refusals, in order, each leaving nothing written.
TEST_F(ARPaymentFormTest, TheSaveRefusesAnIncompletePayment)
{
    invoice({1, 10000, 1000});
    struct Case {
        const char* name;
        std::function<void(TfrmARPayment&)> change;
        QString message;
    };
    const std::vector<Case> cases = {
        {"no bank", [](TfrmARPayment& w) { w.header().clearValue("BankID"); }, "Data 'Bank' harus dipilih"},
        {"no customer", [](TfrmARPayment& w) { w.header().clearValue("CustomerID"); }, "Data 'Konsumen' harus diisi"},
        {"a bank in another currency", [](TfrmARPayment& w) { w.header().setValue("BankID", 2); },
         "Bank harus sama dengan mata uang konsumen"},
        {"no lines", [](TfrmARPayment& w) { w.lines()->remove(); }, "Tidak ada faktur yang dimasukkan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Only the "no customer" case opens without a customer.
        auto w = newPayment(c.name == std::string("no customer") ? 0 : 10000);
        if (!w->header().isNull("CustomerID"))
            ASSERT_EQ(addLine(*w, 1, 10), "");
        else
            w->header().setValue("BankID", 1);
        // Each change breaks one rule of a payment that is otherwise complete.
        c.change(*w);
        EXPECT_FALSE(w->save());
        EXPECT_EQ(messageTexts().value(0), c.message);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARPmt").toInt(), 0);
    }
}

TEST_F(ARPaymentFormTest, APostedPaymentIsReadOnly)
{
    invoice({1, 10000, 1000});
    // Payment 1 pays 10 of invoice 1 for customer 10000.
    payment({1, 10000, {{1, 10}}});
    // Marked posted and reconciled directly in the table, without going through the form.
    db().exec("UPDATE ARPmt SET Posted = 1, Reconciled = 1");
    auto w = std::make_unique<TfrmARPayment>(db());
    ASSERT_TRUE(w->openRecord(1));
    EXPECT_TRUE(w->lblPosted->isVisibleTo(w.get()));
    EXPECT_TRUE(w->lblReconciled->isVisibleTo(w.get()));
    EXPECT_EQ(w->windowTitle(), "Pembayaran R-1");
    // Editing a posted payment is refused, and the refusal is shown as a message.
    EXPECT_ANY_THROW(w->header().edit());
    EXPECT_TRUE(messageTexts().value(0).startsWith("Posting pembayaran tidak dapat diubah..."));
}

}  // namespace
