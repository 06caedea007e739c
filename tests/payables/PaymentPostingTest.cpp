// The payment posting on a real company file: what each payment does to its invoices, its
// vendor's balance and its journal voucher; payments skipped, given back and rolled back; a
// second connection as another user and a second program posting at once.

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "payables/APChequesPostForm.h"
#include "payables/InvoicePosting.h"
#include "payables/PaymentPosting.h"
#include "platform/ui/PostingDialog.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"

using namespace payables_test;

namespace {

class PaymentPostingTest : public PaymentsFixture {
protected:
    payables::PaymentPosting::Result postAll()
    {
        payables::PaymentPosting posting(db());
        return posting.post(posting.unposted());
    }
    QStringList invoices()
    {
        return rows(
            "SELECT APInvoiceID, PaidAmount / 10000.0, DiscountTaken, Owing / 10000.0 FROM APInv ORDER BY APInvoiceID");
    }
    QStringList vouchers()
    {
        return rows(
            "SELECT J.ChequeID, J.TransDate, J.TransDescription, J.VendorID, J.JVAmount / 10000.0,"
            " (SELECT group_concat(Seq || ':' || GLAccountID || ':' || (GLAmount / 10000), ' ')"
            "  FROM (SELECT * FROM JVDet D WHERE D.JVID = J.JVID ORDER BY Seq))"
            " FROM JV J WHERE J.Source = 'AP' AND J.TransType = 'Chq' ORDER BY J.JVID");
    }
    QString balance(int vendor)
    {
        return rows(QStringLiteral("SELECT Balance / 10000.0 FROM VBalance WHERE VendorID = %1")
                        .arg(vendor)
                        .toUtf8()
                        .constData())
            .value(0, QStringLiteral("none"));
    }
};

// Each case: the invoices, the payments (posted in one run, in identifier order), then the
// invoices, the vendor's balance and the vouchers as they stand after it.
TEST_F(PaymentPostingTest, PaymentsApplyToTheirInvoicesBalanceAndVoucher)
{
    struct Case {
        const char* name;
        std::vector<Invoice> invoices;
        std::vector<Payment> payments;
        QStringList invoicesAfter;
        QString balanceAfter;
        QStringList vouchersAfter;
    };
    const Invoice discounted{1, 10003, 100, 2, "2024-03-10"};
    const std::vector<Case> cases = {
        {"on the discount date the discount is taken",
         {discounted},
         {{1, 10003, "2024-03-10", {{1, 98}}}},
         {"1|98|1|0"},
         "-100",
         {"1|2024-03-10|AP Cheque C-1|10003|100|1:3:100 2:2:-98 3:1:-2"}},
        {"a day late it is not",
         {discounted},
         {{1, 10003, "2024-03-11", {{1, 98}}}},
         {"1|98|0|2"},
         "-98",
         {"1|2024-03-11|AP Cheque C-1|10003|98|1:3:98 2:2:-98"}},
        {"50 takes none, 48 after it takes it",
         {discounted},
         {{1, 10003, "2024-03-05", {{1, 50}}}, {2, 10003, "2024-03-06", {{1, 48}}}},
         {"1|98|1|0"},
         "-100",
         {"1|2024-03-05|AP Cheque C-1|10003|50|1:3:50 2:2:-50",
          "2|2024-03-06|AP Cheque C-2|10003|50|1:3:50 2:2:-48 3:1:-2"}},
        {"paying in full before the discount date is the payer's choice: no discount",
         {discounted},
         {{1, 10003, "2024-03-05", {{1, 100}}}},
         {"1|100|0|0"},
         "-100",
         {"1|2024-03-05|AP Cheque C-1|10003|100|1:3:100 2:2:-100"}},
        {"paying more than the discount leaves takes none and leaves the rest owing",
         {discounted},
         {{1, 10003, "2024-03-05", {{1, 99}}}},
         {"1|99|0|1"},
         "-99",
         {"1|2024-03-05|AP Cheque C-1|10003|99|1:3:99 2:2:-99"}},
        {"a discount taken earlier is not taken again",
         {{1, 10003, 100, 2, "2024-03-10", 50, true}},
         {{1, 10003, "2024-03-10", {{1, 48}}}},
         {"1|98|1|0"},
         "-48",
         {"1|2024-03-10|AP Cheque C-1|10003|48|1:3:48 2:2:-48"}},
        {"a credit takes its discount",
         {{1, 10003, -40, -1, "2024-03-10"}},
         {{1, 10003, "2024-03-10", {{1, -39}}}},
         {"1|-39|1|0"},
         "40",
         {"1|2024-03-10|AP Cheque C-1|10003|40|1:3:-40 2:2:39 3:1:1"}},
        {"a payment of 0 that completes a discount has no bank line",
         {{1, 10003, 100, 2, "2024-03-10", 98}},
         {{1, 10003, "2024-03-10", {{1, 0}}}},
         {"1|98|1|0"},
         "-2",
         {"1|2024-03-10|AP Cheque C-1|10003|2|1:3:2 3:1:-2"}},
        {"a payment of 0 without a discount writes no voucher",
         {{1, 10003, 100}, {2, 10003, -30}},
         {{1, 10003, "2024-03-10", {{1, 30}, {2, -30}}}},
         {"1|30|0|70", "2|-30|0|0"},
         "0",
         {}},
        {"a foreign vendor's discount is converted",
         {{1, 10001, 100, 2, "2024-03-10"}},
         {{1, 10001, "2024-03-10", {{1, 98}}, 2}},
         {"1|98|1|0"},
         "-100",
         {"1|2024-03-10|AP Cheque C-1|10001|30098|1:3:100 2:1:-98 3:1:-30000 4:4:29998"}},
        {"a void payment is posted and leaves the balance alone",
         {},
         {{1, 10003, "2024-03-10", {}, 1, true}},
         {},
         "none",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(
            "DELETE FROM APInv; DELETE FROM APCheq; DELETE FROM APInvChq; DELETE FROM JV; DELETE FROM JVDet;"
            " DELETE FROM VBalance WHERE VendorID <> 10000");
        for (const Invoice& i : c.invoices) invoice(i);
        for (const Payment& p : c.payments) payment(p);
        const payables::PaymentPosting::Result r = postAll();
        EXPECT_EQ(r.posted, int(c.payments.size()));
        EXPECT_EQ(r.message(), "");
        EXPECT_EQ(invoices(), c.invoicesAfter);
        const int vendor = c.payments.front().vendor;
        EXPECT_EQ(balance(vendor), c.balanceAfter);
        EXPECT_EQ(vouchers(), c.vouchersAfter);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM APCheq WHERE Posted = 0"), QStringList{"0"});
    }
}

// One run over every payment against one run per payment, on two files seeded alike: payments
// on the same invoices (the later one taking the discount), a credit, another currency, a void
// payment, one given back for overpaying and one another user changed after the count. Every
// table the posting writes ends the same, and so do the counts and the refusals.
TEST_F(PaymentPostingTest, OneRunOverAllPaymentsWritesWhatARunPerPaymentWrites)
{
    invoice({1, 10003, 100, 2, "2024-03-10"});
    invoice({2, 10003, 100});
    invoice({3, 10001, 100, 2, "2024-03-10"});
    invoice({4, 10003, -40});
    payment({1, 10003, "2024-03-05", {{1, 50}, {2, 30}}});
    payment({2, 10003, "2024-03-06", {{1, 48}, {4, -40}}});
    payment({3, 10003, "2024-03-06", {{2, 80}}});  // more than is owed
    payment({4, 10003, "2024-03-07", {{2, 10}}});  // changed by another user after the count
    payment({5, 10001, "2024-03-08", {{3, 98}}, 2});
    payment({6, 10003, "2024-03-08", {}, 1, true});
    payment({7, 10003, "2024-03-09", {{2, 70}}});
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    payables::PaymentPosting mine(db()), theirs(*other);
    testing_support::expectSamePosting(
        mine, db(), theirs, *other,
        "UPDATE APCheq SET ChequeDate = '2024-03-09', UpdateNo = UpdateNo + 1 WHERE ChequeID = 4", 5, 1);
    EXPECT_EQ(invoices(), (QStringList{"1|98|1|0", "2|100|0|0", "3|98|1|0", "4|-40|0|0"}));
    testing_support::expectSameTables(db(), *other,
                                      {{"APCheq", "ChequeID"},
                                       {"APInv", "APInvoiceID"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"VBalance", "VendorID"},
                                       {"sqlite_sequence", "name"}});
}

TEST_F(PaymentPostingTest, OnlyNumberedLivePaymentsAreCountedAndPosted)
{
    invoice({1});
    payment({1, 10003, "2024-03-10", {{1, 10}}, 1, false, nullptr});
    payment({2, 10003, "2024-03-10", {{1, 20}}});
    payment({3, 10003, "2024-03-10", {{1, 30}}});
    db().exec("UPDATE APCheq SET DeletedAt = '2024-03-11 08:00:00' WHERE ChequeID = 3");
    TfrmAPChequesPost dialog(db());
    EXPECT_EQ(dialog.windowTitle(), "Posting Pembayaran Hutang");
    EXPECT_EQ(dialog.lblRecordCount->text(), "1 bukti pembayaran yang akan diposting");
    dialog.btnOK->click();
    EXPECT_EQ(postedPayments(), "2");
    EXPECT_EQ(invoices(), QStringList{"1|20|0|80"});
    EXPECT_EQ(balance(10003), "-20");
}

TEST_F(PaymentPostingTest, APaymentNamingAVanishedInvoiceWritesNothingOfItselfAndIsNamed)
{
    invoice({1});
    invoice({2});
    payment({1, 10003, "2024-03-10", {{1, 10}, {2, 20}}});
    payment({2, 10003, "2024-03-10", {{1, 5}}});
    // Saved before its invoice was deleted from the list (marked, not removed).
    invoice({3});
    payment({3, 10003, "2024-03-10", {{3, 7}}});
    db().exec("DELETE FROM APInv WHERE APInvoiceID = 2;"
              "UPDATE APInv SET DeletedAt = '2024-03-11 09:00:00' WHERE APInvoiceID = 3");
    const payables::PaymentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(r.message(),
              "Pembayaran berikut tidak diposting karena ada faktur yang dibayarnya sudah tidak ada: 'C-1', 'C-3'.");
    EXPECT_EQ(postedPayments(), "2");
    EXPECT_EQ(invoices(), (QStringList{"1|5|0|95", "3|0|0|100"}));
    EXPECT_EQ(balance(10003), "-5");
    EXPECT_EQ(vouchers().size(), 1);
    // Given back as it was counted: an editor that read it can still save it.
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM APCheq WHERE ChequeID = 1"), QStringList{"0|1"});
}

TEST_F(PaymentPostingTest, ASecondPaymentOfWhatIsOwedIsGivenBackRatherThanOverpay)
{
    invoice({1, 10003, 100});
    invoice({2, 10003, -40});
    payment({1, 10003, "2024-03-10", {{1, 60}, {2, -40}}});
    payment({2, 10003, "2024-03-10", {{1, 60}}});
    payment({3, 10003, "2024-03-10", {{2, -10}}});
    payment({4, 10003, "2024-03-10", {{1, 40}}});
    const payables::PaymentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.message(),
              "Pembayaran berikut tidak diposting karena membayar faktur melebihi hutangnya: 'C-2', 'C-3'.");
    EXPECT_EQ(invoices(), (QStringList{"1|100|0|0", "2|-40|0|0"}));
    EXPECT_EQ(postedPayments(), "1,4");
}

// A line pays towards what its invoice owes: a negative line on an invoice would raise what it
// owes past its amount, a positive one on a credit likewise.
TEST_F(PaymentPostingTest, ALineAgainstItsInvoicesDirectionIsGivenBack)
{
    invoice({1, 10003, 100});
    invoice({2, 10003, 100});
    invoice({3, 10003, -40});
    payment({1, 10003, "2024-03-10", {{1, 50}, {2, -10}}});
    payment({2, 10003, "2024-03-10", {{3, 10}}});
    payment({3, 10003, "2024-03-10", {{1, 0}, {3, -40}}});
    const payables::PaymentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(r.message(), "Pembayaran berikut tidak diposting karena membayar faktur dengan jumlah berlawanan tanda "
                           "dengan fakturnya: 'C-1', 'C-2'.");
    EXPECT_EQ(invoices(), (QStringList{"1|0|0|100", "2|0|0|100", "3|-40|0|0"}));
}

// A payment posts the unposted invoice and opening payables it pays first, in its own run,
// through their own postings: their vouchers and balance come before the payment's, once each.
// One its posting refuses refuses the payment too, both named, nothing of either written.
TEST_F(PaymentPostingTest, APaymentPostsTheUnpostedInvoicesItPaysFirst)
{
    db().exec(
        "UPDATE Company SET DfltInventoryGLAccountID = 2; INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (1, 1)");
    invoice({1, 10003, 100, 0, nullptr, 0, false, false});
    invoice({2, 10003, 50, 0, nullptr, 0, false, false});
    invoice({3, 10003, 70, 0, nullptr, 0, false, false});
    invoice({4, 10003, 100});
    invoice({5, 10003, 40, 0, nullptr, 0, false, false});  // paid by a payment changed after the count
    db().exec(
        "UPDATE APInv SET IsBalance = 1 WHERE APInvoiceID = 2;"
        "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount) VALUES (1, 1, 4, 1000000),"
        " (3, 1, 4, 400000), (3, 2, NULL, 300000), (5, 1, 4, 400000)");
    payment({1, 10003, "2024-03-10", {{1, 30}, {2, 20}}});
    payment({2, 10003, "2024-03-10", {{4, 10}, {3, 5}}});
    payment({3, 10003, "2024-03-10", {{4, 10}}});
    payment({4, 10003, "2024-03-10", {{5, 10}}});
    payables::PaymentPosting posting(db());
    const auto counted = posting.unposted();
    db().exec("UPDATE APCheq SET UpdateNo = 2 WHERE ChequeID = 4");
    const payables::PaymentPosting::Result r = posting.post(counted);

    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.message(), payables::PaymentPosting::skipMessage() +
                               "\r\rInvoice berikut tidak diposting karena ada rincian tanpa akun: 'F-3'."
                               "\r\rPembayaran berikut tidak diposting karena ada faktur yang dibayarnya tidak dapat"
                               " diposting: 'C-2'.");
    EXPECT_EQ(rows("SELECT APInvoiceID, Posted, UpdateNo FROM APInv ORDER BY APInvoiceID"),
              (QStringList{"1|1|2", "2|1|2", "3|0|1", "4|1|1", "5|0|1"}));
    EXPECT_EQ(postedPayments(), "1,3");
    EXPECT_EQ(invoices(), (QStringList{"1|30|0|70", "2|20|0|30", "3|0|0|70", "4|10|0|90", "5|0|0|40"}));
    // The invoices' vouchers first, then the payments'; nothing of invoice 3 or payment 2.
    EXPECT_EQ(rows("SELECT TransType, COALESCE(APInvoiceID, ChequeID), JVAmount / 10000.0 FROM JV ORDER BY JVID"),
              (QStringList{"Inv|1|100", "Inv|2|50", "Chq|1|50", "Chq|3|10"}));
    EXPECT_EQ(rows("SELECT JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0"), QStringList{});
    EXPECT_EQ(balance(10003), "90");
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM APCheq WHERE ChequeID = 2"), QStringList{"0|1"});

    // Posted again, the payment skipped before brings its invoice in; nothing is posted twice.
    EXPECT_EQ(postAll().posted, 1);
    EXPECT_EQ(rows("SELECT TransType, COALESCE(APInvoiceID, ChequeID) FROM JV WHERE JVID > 4 ORDER BY JVID"),
              (QStringList{"Inv|5", "Chq|4"}));
    EXPECT_EQ(balance(10003), "120");
}

// A program posting the invoices and one posting the payments that pay them, at once: each
// invoice is posted once. A payment run killed in the middle leaves nothing of the invoices it
// had posted first.
TEST_F(PaymentPostingTest, InvoicesAndThePaymentsPayingThemPostedAtOnceOrKilledArePostedOnce)
{
    const int count = 40;
    const auto setUp = [&](int from) {
        db::Transaction tx(db());
        for (int id = from; id < from + count; ++id) {
            invoice({id, 10003, 100, 0, nullptr, 0, false, false});
            db().exec("INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount) VALUES (" + std::to_string(id) +
                      ", 1, 4, 1000000)");
            payment({id, 10003, "2024-03-10", {{id, 10}}});
        }
        tx.commit();
    };
    const QString path = core::Session::current().currentDatabasePath;
    setUp(1);
    ASSERT_TRUE(testing_support::killedMidRun(testing_support::testBinDir() + "/payment_poster", path, count));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM APInv WHERE Posted <> 0 OR UpdateNo <> 1"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    EXPECT_EQ(balance(10003), "none");

    setUp(count + 1);
    testing_support::postInvoicesAndTheirPayments(testing_support::testBinDir() + "/invoice_poster",
                                                  testing_support::testBinDir() + "/payment_poster", path, 2 * count);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM APInv WHERE Posted = 1"), QStringList{QString::number(2 * count)});
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT APInvoiceID) FROM JV WHERE TransType = 'Inv'"),
              QStringList{QStringLiteral("%1|%1").arg(2 * count)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV WHERE TransType = 'Chq'"), QStringList{QString::number(2 * count)});
    EXPECT_EQ(balance(10003), QString::number(2 * count * 90));
}

TEST_F(PaymentPostingTest, APaymentWhoseVoucherWouldPostToNoAccountIsGivenBack)
{
    invoice({1});
    db().exec("UPDATE Bank SET BankGLAccountID = NULL WHERE BankID = 1");
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    const payables::PaymentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(r.message(), "Pembayaran berikut tidak diposting karena bank/kasnya tidak mempunyai akun: 'C-1'.");
    EXPECT_EQ(invoices(), QStringList{"1|0|0|100"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
}

// A payment from a bank whose ledger account is not there or was deleted (as if it had none), or
// one that would take its vendor's balance beyond the bound, in the middle of a run, is refused by
// name and left as it was, its invoice untouched; the others post exactly as a run without it does.
TEST_F(PaymentPostingTest, APaymentSpoiledMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        {"UPDATE Bank SET BankGLAccountID = 999 WHERE BankID = 3", "bank/kasnya tidak mempunyai akun"},
        {"INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt)"
         " VALUES (9, '1190', 'Kas Lama', 1, '2024-01-01 00:00:00');"
         "UPDATE Bank SET BankGLAccountID = 9 WHERE BankID = 3",
         "bank/kasnya tidak mempunyai akun"},
        // 40.00 above the bound's negative end: the first and third payments (30.00) fit, the
        // second (35.00) after the first does not.
        {"INSERT INTO VBalance (VendorID, Balance) VALUES (10003, -999999999999599900)",
         "saldo suppliernya melebihi batas"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec("DELETE FROM APInv; DELETE FROM APCheq; DELETE FROM APInvChq; DELETE FROM JV; DELETE FROM JVDet;"
                  " DELETE FROM VBalance; DELETE FROM Bank WHERE BankID = 3; DELETE FROM GLAccnt WHERE GLAccountID = 9;"
                  " INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (3, 'Laci', 2, 1)");
        invoice({1});
        invoice({2});
        payment({1, 10003, "2024-03-10", {{1, 10}}});
        payment({2, 10003, "2024-03-10", {{2, 30}, {1, 5}}, 3});
        payment({3, 10003, "2024-03-10", {{2, 20}}});
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE APCheq SET DeletedAt = '2024-03-20 10:00:00' WHERE ChequeID = 2",
            [](db::Database& file) {
                payables::PaymentPosting posting(file);
                return posting.post(posting.unposted());
            },
            "C-2", QString::fromUtf8(c.reason),
            {{"APInv", "APInvoiceID"}, {"JV", "JVID"}, {"JVDet", "JVID, Seq"}, {"JVCtl", "rowid"}, {"VBalance", "VendorID"}},
            {"SELECT * FROM APCheq WHERE ChequeID = 2", "SELECT * FROM APInvChq WHERE ChequeID = 2"});
    }
}

// The reasons every posting shares read the same after the invoice's lead and the payment's, for
// each reason either can meet (a payment's voucher has no sub-accounts, and an account of it that
// is gone is one it does not have: its own reason).
TEST_F(PaymentPostingTest, TheInvoiceAndThePaymentWordTheReasonsEveryPostingSharesAlike)
{
    const struct {
        const char* reason;
        const char* spoilInvoice;  // invoice 1: unposted, 10.00 on account 4, vendor 10003
        const char* spoilPayment;  // payment 1: 10.00 on invoice 2, vendor 10004
    } cases[] = {
        {"periodenya bukan 1 sampai 12", "UPDATE APInv SET GLPeriod = 13 WHERE APInvoiceID = 1",
         "UPDATE APCheq SET GLPeriod = 13"},
        {"jumlahnya melebihi batas yang dapat diposting",
         "UPDATE APInv SET InvoiceAmount = 1000000000000010000 WHERE APInvoiceID = 1;"
         "UPDATE APInvDet SET GLAmount = 1000000000000010000",
         "UPDATE APInvChq SET PaymentAmount = 1000000000000010000"},
        {"akunnya tidak ada atau sudah dihapus", "UPDATE APInvDet SET GLAccountID = 6", nullptr},
        {"sub-akunnya tidak ada atau sudah dihapus", "UPDATE APInvDet SET SubAccount1ID = 3", nullptr},
        {"saldo suppliernya melebihi batas jumlah yang dapat disimpan",
         "INSERT INTO VBalance (VendorID, Balance) VALUES (10003, 999999999999990000)",
         "INSERT INTO VBalance (VendorID, Balance) VALUES (10004, -999999999999990000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        db().exec(
            "DELETE FROM APInv; DELETE FROM APInvDet; DELETE FROM APCheq; DELETE FROM APInvChq;"
            " DELETE FROM VBalance WHERE VendorID <> 10000");
        invoice({1, 10003, 10, 0, nullptr, 0, false, false});
        db().exec("INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount) VALUES (1, 1, 4, 100000)");
        invoice({2, 10004});
        payment({1, 10004, "2024-03-10", {{2, 10}}});
        testing_support::runScript(db(), c.spoilInvoice);
        if (c.spoilPayment) testing_support::runScript(db(), c.spoilPayment);

        const QString reason = QString::fromUtf8(c.reason) + QStringLiteral(": ");
        payables::InvoicePosting invoices(db());
        const auto invoiceRun = invoices.post(invoices.unposted());
        ASSERT_EQ(invoiceRun.refused.size(), 1u);
        EXPECT_EQ(invoiceRun.refused[0].reason, QStringLiteral("Invoice berikut tidak diposting karena ") + reason);
        if (!c.spoilPayment) continue;
        const payables::PaymentPosting::Result paymentRun = postAll();
        ASSERT_EQ(paymentRun.refused.size(), 1u);
        EXPECT_EQ(paymentRun.refused[0].reason, QStringLiteral("Pembayaran berikut tidak diposting karena ") + reason);
    }
}

TEST_F(PaymentPostingTest, APaymentAnotherUserChangedAfterTheCountIsSkippedWithOneMessage)
{
    invoice({1});
    for (int id = 1; id <= 3; ++id) payment({id, 10003, "2024-03-10", {{1, 10}}});
    TfrmAPChequesPost dialog(db());
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE APCheq SET ChequeDate = '2024-03-09', UpdateNo = UpdateNo + 1 WHERE ChequeID = 2");
    other->exec("UPDATE APCheq SET DeletedAt = '2024-03-12 08:00:00' WHERE ChequeID = 3");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(postedPayments(), "1");
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(1, payables::PaymentPosting::skipMessage())});
    EXPECT_EQ(invoices(), QStringList{"1|10|0|90"});
}

TEST_F(PaymentPostingTest, AFailureOnTheThirdOfFiveLeavesEverythingAsItWas)
{
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000)");
    invoice({1});
    for (int id = 1; id <= 5; ++id) payment({id, 10003, "2024-03-10", {{1, 10}}});
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failThird BEFORE INSERT ON JV WHEN NEW.ChequeID = 3"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmAPChequesPost dialog(db());
    dialog.btnOK->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(postedPayments(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM APCheq WHERE UpdateNo <> 1"), QStringList{"0"});
    EXPECT_EQ(invoices(), QStringList{"1|0|0|100"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    EXPECT_EQ(balance(10003), "none");
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
}

// Two programs post the same payments at once, in small batches and opposite orders: each
// payment is applied once to its invoice, its vendor's balance and the vouchers.
TEST_F(PaymentPostingTest, TwoProgramsPostingAtOnceNeverPostAPaymentTwice)
{
    const int count = 60;
    {
        db::Transaction tx(db());
        invoice({1, 10003, 1000});
        for (int id = 1; id <= count; ++id) payment({id, 10003, "2024-03-10", {{1, 10}}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/payment_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(postedPayments().split(',').size(), count);
    EXPECT_EQ(invoices(), QStringList{"1|600|0|400"});
    EXPECT_EQ(balance(10003), "-600");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{QString::number(count)});
}

}  // namespace
