/*
 * These tests cover payables::ChequeNumbering on the payments fixture. load() collects one bank's
 * unnumbered, undeleted payments in vendor-name order. number(start, linesPerForm) gives them
 * consecutive cheque numbers in memory, skipping the extra forms used by long stubs, and returns
 * an empty string or a refusal message. write() stores those numbers. The tests check that only
 * write() touches the database, that numbers and amounts too large are refused or set aside, and
 * that a payment numbered by someone else before the write stops the whole write.
 */
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "payables/ChequeNumbering.h"

namespace payables_test {
namespace {

class ChequeNumberingTest : public PaymentsFixture {
protected:
    void SetUp() override
    {
        PaymentsFixture::SetUp();
        // Of the six payments, only 41, 42 and 43 are loaded. Sorted by vendor name, 42 is Abadi
        // Jaya, 43 is Anugerah and 41 is Delta, which is why 42 gets the first number.
        for (int i = 1; i <= 6; ++i) invoice({.id = i, .amount = 1'000'000});
        // Three to print, in vendor-name order Abadi Jaya, Anugerah, Delta.
        payment({.id = 41, .vendor = 10004, .lines = {{1, 300}}, .number = nullptr});
        payment({.id = 42, .vendor = 10000, .lines = {{2, 100}}, .number = nullptr});
        payment({.id = 43, .vendor = 10003, .lines = {{3, 200}}, .number = nullptr});
        // Not offered: numbered, deleted, another bank.
        payment({.id = 44, .vendor = 10000, .lines = {{4, 50}}});
        payment({.id = 45, .vendor = 10000, .lines = {{5, 60}}, .number = nullptr});
        db().exec("UPDATE APCheq SET DeletedAt = '2024-03-11 09:00:00' WHERE ChequeID = 45");
        payment({.id = 46, .vendor = 10000, .lines = {{6, 70}}, .bank = 2, .number = nullptr});
    }

    // Lists each payment as "ChequeID=ChequeNo", with "-" for no number, sorted as text.
    QStringList numbers() { return rows("SELECT ChequeID || '=' || COALESCE(ChequeNo, '-') FROM APCheq ORDER BY 1"); }
};

TEST_F(ChequeNumberingTest, NumbersTheLivePaymentsOfTheBankInVendorOrderAndWritesThemOnlyWhenAsked)
{
    payables::ChequeNumbering run(db(), 1);
    run.load();
    ASSERT_EQ(run.count(), 3);
    EXPECT_EQ(run.payments()[0].vendorName, QStringLiteral("Abadi Jaya"));
    EXPECT_EQ(run.payments()[0].lines.size(), 1u);
    EXPECT_EQ(run.payments()[0].lines[0].invoiceNo, QStringLiteral("F-2"));
    // Ten stub lines per form give every payment one form, so 500, 501 and 502 are used and 503
    // comes next.
    ASSERT_EQ(run.number(500, 10), QString());
    EXPECT_EQ(run.payments()[0].chequeNo, 500);
    EXPECT_EQ(run.payments()[1].chequeNo, 501);
    EXPECT_EQ(run.payments()[2].chequeNo, 502);
    EXPECT_EQ(run.nextChequeNo(), 503);

    // Numbering alone writes nothing: a "No" after printing leaves every payment to print again.
    EXPECT_EQ(numbers(), (QStringList{"41=-", "42=-", "43=-", "44=C-44", "45=-", "46=-"}));
    payables::ChequeNumbering again(db(), 1);
    again.load();
    EXPECT_EQ(again.count(), 3);

    ASSERT_EQ(run.write(), QString());
    EXPECT_EQ(numbers(), (QStringList{"41=502", "42=500", "43=501", "44=C-44", "45=-", "46=-"}));
    payables::ChequeNumbering after(db(), 1);
    after.load();
    EXPECT_EQ(after.count(), 0);
}

TEST_F(ChequeNumberingTest, AStubRunningOntoAnotherPageUsesUpTheNextForm)
{
    // Forms used are the stub lines divided by the lines per form, rounded up, with at least one
    // form even when there are no lines.
    EXPECT_EQ(payables::ChequeNumbering::formsFor(0, 2), 1);
    EXPECT_EQ(payables::ChequeNumbering::formsFor(2, 2), 1);
    EXPECT_EQ(payables::ChequeNumbering::formsFor(3, 2), 2);
    EXPECT_EQ(payables::ChequeNumbering::formsFor(5, 2), 3);

    // Two more lines give payment 42 three stub lines, which take two forms at two lines per form;
    // it uses 1001 and 1002, so the next payment starts at 1003.
    db().exec(
        "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount) VALUES (1, 42, 2, 10000),"
        " (3, 42, 3, 10000)");
    payables::ChequeNumbering run(db(), 1);
    run.load();
    ASSERT_EQ(run.number(1001, 2), QString());
    EXPECT_EQ(run.payments()[0].chequeNo, 1001);
    EXPECT_EQ(run.payments()[0].formsUsed, 2);
    EXPECT_EQ(run.payments()[1].chequeNo, 1003);
    EXPECT_EQ(run.payments()[2].chequeNo, 1004);
}

TEST_F(ChequeNumberingTest, RefusesTheRunWhenANumberWouldNotFitAndSetsAsideAPaymentWhoseWordsWouldNot)
{
    payables::ChequeNumbering run(db(), 1);
    run.load();
    // Starting at 99,999,998, the third payment (Delta) would get 100,000,000, which is refused,
    // and the message names both the number and the vendor. Starting one lower, the last number is
    // 99,999,999, which fits.
    const QString tooBig = run.number(99'999'998, 10);
    EXPECT_TRUE(tooBig.contains(QStringLiteral("100000000"))) << tooBig.toStdString();
    EXPECT_TRUE(tooBig.contains(QStringLiteral("Delta"))) << tooBig.toStdString();
    EXPECT_EQ(run.number(99'999'997, 10), QString());

    // Words of two lines print; an amount beyond the words stays out of the run, and the
    // numbers close up behind it.
    db().exec("UPDATE APCheq SET ChequeAmount = 7777777777700 WHERE ChequeID = 42;"
              "UPDATE APCheq SET ChequeAmount = 999999999999999900 WHERE ChequeID = 43");
    run.load();
    // Payment 43 is set aside, and the remaining two close up to take numbers 1 and 2 with no gap.
    EXPECT_EQ(run.number(1, 10), QString());
    ASSERT_EQ(run.setAside().size(), 1u);
    EXPECT_EQ(run.setAside()[0].chequeId, 43);
    const QString named = run.setAsideMessage();
    EXPECT_TRUE(named.contains(QStringLiteral("Anugerah (99,999,999,999,999.99)"))) << named.toStdString();
    ASSERT_EQ(run.count(), 2);
    EXPECT_EQ(run.payments()[0].chequeNo, 1);
    EXPECT_EQ(run.payments()[1].chequeId, 41);
    EXPECT_EQ(run.payments()[1].chequeNo, 2);
    // Numbered again, the run reads the same.
    EXPECT_EQ(run.number(5, 10), QString());
    EXPECT_EQ(run.setAside().size(), 1u);
    EXPECT_EQ(run.payments()[1].chequeNo, 6);
    EXPECT_EQ(run.write(), QString());
    // The set-aside payment 43 keeps no number after the write.
    EXPECT_EQ(numbers(), (QStringList{"41=6", "42=5", "43=-", "44=C-44", "45=-", "46=-"}));
}

TEST_F(ChequeNumberingTest, OthersSaveWhileTheQuestionIsOpenAndAPaymentNumberedMeanwhileStopsTheWrite)
{
    payables::ChequeNumbering run(db(), 1);
    run.load();
    ASSERT_EQ(run.number(700, 10), QString());

    // Printed and waiting for the answer: another user's save goes through at once.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // The other connection's update goes through while the run is still holding its numbers in
    // memory, and it also increments UpdateNo on payment 43.
    other->exec("UPDATE APCheq SET ChequeNo = '9000', UpdateNo = UpdateNo + 1 WHERE ChequeID = 43");

    const QString refusal = run.write();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Anugerah"))) << refusal.toStdString();
    // The refusal names 43's vendor, and neither 41 nor 42 was written, so the write is all or
    // nothing.
    EXPECT_EQ(numbers(), (QStringList{"41=-", "42=-", "43=9000", "44=C-44", "45=-", "46=-"}));
}

}  // namespace
}  // namespace payables_test
