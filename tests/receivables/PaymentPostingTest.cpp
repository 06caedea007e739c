// The customers' payment posting on a real company file: what each payment does to its
// invoices, its customer's balance and the ledger history; payments skipped, given back and
// rolled back; a second connection as another user and a second program posting at once.

#include <QPushButton>

#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "receivables/ARPaymentForm.h"
#include "receivables/ARPaymentsPostForm.h"
#include "receivables/PaymentPosting.h"
#include "support/PosterRace.h"

using namespace receivables_test;

namespace {

class PaymentPostingTest : public PaymentsFixture {
protected:
    core::DocumentPosting::Result postAll()
    {
        receivables::PaymentPosting posting(db());
        return posting.post(posting.unposted());
    }
};

TEST_F(PaymentPostingTest, APaymentSettlesItsInvoicesLowersTheBalanceAndDebitsTheBank)
{
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (40, 500)");
    invoice({1, 10000, 1000});
    invoice({2, 10000, 500, 0, 4, 10});
    payment({7, 10000, {{1, 600}, {2, 480, 20}}});
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(invoices(), (QStringList{"1|600|0|0|400", "2|480|20|0|0"}));
    // No balance row yet: the run creates it with the negative settled total.
    EXPECT_EQ(balance(10000), "-1100");
    // Out-of-range counter numbers start again at 1001; the counter moves past what was taken.
    EXPECT_EQ(ledgerLines(), QStringList{"2|-|2024|3|AR|Pmt|1001|40|2024-03-10|1080|Pembayaran No.R-7|10000|7|0|0"});
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"41|1002"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM GLActual"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM ARPmt"), QStringList{"1|2"});
}

// Each case: the invoices and payments (posted in one run, by identifier), then the invoices
// and the customer's balance after it.
TEST_F(PaymentPostingTest, LinesAddToWhatTheInvoiceAlreadyHolds)
{
    struct Case {
        const char* name;
        std::vector<Invoice> invoices;
        std::vector<Payment> payments;
        QStringList invoicesAfter;
        QString balanceAfter;
    };
    const std::vector<Case> cases = {
        {"two payments on one invoice add up, the later one overpaying it into a credit",
         {{1, 10000, 1000, 100}},
         {{1, 10000, {{1, 500}}}, {2, 10000, {{1, 450, 0, 0}}}},
         {"1|1050|0|0|-50"},
         "-950"},
        {"a write-off and a discount settle the rest",
         {{1, 10000, 1000}},
         {{1, 10000, {{1, 900, 50, 50}}}},
         {"1|900|50|50|0"},
         "-1000"},
        {"a negative payment corrects an earlier one",
         {{1, 10000, 1000, 300}},
         {{1, 10000, {{1, -300}}}},
         {"1|0|0|0|1000"},
         "300"},
        {"a line of a removed invoice changes nothing",
         {{1, 10000, 1000}},
         {{1, 10000, {{1, 100}, {99, 250}}}},
         {"1|100|0|0|900"},
         "-100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM ARInv; DELETE FROM ARPmt; DELETE FROM ARInvPmt; DELETE FROM CBalance");
        for (const Invoice& i : c.invoices) invoice(i);
        for (const Payment& p : c.payments) payment(p);
        EXPECT_EQ(postAll().posted, int(c.payments.size()));
        EXPECT_EQ(invoices(), c.invoicesAfter);
        EXPECT_EQ(balance(10000), c.balanceAfter);
    }
}

TEST_F(PaymentPostingTest, APaymentThatCannotBeWrittenIsLeftUnpostedAndNamed)
{
    invoice({1, 10000, 1000});
    payment({1, 10000, {{1, 100}}});
    payment({2, 10000, {{1, 100}}, 3});      // a bank without a ledger account
    payment({3, 10000, {{1, 100}}, 1, 13});  // no such period
    payment({4, 0, {{1, 100}}});             // no customer
    payment({5, 10000, {{1, 100}}});
    db().exec("UPDATE ARInvPmt SET PaymentAmount = 9223372036854775000 WHERE PaymentID = 5");
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(postedPayments(), "1");
    EXPECT_EQ(rows("SELECT PaymentID, Posted, UpdateNo FROM ARPmt WHERE PaymentID > 1 ORDER BY PaymentID"),
              (QStringList{"2|0|1", "3|0|1", "4|0|1", "5|0|1"}));
    EXPECT_EQ(receivables::PaymentPosting::message(r),
              "Pembayaran berikut tidak diposting karena bank/kasnya tidak mempunyai akun: 'R-2'.\r\r"
              "Pembayaran berikut tidak diposting karena periodenya bukan 1 sampai 12: 'R-3'.\r\r"
              "Pembayaran berikut tidak diposting karena konsumennya tidak diisi: 'R-4'.\r\r"
              "Pembayaran berikut tidak diposting karena jumlahnya melebihi batas yang dapat diposting: 'R-5'.");
    EXPECT_EQ(invoices(), QStringList{"1|100|0|0|900"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM GLHist"), QStringList{"1"});
}

TEST_F(PaymentPostingTest, ChangedAndDeletedPaymentsAreSkippedWithOneMessage)
{
    invoice({1, 10000, 1000});
    for (int id = 1; id <= 3; ++id) payment({id, 10000, {{1, 10}}});
    payment({4, 10000, {{1, 10}}});
    db().exec("UPDATE ARPmt SET DeletedAt = '2024-03-11 08:00:00' WHERE PaymentID = 4");
    TfrmARPaymentsPost dialog(db());
    EXPECT_EQ(dialog.documentCount(), 3);
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE ARPmt SET PaymentDate = '2024-03-09', UpdateNo = UpdateNo + 1 WHERE PaymentID = 2");
    other->exec("UPDATE ARPmt SET DeletedAt = '2024-03-12 08:00:00' WHERE PaymentID = 3");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(postedPayments(), "1");
    EXPECT_EQ(messageTexts(), QStringList{receivables::PaymentPosting::skipMessage()});
    EXPECT_EQ(invoices(), QStringList{"1|10|0|0|990"});
}

TEST_F(PaymentPostingTest, AFailureOnTheSecondOfThreeLeavesEverythingAsItWas)
{
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000);"
        "INSERT INTO CBalance (CustomerID, Balance) VALUES (10000, 50000000)");
    invoice({1, 10000, 1000});
    invoice({2, 10000, 1000});
    for (int id = 1; id <= 3; ++id) payment({id, 10000, {{1, 10}, {2, 20}}});
    db().exec(
        "CREATE TEMP TRIGGER failSecond BEFORE INSERT ON GLHist WHEN NEW.PaymentID = 2"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmARPaymentsPost dialog(db());
    dialog.btnOK->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(postedPayments(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARPmt WHERE UpdateNo <> 1"), QStringList{"0"});
    EXPECT_EQ(invoices(), (QStringList{"1|0|0|0|1000", "2|0|0|0|1000"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM GLHist"), QStringList{"0"});
    EXPECT_EQ(balance(10000), "5000");
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
}

TEST_F(PaymentPostingTest, PostingOnePaymentLeavesAPostedOrDeletedOneAlone)
{
    invoice({1, 10000, 1000});
    payment({1, 10000, {{1, 10}}});
    payment({2, 10000, {{1, 20}}});
    db().exec("UPDATE ARPmt SET DeletedAt = '2024-03-11 08:00:00' WHERE PaymentID = 2");
    receivables::PaymentPosting posting(db());
    EXPECT_EQ(posting.postOne(1).posted, 1);
    for (const qint64 id : {1, 2, 99}) {
        const core::DocumentPosting::Result again = posting.postOne(id);
        EXPECT_EQ(again.posted + again.skipped, 0) << id;
    }
    EXPECT_EQ(invoices(), QStringList{"1|10|0|0|990"});
}

TEST_F(PaymentPostingTest, TheListPostsNothingWhileThePaymentEditorIsOpen)
{
    invoice({1, 10000, 1000});
    payment({1, 10000, {{1, 10}}});
    auto editor = std::make_unique<TfrmARPayment>(db());
    editor->openNew();
    TfrmARPaymentsPost dialog(db());
    dialog.btnOK->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(postedPayments(), "");
}

// Two programs post the same payments at once, in small batches and opposite orders: each
// payment is applied once to its invoice, its customer's balance and the ledger.
TEST_F(PaymentPostingTest, TwoProgramsPostingAtOnceNeverPostAPaymentTwice)
{
    const int count = 60;
    {
        db::Transaction tx(db());
        invoice({1, 10000, 1000});
        for (int id = 1; id <= count; ++id) payment({id, 10000, {{1, 10}}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/ar_payment_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(postedPayments().split(',').size(), count);
    EXPECT_EQ(invoices(), QStringList{"1|600|0|0|400"});
    EXPECT_EQ(balance(10000), "-600");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM GLHist"), QStringList{QString::number(count)});
}

}  // namespace
