// The customers' payment posting on a real company file: what each payment does to its
// invoices, its customer's balance and its journal voucher (and, once the journal is posted,
// the ledger and the bank book); payments skipped, given back and rolled back; a second
// connection as another user and a second program posting at once.

#include <QPushButton>

#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "bank/BankBook.h"
#include "ledger/JournalPosting.h"
#include "receivables/ARPaymentForm.h"
#include "receivables/ARPaymentsPostForm.h"
#include "receivables/PaymentPosting.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/PostingDialog.h"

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

// The example of two invoices, one paid with a discount: the invoices and the balance as
// before; the voucher credits receivables with what was settled and debits the bank with the
// money and the discount account with the discount; once the journal is posted, the bank's
// line carries the payment, so the bank book lists it.
TEST_F(PaymentPostingTest, APaymentSettlesItsInvoicesLowersTheBalanceAndWritesItsVoucher)
{
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (40, 500);"
        "UPDATE Currency SET ARGLAccountID = 5, ARDiscGLAccountID = 4 WHERE CurrencyID = 1");
    invoice({1, 10000, 1000});
    invoice({2, 10000, 500, 0, 4, 10});
    payment({7, 10000, {{1, 600}, {2, 480, 20}}});
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(invoices(), (QStringList{"1|600|0|0|400", "2|480|20|0|0"}));
    // No balance row yet: the run creates it with the negative settled total.
    EXPECT_EQ(balance(10000), "-1100");
    // Out-of-range counter numbers start again at 1001; the counter moves past what was taken.
    EXPECT_EQ(rows("SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription,"
                   " CustomerID, PaymentID, JVAmount / 10000.0, Posted FROM JV"),
              QStringList{"40|1001|2024|3|AR|Pmt|2024-03-10|Pembayaran No.R-7|10000|7|1100|0"});
    EXPECT_EQ(rows("SELECT Seq, GLAccountID, GLAmount / 10000.0 FROM JVDet ORDER BY Seq"),
              (QStringList{"1|5|-1100", "2|2|1080", "3|4|20"}));
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"41|1002"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM GLHist"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM ARPmt"), QStringList{"1|2"});

    ledger::JournalPosting journal(db());
    EXPECT_EQ(journal.post(journal.unposted()).posted, 1);
    EXPECT_EQ(rows("SELECT GLAccountID, Amount / 10000.0, Source, TransType, CustomerID, PaymentID FROM GLHist"
                   " WHERE GLAccountID = 2"),
              QStringList{"2|1080|AR|Pmt|10000|7"});
    EXPECT_EQ(rows("SELECT GLAccountID, SUM(Amount3) / 10000.0 FROM GLActual GROUP BY GLAccountID ORDER BY 1"),
              (QStringList{"2|1080", "4|20", "5|-1100"}));
    const std::vector<bank::BankBookRow> book =
        bank::BankBook(db(), [](const QString&, qint64, qint64, const QString& d) { return d; }).rows(2);
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].amount, money(1080));
    EXPECT_EQ(book[0].description, "Pembayaran No.R-7");
}

// Each case: the currency's accounts and rate, the payment, then its voucher's lines.
TEST_F(PaymentPostingTest, TheVoucherMirrorsThePayablesPayment)
{
    struct Case {
        const char* name;
        double rate;
        Line line;
        const char* writeOffAccount;  // the line's own, or NULL for the currency's
        QStringList voucher;
    };
    const std::vector<Case> cases = {
        {"a write-off goes to the currency's write-off account", 1, {1, 900, 50, 50}, "NULL",
         {"1|5|-1000", "2|2|900", "3|4|50", "4|3|50"}},
        {"a write-off on the line's own account keeps its sub-account", 1, {1, 950, 0, 50}, "1",
         {"1|5|-1000", "2|2|950", "3|1|50"}},
        {"a negative payment reverses the sides", 1, {1, -300}, "NULL", {"1|5|300", "2|2|-300"}},
        // Discount and write-off are converted; receivables and bank stay in the customer's
        // currency and the exchange difference balances.
        {"another currency converts the discount and the write-off", 15000, {1, 98, 1, 1}, "NULL",
         {"1|5|-100", "2|2|98", "3|4|15000", "4|3|15000", "5|1|-29998"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM ARInv; DELETE FROM ARPmt; DELETE FROM ARInvPmt; DELETE FROM JV; DELETE FROM JVDet");
        db().prepare("UPDATE Currency SET ExchangeRate = :rate, ARGLAccountID = 5, ARDiscGLAccountID = 4,"
                     " DfltWriteOffGLAccountID = 3, GainLossExchangeGLAccntID = 1 WHERE CurrencyID = 1")
            .bind(":rate", c.rate)
            .exec();
        invoice({1, 10000, 1000});
        payment({1, 10000, {c.line}});
        db().exec(QStringLiteral("UPDATE ARInvPmt SET WriteOffGLAccountID = %1, WriteOffSubAccount1ID = 1")
                      .arg(QString::fromLatin1(c.writeOffAccount))
                      .toStdString());
        EXPECT_EQ(postAll().posted, 1);
        const QStringList voucher = rows("SELECT Seq, GLAccountID, GLAmount / 10000.0 FROM JVDet ORDER BY Seq");
        EXPECT_EQ(voucher, c.voucher);
        EXPECT_EQ(rows("SELECT SUM(GLAmount) FROM JVDet"), QStringList{"0"});
        if (QString::fromLatin1(c.writeOffAccount) == "1") {
            EXPECT_EQ(rows("SELECT SubAccount1ID FROM JVDet WHERE GLAccountID = 1"), QStringList{"1"});
        }
    }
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
    payment({6, 10000, {{1, 100}, {99, 250}}});  // a line of a removed invoice
    payment({7, 10000, {{1, 100}}});
    db().exec("UPDATE ARPmt SET ChequeAmount = 1500000 WHERE PaymentID = 7");  // not its lines' total
    payment({8, 10000, {{1, 100, 10}}});
    db().exec("UPDATE Currency SET ARDiscGLAccountID = 6 WHERE CurrencyID = 1");  // a deleted account
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(postedPayments(), "1");
    EXPECT_EQ(rows("SELECT PaymentID, Posted, UpdateNo FROM ARPmt WHERE PaymentID > 1 ORDER BY PaymentID"),
              (QStringList{"2|0|1", "3|0|1", "4|0|1", "5|0|1", "6|0|1", "7|0|1", "8|0|1"}));
    EXPECT_EQ(receivables::PaymentPosting::message(r),
              "Pembayaran berikut tidak diposting karena bank/kasnya tidak mempunyai akun: 'R-2'.\r\r"
              "Pembayaran berikut tidak diposting karena periodenya bukan 1 sampai 12: 'R-3'.\r\r"
              "Pembayaran berikut tidak diposting karena konsumennya tidak diisi: 'R-4'.\r\r"
              "Pembayaran berikut tidak diposting karena jumlahnya melebihi batas yang dapat diposting: 'R-5'.\r\r"
              "Pembayaran berikut tidak diposting karena ada faktur yang dibayarnya sudah tidak ada: 'R-6'.\r\r"
              "Pembayaran berikut tidak diposting karena jumlahnya tidak sama dengan rinciannya: 'R-7'.\r\r"
              "Pembayaran berikut tidak diposting karena mata uang konsumennya tidak mempunyai akun diskon piutang: "
              "'R-8'.");
    EXPECT_EQ(invoices(), QStringList{"1|100|0|0|900"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"1"});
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
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(1, receivables::PaymentPosting::skipMessage())});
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
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failSecond BEFORE INSERT ON JV WHEN NEW.PaymentID = 2"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmARPaymentsPost dialog(db());
    dialog.btnOK->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(postedPayments(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARPmt WHERE UpdateNo <> 1"), QStringList{"0"});
    EXPECT_EQ(invoices(), (QStringList{"1|0|0|0|1000", "2|0|0|0|1000"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    EXPECT_EQ(balance(10000), "5000");
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
}

// One run over every payment against one run per payment, on two files seeded alike: payments
// on the same invoices, a write-off on the line's own account and on the currency's, another
// currency, one refused and one another user changed after the count. Every table the posting
// writes ends the same, and so do the counts and the refusals.
// A payment whose voucher would write to an account that is not there or was deleted (as if it
// had none), in the middle of a run, is refused by name and left as it was, its invoices
// untouched; the others post exactly as a run without it does.
TEST_F(PaymentPostingTest, APaymentOnAMissingAccountMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        {"UPDATE ARInvPmt SET WriteOffGLAccountID = 999 WHERE PaymentID = 2", "akun penghapusan piutangnya tidak ada"},
        {"UPDATE Bank SET BankGLAccountID = 999 WHERE BankID = 3", "bank/kasnya tidak mempunyai akun"},
        {"UPDATE GLAccnt SET DeletedAt = '2024-01-01 00:00:00' WHERE GLAccountID = 6;"
         "UPDATE Bank SET BankGLAccountID = 6 WHERE BankID = 3",
         "bank/kasnya tidak mempunyai akun"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec("DELETE FROM ARInv; DELETE FROM ARPmt; DELETE FROM ARInvPmt; DELETE FROM JV; DELETE FROM JVDet;"
                  " DELETE FROM CBalance; UPDATE Bank SET BankGLAccountID = 2 WHERE BankID = 3");
        invoice({1, 10000, 1000});
        invoice({2, 10000, 500});
        payment({1, 10000, {{1, 100}}});
        payment({2, 10000, {{2, 100, 0, 10}, {1, 50}}, 3});
        payment({3, 10000, {{2, 200}}});
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE ARPmt SET DeletedAt = '2024-03-20 10:00:00' WHERE PaymentID = 2",
            [](db::Database& file) {
                receivables::PaymentPosting posting(file);
                return posting.post(posting.unposted());
            },
            "R-2", QString::fromUtf8(c.reason),
            {{"ARInv", "ARInvoiceID"}, {"JV", "JVID"}, {"JVDet", "JVID, Seq"}, {"JVCtl", "rowid"}, {"CBalance", "CustomerID"}},
            {"SELECT * FROM ARPmt WHERE PaymentID = 2", "SELECT * FROM ARInvPmt WHERE PaymentID = 2"});
    }
}

// A payment that would take its customer's balance below the lowest an amount can be (1.00
// above it, 100.00 paid) is refused by name; the payments of other customers post as without it.
TEST_F(PaymentPostingTest, APaymentTakingItsCustomersBalanceOutOfRangeIsRefusedAlone)
{
    db().exec(
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID) VALUES (10002, '1003', 'Makmur', 1)");
    invoice({1, 10000, 1000});
    invoice({2, 10002, 500});
    invoice({3, 10000, 500});
    payment({1, 10000, {{1, 100}}});
    payment({2, 10002, {{2, 100}}});
    payment({3, 10000, {{3, 200}}});
    testing_support::expectRefusedAlone(
        db(), dir.path() + QStringLiteral("/without.abs"),
        "INSERT INTO CBalance (CustomerID, Balance) VALUES (10002, -999999999999990000)",
        "UPDATE ARPmt SET DeletedAt = '2024-03-20 10:00:00' WHERE PaymentID = 2",
        [](db::Database& file) {
            receivables::PaymentPosting posting(file);
            return posting.post(posting.unposted());
        },
        "R-2", QStringLiteral("saldo pelanggannya melebihi batas"),
        {{"ARInv", "ARInvoiceID"},
         {"JV", "JVID"},
         {"JVDet", "JVID, Seq"},
         {"JVCtl", "rowid"},
         {"CBalance", "CustomerID"}},
        {"SELECT * FROM ARPmt WHERE PaymentID = 2", "SELECT * FROM ARInvPmt WHERE PaymentID = 2",
         "SELECT * FROM CBalance WHERE CustomerID = 10002"});
}

TEST_F(PaymentPostingTest, OneRunOverAllPaymentsWritesWhatARunPerPaymentWrites)
{
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (40, 1500);"
        "INSERT INTO CBalance (CustomerID, Balance) VALUES (10000, 20000000);"
        "UPDATE Currency SET ARGLAccountID = 5, DfltWriteOffGLAccountID = 3, GainLossExchangeGLAccntID = 1");
    invoice({1, 10000, 1000});
    invoice({2, 10000, 500});
    invoice({3, 10001, 800});
    payment({1, 10000, {{1, 300}, {2, 200, 10}}});
    payment({2, 10000, {{1, 400, 0, 50}}});
    db().exec("UPDATE ARInvPmt SET WriteOffGLAccountID = 1, WriteOffSubAccount1ID = 1 WHERE PaymentID = 2");
    payment({3, 10000, {{1, 100}}, 3});  // a bank without an account
    payment({4, 10000, {{2, 100}}});     // changed by another user after the count
    payment({5, 10001, {{3, 98, 1, 1}}, 2});
    payment({6, 10000, {{2, 50, 0, 5}, {1, 60}}});
    payment({7, 10000, {{2, 40}, {99, 1}}});  // a line of a removed invoice
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    receivables::PaymentPosting mine(db()), theirs(*other);
    testing_support::expectSamePosting(
        mine, db(), theirs, *other,
        "UPDATE ARPmt SET PaymentDate = '2024-03-09', UpdateNo = UpdateNo + 1 WHERE PaymentID = 4", 4, 1);
    EXPECT_EQ(invoices(), (QStringList{"1|760|0|50|190", "2|250|10|5|235", "3|98|1|1|700"}));
    testing_support::expectSameTables(db(), *other,
                                      {{"ARPmt", "PaymentID"},
                                       {"ARInv", "ARInvoiceID"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"CBalance", "CustomerID"},
                                       {"sqlite_sequence", "name"}});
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
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{QString::number(count)});
}

}  // namespace
