// The opening receivables on a real company file: the opening invoice posting with its
// vouchers and balances, the opening invoice editor, and the opening list.

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ReceivablesFixture.h"
#include "ledger/JournalPosting.h"
#include "receivables/ARInvoiceBalancesPostForm.h"
#include "receivables/OpeningInvoicePosting.h"
#include "support/TestSupport.h"

using namespace receivables_test;

namespace {

db::Money money(double units) { return db::Money::fromDouble(units); }

class OpeningReceivablesTest : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // Receivables 7, exchange 8, sales 4; the second currency has no exchange account,
        // the third no receivables account.
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
            " (7, '1310', 'Piutang Dagang', 1), (8, '7100', 'Selisih Kurs', 4);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, ARGLAccountID, GainLossExchangeGLAccntID,"
            " APGLAccountID, APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID)"
            " VALUES (1, 'Rupiah', 1, 7, 8, 3, 1, 4, 1), (3, 'USD', 15000, 7, 8, 3, 1, 4, 1),"
            " (4, 'SGD', 11000, 7, 0, 3, 1, 4, 1), (5, 'Tanpa akun', 1, 0, 8, 3, 1, 4, 1);"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID) VALUES"
            " (10001, '1002', 'Sinar Jaya', 3), (10002, '1003', 'Bintang', 1);"
            "INSERT INTO CBalance (CustomerID, Balance) VALUES (10000, 5000000);"
            "UPDATE Company SET DfltSalesGLAccountID = 4, DefaultCurrencyID = 1;");
        core::Session::current().company().load(db());
    }

    // A stored invoice: an opening one unless `opening` is false.
    void invoice(int id, int customer, double amount, int currency = 1, bool opening = true, bool posted = false,
                 const char* deletedAt = nullptr, double owing = -1, const char* date = "2024-02-29")
    {
        db().prepare(
                "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear,"
                " GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo, DeletedAt, WarehouseID, Printed, SOInvoice)"
                " VALUES (:id, :c, :no, :date, :a, :o, 2024, 2, :p, :cur, :b, 1, :d, 1, 0, 0)")
            .bind(":id", id)
            .bind(":c", customer)
            .bind(":no", QString::number(10000 + id))
            .bind(":date", QString::fromLatin1(date))
            .bind(":a", money(amount))
            .bind(":o", money(owing < 0 ? amount : owing))
            .bind(":p", posted)
            .bind(":cur", currency)
            .bind(":b", opening)
            .bind(":d", deletedAt ? QVariant(QString::fromLatin1(deletedAt)) : QVariant())
            .exec();
    }
    core::DocumentPosting::Result postAll()
    {
        receivables::OpeningInvoicePosting posting(db());
        return posting.post(posting.unposted());
    }
    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
    QStringList journalLines(int jvid)
    {
        return rows(QStringLiteral("SELECT Seq, GLAccountID, GLAmount / 10000 FROM JVDet WHERE JVID = %1 ORDER BY Seq")
                        .arg(jvid)
                        .toUtf8()
                        .constData());
    }
    QString posted() { return rows("SELECT group_concat(ARInvoiceID) FROM ARInv WHERE Posted = 1").value(0); }
};

// ---------------------------------------------------------------------------------------
// The posting

// Home currency, a foreign currency at 15,000 and an opening credit, posted in one run with
// consecutive vouchers from an empty counter, then taken by the journal posting balanced.
TEST_F(OpeningReceivablesTest, EachOpeningInvoiceCreditsSalesAndDebitsReceivables)
{
    invoice(1, 10000, 1500000);
    invoice(2, 10001, 100, 3);
    invoice(3, 10002, -200);
    invoice(4, 10000, 10, 1, false);  // an ordinary invoice: left to the invoice posting
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (0, 0)");
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_TRUE(r.refused.empty());
    EXPECT_EQ(posted(), "1,2,3");
    EXPECT_EQ(rows("SELECT ARInvoiceID, ExchangeRate, UpdateNo FROM ARInv WHERE IsBalance = 1 ORDER BY 1"),
              (QStringList{"1|1|2", "2|15000|2", "3|1|2"}));
    EXPECT_EQ(rows("SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription,"
                   " CustomerID, ARInvoiceID, JVAmount / 10000, Posted FROM JV ORDER BY JVID"),
              (QStringList{"0|1001|2024|2|AR|Inv|2024-03-15|AR Invoice 10001|10000|1|1500000|0",
                           "1|1002|2024|2|AR|Inv|2024-03-15|AR Invoice 10002|10001|2|1500000|0",
                           "2|1003|2024|2|AR|Inv|2024-03-15|AR Invoice 10003|10002|3|200|0"}));
    EXPECT_EQ(journalLines(0), (QStringList{"1|4|-1500000", "2|7|1500000"}));
    EXPECT_EQ(journalLines(1), (QStringList{"1|4|-1500000", "2|7|100", "3|8|1499900"}));
    EXPECT_EQ(journalLines(2), (QStringList{"1|4|200", "2|7|-200"}));
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"3|1004"});
    // Raised in each customer's own currency; a customer without a row gets one.
    EXPECT_EQ(rows("SELECT CustomerID, Balance / 10000 FROM CBalance ORDER BY 1"),
              (QStringList{"10000|1500500", "10001|100", "10002|-200"}));
    EXPECT_TRUE(receivables::OpeningInvoicePosting(db()).unposted().empty());

    ledger::JournalPosting journal(db());
    const ledger::PostingResult posted = journal.post(journal.unposted());
    EXPECT_EQ(posted.posted, 3);
    EXPECT_TRUE(posted.skipped.empty()) << posted.message().toStdString();
}

// Tax buckets filled in another editor: the revenue carries what the taxes leave, each tax
// is credited on its account, converted like the revenue, and the voucher balances.
TEST_F(OpeningReceivablesTest, TaxesAreCreditedBesideTheRevenueNetOfThem)
{
    invoice(1, 10001, 111, 3);
    db().exec(
        "UPDATE ARInv SET Tax1ID = 1, Tax1Code = 'P', Tax1Rate = 11, Tax2ID = 2, Tax2Code = 'M', Tax2Rate = 0,"
        " TaxableAmtCode1 = 'P', TaxableAmount1 = 1000000, TaxableAmtCode2 = 'M', TaxableAmount2 = 1000000");
    EXPECT_EQ(postAll().posted, 1);
    // 11% of 100.00 is 11.00; the second tax is 0 and gets no line.
    EXPECT_EQ(journalLines(0), (QStringList{"1|4|-1500000", "2|3|-165000", "3|7|111", "4|8|1664889"}));
    ledger::JournalPosting journal(db());
    EXPECT_EQ(journal.post(journal.unposted()).posted, 1);
}

TEST_F(OpeningReceivablesTest, InvoicesThatWouldPostToNoAccountAreGivenBackAndNamed)
{
    invoice(1, 10000, 10);
    invoice(2, 10000, 10, 1, true, false, "2024-03-02 08:00:00");  // deleted
    invoice(3, 10000, 10, 5);                                      // no receivables account
    invoice(4, 10000, 10, 99);                                     // no currency row
    invoice(5, 10000, 10, 4);                                      // a difference, no exchange account
    db().exec(
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceAmount, GLYear, GLPeriod, Posted,"
        " IsBalance, UpdateNo) VALUES (6, 10000, '10006', 100000, 2024, 2, 0, 1, 1)");  // no currency
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(posted(), "1");
    EXPECT_EQ(core::refusedMessage(r.refused),
              "Faktur berikut tidak diposting karena mata uangnya tidak mempunyai akun piutang: '10003', '10004', "
              "'10006'.\r\rFaktur berikut tidak diposting karena mata uangnya tidak mempunyai akun laba/rugi selisih "
              "kurs: '10005'.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE Posted = 0 AND UpdateNo = 1"), QStringList{"5"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
}

TEST_F(OpeningReceivablesTest, WithoutADefaultSalesAccountNothingIsWritten)
{
    invoice(1, 10000, 10);
    for (const char* account : {"NULL", "0", "6"}) {  // none, zero, a deleted account
        SCOPED_TRACE(account);
        db().exec(std::string("UPDATE Company SET DfltSalesGLAccountID = ") + account);
        prompter.messages.clear();
        TfrmARInvoiceBalancesPost dialog(db());
        EXPECT_EQ(dialog.windowTitle(), "Posting Faktur Tagihan");
        EXPECT_EQ(dialog.lblRecordCount->text(), "1 faktur yang tercetak akan diposting");
        dialog.btnOK->click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.lastText().contains("akun penjualan default")) << prompter.lastText().toStdString();
        EXPECT_EQ(posted(), "");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
        EXPECT_EQ(rows("SELECT UpdateNo FROM ARInv"), QStringList{"1"});
    }
}

TEST_F(OpeningReceivablesTest, AnInvoiceAnotherUserChangedOrDeletedAfterTheCountIsSkippedWithOneMessage)
{
    for (int id = 1; id <= 4; ++id) invoice(id, 10000, 10);
    TfrmARInvoiceBalancesPost dialog(db());
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE ARInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ARInvoiceID = 2");
    other->exec("UPDATE ARInv SET DeletedAt = '2024-03-12 08:00:00' WHERE ARInvoiceID = 3");
    other->exec("DELETE FROM ARInv WHERE ARInvoiceID = 4");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
    EXPECT_EQ(messageTexts(), QStringList{receivables::OpeningInvoicePosting::skipMessage()});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"1"});
}

TEST_F(OpeningReceivablesTest, AFailureOnTheSecondInvoiceLeavesEverythingAsItWas)
{
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000)");
    for (int id = 1; id <= 3; ++id) invoice(id, 10001, 10, 3);
    db().exec(
        "CREATE TEMP TRIGGER failSecond BEFORE INSERT ON JV WHEN NEW.ARInvoiceID = 2"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmARInvoiceBalancesPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CBalance WHERE CustomerID = 10001"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
    EXPECT_EQ(rows("SELECT group_concat(UpdateNo) FROM ARInv"), QStringList{"1,1,1"});
}

// A voucher identifier and a number of the same period already used: the next free ones.
TEST_F(OpeningReceivablesTest, UsedVoucherNumbersAreSteppedOver)
{
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (5, 1001);"
        "INSERT INTO JV (JVID, JVNumber, GLYear, GLPeriod, Posted) VALUES (5, 900, 2024, 2, 0),"
        " (9, 1001, 2024, 2, 0);");
    invoice(1, 10000, 10);
    EXPECT_EQ(postAll().posted, 1);
    EXPECT_EQ(rows("SELECT JVID, JVNumber FROM JV WHERE ARInvoiceID = 1"), QStringList{"6|1002"});
}

TEST_F(OpeningReceivablesTest, NothingToPostClosesTheDialogWithoutWriting)
{
    invoice(1, 10000, 10, 1, true, true);
    TfrmARInvoiceBalancesPost dialog(db());
    EXPECT_EQ(dialog.documentCount(), 0);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
}

}  // namespace
