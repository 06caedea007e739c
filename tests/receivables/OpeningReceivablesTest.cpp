// The opening receivables on a real company file: the opening invoice posting with its
// vouchers and balances, the opening invoice editor, and the opening list.

#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ReceivablesFixture.h"
#include "core/MainMenu.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "ledger/JournalPosting.h"
#include "ledger/OpeningPeriod.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoiceBalanceForm.h"
#include "receivables/ARInvoiceBalancesForm.h"
#include "receivables/ARInvoiceBalancesPostForm.h"
#include "receivables/CustomerHeaderFields.h"
#include "receivables/OpeningInvoicePosting.h"
#include "receivables/ReceivablesModule.h"
#include "support/PostingEquivalence.h"
#include "support/TestSupport.h"
#include "platform/ui/PostingDialog.h"

using namespace receivables_test;

namespace {

// Builds a money value from whole units; stored amounts are the units times 10000, which is why
// the queries below divide by 10000 (a TaxableAmount of 1000000 is 100.00).
db::Money money(double units) { return db::Money::fromDouble(units); }

class OpeningReceivablesTest : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first so the inserts below land on its seeded company file.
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
        // Reloaded so the session's company sees the default sales account 4 and home currency 1
        // written just above.
        core::Session::current().company().load(db());
        // The registered windows are needed by openOpeningInvoice, the window registry and the
        // main menu entry used below.
        receivables::registerReceivablesWindows();
    }

    // A stored invoice: an opening one unless `opening` is false.
    void invoice(int id, int customer, double amount, int currency = 1, bool opening = true, bool posted = false,
                 const char* deletedAt = nullptr, double owing = -1, const char* date = "2024-02-29")
    {
        // InvoiceNo is 10000 plus the id, so invoice 3 is "10003"; an owing of -1 means owing
        // equals the amount, and a null deletedAt leaves the row live.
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
    // Posts every opening invoice still unposted in a single run on the fixture's database.
    core::DocumentPosting::Result postAll()
    {
        receivables::OpeningInvoicePosting posting(db());
        return posting.post(posting.unposted());
    }
    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
    // Each line reads "seq|account|units"; a credit is negative.
    QStringList journalLines(int jvid)
    {
        return rows(QStringLiteral("SELECT Seq, GLAccountID, GLAmount / 10000 FROM JVDet WHERE JVID = %1 ORDER BY Seq")
                        .arg(jvid)
                        .toUtf8()
                        .constData());
    }
    QString posted() { return rows("SELECT group_concat(ARInvoiceID) FROM ARInv WHERE Posted = 1").value(0); }
    // Reads one field from every row of a dataset, in the dataset's order.
    static QStringList column(const db::Dataset& ds, const char* field)
    {
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row) out << ds.record(row).asString(QString::fromLatin1(field));
        return out;
    }
    std::unique_ptr<TfrmARInvoiceBalance> newOpening()
    {
        // openNew is what gives the new invoice its period, numbers and flags checked by the
        // editor tests.
        auto w = std::make_unique<TfrmARInvoiceBalance>(db());
        w->openNew();
        return w;
    }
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
    // IsBalance false marks an ordinary invoice, which this run leaves alone, so only 1, 2 and 3
    // post.
    invoice(4, 10000, 10, 1, false);  // an ordinary invoice: left to the invoice posting
    // A counter at 0: the expected vouchers take JVIDs 0 to 2 and numbers 1001 to 1003.
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (0, 0)");
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_TRUE(r.refused.empty());
    EXPECT_EQ(posted(), "1,2,3");
    // Posting raises UpdateNo from 1 to 2 and stores the currency's exchange rate on the invoice.
    EXPECT_EQ(rows("SELECT ARInvoiceID, ExchangeRate, UpdateNo FROM ARInv WHERE IsBalance = 1 ORDER BY 1"),
              (QStringList{"1|1|2", "2|15000|2", "3|1|2"}));
    // Voucher amounts are in home currency: 100 USD at 15000 gives 1500000, and the credit of -200
    // gives a voucher of 200.
    EXPECT_EQ(rows("SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription,"
                   " CustomerID, ARInvoiceID, JVAmount / 10000, Posted FROM JV ORDER BY JVID"),
              (QStringList{"0|1001|2024|2|AR|Inv|2024-03-15|AR Invoice 10001|10000|1|1500000|0",
                           "1|1002|2024|2|AR|Inv|2024-03-15|AR Invoice 10002|10001|2|1500000|0",
                           "2|1003|2024|2|AR|Inv|2024-03-15|AR Invoice 10003|10002|3|200|0"}));
    EXPECT_EQ(journalLines(0), (QStringList{"1|4|-1500000", "2|7|1500000"}));
    // The foreign invoice credits sales 1500000 and debits receivables the foreign 100; exchange
    // account 8 takes 1499900 so the voucher sums to zero.
    EXPECT_EQ(journalLines(1), (QStringList{"1|4|-1500000", "2|7|100", "3|8|1499900"}));
    // The credit reverses both signs: sales debited 200, receivables credited 200.
    EXPECT_EQ(journalLines(2), (QStringList{"1|4|200", "2|7|-200"}));
    // The counter ends three past where the run started.
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"3|1004"});
    // Raised in each customer's own currency; a customer without a row gets one.
    EXPECT_EQ(rows("SELECT CustomerID, Balance / 10000 FROM CBalance ORDER BY 1"),
              (QStringList{"10000|1500500", "10001|100", "10002|-200"}));
    EXPECT_TRUE(receivables::OpeningInvoicePosting(db()).unposted().empty());

    // The journal posting accepts all three vouchers, which it does only when they balance.
    ledger::JournalPosting journal(db());
    const ledger::PostingResult posted = journal.post(journal.unposted());
    EXPECT_EQ(posted.posted, 3);
    EXPECT_TRUE(posted.skipped.empty()) << posted.message().toStdString();
}

// Tax buckets filled in another editor: the revenue carries what the taxes leave, each tax
// is credited on its account, converted like the revenue, and the voucher balances.
TEST_F(OpeningReceivablesTest, TaxesAreCreditedBesideTheRevenueNetOfThem)
{
    // 111 USD on customer 10001 whose taxable bucket holds 100.00 taxed at 11%.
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
    // A deleted invoice is neither posted nor named among the refusals.
    invoice(2, 10000, 10, 1, true, false, "2024-03-02 08:00:00");  // deleted
    invoice(3, 10000, 10, 5);                                      // no receivables account
    invoice(4, 10000, 10, 99);                                     // no currency row
    // Currency 4 has a rate other than 1 but no exchange account, so its difference has nowhere to
    // go.
    invoice(5, 10000, 10, 4);                                      // a difference, no exchange account
    // Inserted by hand so the row has no CurrencyID at all.
    db().exec(
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceAmount, GLYear, GLPeriod, Posted,"
        " IsBalance, UpdateNo) VALUES (6, 10000, '10006', 100000, 2024, 2, 0, 1, 1)");  // no currency
    invoice(7, 10000, 10);
    db().exec("UPDATE ARInv SET CustomerID = NULL WHERE ARInvoiceID = 7");  // no customer
    const core::DocumentPosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(posted(), "1");
    // Refusals are grouped by reason, each listing invoice numbers; the deleted 10002 is not among
    // them.
    EXPECT_EQ(core::refusedMessage(r.refused),
              "Faktur berikut tidak diposting karena mata uangnya tidak mempunyai akun piutang: '10003', '10004', "
              "'10006'.\r\rFaktur berikut tidak diposting karena mata uangnya tidak mempunyai akun laba/rugi selisih "
              "kurs: '10005'.\r\rFaktur berikut tidak diposting karena tidak mempunyai konsumen: '10007'.");
    // The six invoices not posted keep UpdateNo 1 and Posted 0.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE Posted = 0 AND UpdateNo = 1"), QStringList{"6"});
    // No balance row without a customer and no journal line without an account was written.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CBalance WHERE COALESCE(CustomerID, 0) = 0"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
}

// An opening invoice whose currency's receivables account is not there or was deleted (as if it
// had none), or that would take its customer's balance beyond the amounts accepted, in the middle
// of a run, is refused by name and left as it was; the others post exactly as a run without it
// does.
TEST_F(OpeningReceivablesTest, AnOpeningOnAMissingAccountMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    // Each spoil breaks invoice 2 only, customer 10001 on currency 3, in one of three ways.
    const struct {
        const char* spoil;
        const char* reason;
    } spoils[] = {
        {"UPDATE Currency SET ARGLAccountID = 999 WHERE CurrencyID = 3", "mata uangnya tidak mempunyai akun piutang"},
        {"INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt)"
         " VALUES (9, '1320', 'Lama', 1, '2024-01-01 00:00:00');"
         "UPDATE Currency SET ARGLAccountID = 9 WHERE CurrencyID = 3",
         "mata uangnya tidak mempunyai akun piutang"},
        // Its customer's balance 1.00 below the largest.
        {"INSERT INTO CBalance (CustomerID, Balance) VALUES (10001, 999999999999990000)",
         "saldo pelanggannya melebihi batas"},
    };
    int round = 0;
    // Each round resets the tables so the spoils do not accumulate.
    for (const auto& [spoil, reason] : spoils) {
        SCOPED_TRACE(spoil);
        // Account 9 is removed and currency 3 points back at account 7 before the next spoil.
        db().exec(
            "DELETE FROM ARInv; DELETE FROM JV; DELETE FROM JVDet; DELETE FROM GLAccnt WHERE GLAccountID = 9;"
            " DELETE FROM CBalance; UPDATE Currency SET ARGLAccountID = 7");
        invoice(1, 10000, 10);
        invoice(2, 10001, 10, 3);
        invoice(3, 10002, 30);
        // The round number gives every round its own file path; "10002" and the reason are the
        // refusal expected, the listed tables are compared by their keys, and invoice 2's row must
        // stay as it was.
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), spoil,
            "UPDATE ARInv SET DeletedAt = '2024-03-20 10:00:00' WHERE ARInvoiceID = 2",
            [](db::Database& file) {
                receivables::OpeningInvoicePosting posting(file);
                return posting.post(posting.unposted());
            },
            "10002", QString::fromUtf8(reason),
            {{"JV", "JVID"}, {"JVDet", "JVID, Seq"}, {"JVCtl", "rowid"}, {"CBalance", "CustomerID"}},
            {"SELECT * FROM ARInv WHERE ARInvoiceID = 2"});
    }
}

// One run over every opening invoice against one run per invoice, on two files seeded alike:
// invoices of one customer, another currency, a credit, taxes, one given back and one another
// user changed after the count. Every table the posting writes ends the same, and so do the
// counts and the refusals.
TEST_F(OpeningReceivablesTest, OneRunOverAllInvoicesWritesWhatARunPerInvoiceWrites)
{
    // The counter starts at 12 and 1500 so vouchers begin mid-range on both files.
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (12, 1500)");
    invoice(1, 10000, 1500000);
    invoice(2, 10001, 100, 3);
    invoice(3, 10002, -200);
    invoice(4, 10000, 10, 5);  // no receivables account
    invoice(5, 10000, 20);     // changed by another user after the count
    invoice(6, 10000, 30);
    invoice(7, 10001, 111, 3);
    db().exec(
        "UPDATE ARInv SET Tax1ID = 1, Tax1Code = 'P', Tax1Rate = 11, TaxableAmtCode1 = 'P',"
        " TaxableAmount1 = 1000000 WHERE ARInvoiceID = 7");
    // The copy is taken after seeding, so both files start identical.
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    receivables::OpeningInvoicePosting mine(db()), theirs(*other);
    testing_support::expectSamePosting(
        mine, db(), theirs, *other,
        "UPDATE ARInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ARInvoiceID = 5", 5, 1);
    // Invoice 4 has no receivables account and invoice 5 changed after the count, so neither
    // posts.
    EXPECT_EQ(rows("SELECT ARInvoiceID, ExchangeRate FROM ARInv WHERE Posted = 1 ORDER BY 1"),
              (QStringList{"1|1", "2|15000", "3|1", "6|1", "7|15000"}));
    // sqlite_sequence is compared too, so the autoincrement counters must also end alike.
    testing_support::expectSameTables(db(), *other,
                                      {{"ARInv", "ARInvoiceID"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"CBalance", "CustomerID"},
                                       {"sqlite_sequence", "name"}});
}

TEST_F(OpeningReceivablesTest, WithoutADefaultSalesAccountNothingIsWritten)
{
    invoice(1, 10000, 10);
    // Three settings, each expected to stop the posting before anything is written.
    for (const char* account : {"NULL", "0", "6"}) {  // none, zero, a deleted account
        SCOPED_TRACE(account);
        db().exec(std::string("UPDATE Company SET DfltSalesGLAccountID = ") + account);
        prompter.messages.clear();
        TfrmARInvoiceBalancesPost dialog(db());
        EXPECT_EQ(dialog.windowTitle(), "Posting Faktur Tagihan");
        // The label counts the one unposted opening invoice.
        EXPECT_EQ(dialog.lblRecordCount->text(), "1 faktur yang tercetak akan diposting");
        dialog.btnOK->click();
        // Exactly one message, no posted invoice, no voucher, and UpdateNo still 1.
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
    // The dialog is built before the other user acts, so its count includes invoices 2 to 4.
    TfrmARInvoiceBalancesPost dialog(db());
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // Invoice 2 is changed, 3 stamped deleted and 4 removed through the second connection.
    other->exec("UPDATE ARInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ARInvoiceID = 2");
    other->exec("UPDATE ARInv SET DeletedAt = '2024-03-12 08:00:00' WHERE ARInvoiceID = 3");
    other->exec("DELETE FROM ARInv WHERE ARInvoiceID = 4");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
    // All three lost invoices are reported together in a single end message, which also says one
    // invoice was posted.
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(1, receivables::OpeningInvoicePosting::skipMessage())});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"1"});
}

TEST_F(OpeningReceivablesTest, AFailureOnTheSecondInvoiceLeavesEverythingAsItWas)
{
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000)");
    for (int id = 1; id <= 3; ++id) invoice(id, 10001, 10, 3);
    // The temporary trigger aborts the insert of invoice 2's voucher, after invoice 1's voucher
    // has been written.
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failSecond BEFORE INSERT ON JV WHEN NEW.ARInvoiceID = 2"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmARInvoiceBalancesPost dialog(db());
    dialog.btnOK->click();
    // The progress bar is back at 0 after the failed run.
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    // The run is undone as a whole: no voucher, no new balance row, the counter still at 20 and
    // 2000, and every UpdateNo still 1.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CBalance WHERE CustomerID = 10001"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
    EXPECT_EQ(rows("SELECT group_concat(UpdateNo) FROM ARInv"), QStringList{"1,1,1"});
}

// A voucher identifier and a number of the same period already used: the next free ones.
TEST_F(OpeningReceivablesTest, UsedVoucherNumbersAreSteppedOver)
{
    // JVID 5 and number 1001 in period 2 of 2024 are taken already, and the counter points at
    // both.
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (5, 1001);"
        "INSERT INTO JV (JVID, JVNumber, GLYear, GLPeriod, Posted) VALUES (5, 900, 2024, 2, 0),"
        " (9, 1001, 2024, 2, 0);");
    invoice(1, 10000, 10);
    EXPECT_EQ(postAll().posted, 1);
    // Each is stepped past: JVID 6 and number 1002.
    EXPECT_EQ(rows("SELECT JVID, JVNumber FROM JV WHERE ARInvoiceID = 1"), QStringList{"6|1002"});
}

TEST_F(OpeningReceivablesTest, NothingToPostClosesTheDialogWithoutWriting)
{
    // The only invoice is already posted, so nothing is left to count.
    invoice(1, 10000, 10, 1, true, true);
    TfrmARInvoiceBalancesPost dialog(db());
    EXPECT_EQ(dialog.documentCount(), 0);
    dialog.btnOK->click();
    // With nothing to post the dialog closes rejected.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
}

// ---------------------------------------------------------------------------------------
// The editor

TEST_F(OpeningReceivablesTest, ANewOpeningInvoiceTakesThePeriodBeforeTheDefaultOne)
{
    struct Case {
        QDate today;
        int defaultPeriod, defaultYear;
        int period, year;
        QDate date;
    };
    // The period is the one before the default, and the date its last day. A default period of 1
    // wraps to 12 of the year before. With no default period, the month before today is taken, in
    // the default year when there is one (case 4 gives 2/2023) and otherwise in today's (case 5
    // gives 12/2024).
    for (const Case& c : {
             Case{QDate(2024, 8, 20), 6, 2024, 5, 2024, QDate(2024, 5, 31)},
             Case{QDate(2025, 2, 1), 1, 2025, 12, 2024, QDate(2024, 12, 31)},
             Case{QDate(2024, 4, 2), 3, 2024, 2, 2024, QDate(2024, 2, 29)},
             Case{QDate(2024, 3, 10), 0, 2023, 2, 2023, QDate(2023, 2, 28)},
             Case{QDate(2025, 1, 15), 0, 0, 12, 2024, QDate(2024, 12, 31)},
         }) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The fixture's clock is pinned so "today" is the case's day.
        clock.set(QDateTime(c.today, QTime(9, 0)));
        db().prepare("UPDATE Company SET DefaultPeriodPP = :p, DefaultPeriodYYYY = :y")
            .bind(":p", c.defaultPeriod)
            .bind(":y", c.defaultYear)
            .exec();
        // The company is reloaded so the new default period is read.
        core::Session::current().company().load(db());
        auto w = newOpening();
        EXPECT_EQ(w->header().asInt("GLPeriod"), c.period);
        EXPECT_EQ(w->header().asInt("GLYear"), c.year);
        EXPECT_EQ(w->header().asDate("InvoiceDate"), c.date);
    }
}

TEST_F(OpeningReceivablesTest, ANewOpeningInvoiceIsNumberedFromTheInvoiceCounter)
{
    struct Case {
        const char* counter;  // the row before, none for an empty table
        QString id, number;
    };
    // The ID is the stored NextInvoiceID, or 0 with no row. The number is not always the stored
    // one: 1000 and 10000001 give 10001 while 1001 is kept.
    for (const Case& c : {Case{nullptr, "0", "10001"}, Case{"(5, 1000)", "5", "10001"},
                          Case{"(6, 10000001)", "6", "10001"}, Case{"(7, 1001)", "7", "1001"}}) {
        SCOPED_TRACE(c.counter ? c.counter : "empty");
        // Each case starts from a counter in a known state.
        db().exec("DELETE FROM ARInvCtl");
        if (c.counter)
            db().exec(std::string("INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES ") + c.counter);
        auto w = newOpening();
        EXPECT_EQ(w->header().asString("ARInvoiceID"), c.id);
        EXPECT_EQ(w->header().asString("InvoiceNo"), c.number);
        EXPECT_TRUE(w->header().asBool("IsBalance"));
        EXPECT_FALSE(w->header().asBool("Posted"));
        EXPECT_FALSE(w->header().asBool("Printed"));
        EXPECT_EQ(w->header().asInt("WarehouseID"), 1);  // the first made, not the first by name
        EXPECT_EQ(w->windowTitle(), "Invoice Baru");
    }
    // Abandoned: the numbers stay used.
    EXPECT_EQ(rows("SELECT NextInvoiceID, NextInvoiceNo FROM ARInvCtl"), QStringList{"8|1002"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv"), QStringList{"0"});
}

TEST_F(OpeningReceivablesTest, TheCustomerBringsTermsCurrencyAndTaxesButNotItsExemptTax)
{
    // Customer 10000 holds an exemption number for its first tax; customer 10002 is suspended.
    db().exec(
        "UPDATE Customer SET Tax1ID = 1, Tax2ID = 2, Tax1ExemptionNo = '01.234', DiscPC = 2, DiscDays = 10,"
        " NetDays = 30, CurrencyID = 3, AddressLine1 = 'Jl. Merdeka 1', City = 'Bandung' WHERE CustomerID = 10000;"
        "UPDATE Customer SET Suspended = 1 WHERE CustomerID = 10002;");
    auto w = newOpening();
    db::Query& h = w->header();
    // On a new invoice Owing follows the amount, negative amounts included.
    h.setValue("InvoiceAmount", money(-500));
    EXPECT_EQ(h.asMoney("Owing"), money(-500));
    h.setValue("CustomerID", 10000);
    // The exempt first tax is not copied, while the second comes with its code and rate.
    EXPECT_TRUE(h.isNull("Tax1ID"));
    EXPECT_EQ(h.asInt("Tax2ID"), 2);
    EXPECT_EQ(h.asString("Tax2Code"), "M");
    EXPECT_EQ(h.asDouble("Tax2Rate"), 20.0);
    EXPECT_EQ(h.asInt("CurrencyID"), 3);
    EXPECT_EQ(h.asInt("NetDays"), 30);
    // No lines, so no taxes: the amount stays and the label is empty.
    EXPECT_EQ(h.asMoney("InvoiceAmount"), money(-500));
    EXPECT_EQ(w->customer->lblTaxes->text(), "");
    EXPECT_EQ(w->customer->txtTerms->text(), "Terms: 2% 10   Net 30");
    EXPECT_EQ(w->customer->txtAddress->text(), "Jl. Merdeka 1, Bandung");
    EXPECT_EQ(w->customer->editCustomerNo->text(), "1001");
    EXPECT_EQ(w->windowTitle(), "Invoice 10001");
    // Unknown and suspended customers are refused; the customer stays.
    EXPECT_ANY_THROW(h.setValue("CustomerID", 99));
    EXPECT_ANY_THROW(h.setValue("CustomerID", 10002));
    EXPECT_EQ(h.asInt("CustomerID"), 10000);
    // Clearing the customer clears its taxes and currency and hides the terms.
    h.clearValue("CustomerID");
    EXPECT_TRUE(h.isNull("Tax2ID"));
    EXPECT_TRUE(h.isNull("CurrencyID"));
    EXPECT_FALSE(w->customer->txtTerms->isVisibleTo(w.get()));
}

// An invoice whose buckets hold amounts (lines made elsewhere): the customer's taxes are worked
// out from them, shown in the label, and the amount takes their difference.
TEST_F(OpeningReceivablesTest, ACustomerChangeMovesTheAmountByTheDifferenceOfTheTaxes)
{
    // Customer 10002 has no taxes, while the invoice's bucket holds 100.00 under code P.
    invoice(1, 10002, 100);
    db().exec("UPDATE ARInv SET TaxableAmtCode1 = 'P', TaxableAmount1 = 1000000 WHERE ARInvoiceID = 1");
    // openOpeningInvoice returns a plain widget, hence the cast.
    auto* w = dynamic_cast<TfrmARInvoiceBalance*>(receivables::openOpeningInvoice(1));
    ASSERT_NE(w, nullptr);
    db::Query& h = w->header();
    EXPECT_EQ(w->customer->lblTaxes->text(), "");
    // The header is put into edit before the customer changes.
    h.edit();
    h.setValue("CustomerID", 10000);  // PPN 11%, code P
    EXPECT_EQ(h.asString("Tax1Code"), "P");
    // 11% of 100.00 gives 11.00, so amount and owing both become 111.
    EXPECT_EQ(w->customer->tax1Amount(), money(11));
    EXPECT_EQ(h.asMoney("InvoiceAmount"), money(111));
    EXPECT_EQ(h.asMoney("Owing"), money(111));
    EXPECT_EQ(w->customer->lblTaxes->text(), "PPN 11%: 11.00     ");
    // Going back to a customer without taxes takes the 11 off again, giving 100.
    h.setValue("CustomerID", 10002);
    EXPECT_EQ(h.asMoney("InvoiceAmount"), money(100));
    EXPECT_EQ(w->customer->lblTaxes->text(), "");
    w->close();
}

TEST_F(OpeningReceivablesTest, TheSaveNeedsACustomerAndAUniqueNumberAndKeepsTheWindowOpen)
{
    // The ordinary invoice holds number "10001", the same number the counter hands out next.
    invoice(1, 10000, 10, 1, false);  // an ordinary invoice "10001"
    db().exec("INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (5, 10001)");
    // The list is in the registry so the save can move it onto the new invoice.
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmARInvoiceBalances>("frmARInvoiceBalances");
    ASSERT_NE(list, nullptr);
    auto w = newOpening();
    db::Query& h = w->header();
    h.setValue("InvoiceAmount", money(1500000));
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Konsumen' harus diisi");
    // Customer 10001 is on currency 3, which the saved row then carries.
    h.setValue("CustomerID", 10001);
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "No. invoice harus unik");
    EXPECT_EQ(h.asMoney("InvoiceAmount"), money(1500000));  // nothing typed is lost
    h.edit();
    h.setValue("InvoiceNo", "SA-1");
    // After the renumbering the save succeeds while the window stays open.
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT ARInvoiceID, CustomerID, InvoiceNo, InvoiceAmount / 10000, Owing / 10000, IsBalance,"
                   " Posted, GLPeriod, GLYear, InvoiceDate, CurrencyID, UpdateNo FROM ARInv WHERE IsBalance = 1"),
              QStringList{"5|10001|SA-1|1500000|1500000|1|0|2|2024|2024-02-29|3|1"});
    // The list shows the new opening invoice and stands on it.
    EXPECT_EQ(list->currentKey().toInt(), 5);
}

TEST_F(OpeningReceivablesTest, PostedAndShipmentInvoicesCannotBeChanged)
{
    invoice(1, 10000, 100, 1, true, true);
    invoice(2, 10000, 100);
    db().exec("UPDATE ARInv SET SOInvoice = 1 WHERE ARInvoiceID = 2");
    {
        TfrmARInvoiceBalance w(db());
        ASSERT_TRUE(w.openRecord(1));
        EXPECT_TRUE(w.lblPosted->isVisibleTo(&w));
        EXPECT_TRUE(w.customer->editCustomerNo->isReadOnly());
        // Editing a posted invoice throws and shows the refusal text.
        EXPECT_ANY_THROW(w.header().edit());
        EXPECT_TRUE(prompter.lastText().startsWith("Posting invoice tidak dapat diubah..."))
            << prompter.lastText().toStdString();
    }
    TfrmARInvoiceBalance w(db());
    ASSERT_TRUE(w.openRecord(2));
    // An invoice made from a shipment also throws, and its UpdateNo stays 1.
    EXPECT_ANY_THROW(w.header().edit());
    EXPECT_EQ(rows("SELECT UpdateNo FROM ARInv WHERE ARInvoiceID = 2"), QStringList{"1"});
    // An unknown identifier opens nothing.
    EXPECT_EQ(receivables::openOpeningInvoice(99), nullptr);
}

TEST_F(OpeningReceivablesTest, AnOpenOpeningEditorStopsThePosting)
{
    invoice(1, 10000, 10);
    QWidget* editor = receivables::openOpeningInvoice(1);
    ASSERT_NE(editor, nullptr);
    {
        TfrmARInvoiceBalancesPost dialog(db());
        dialog.btnOK->click();
        // While an opening editor is open the posting dialog closes rejected and posts nothing.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(posted(), "");
    }
    editor->close();
    // Pending deleteLater deletions run here, so the closed editor is gone before the second
    // attempt.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmARInvoiceBalancesPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
}

// ---------------------------------------------------------------------------------------
// The list

class OpeningListTest : public OpeningReceivablesTest {
protected:
    void SetUp() override
    {
        OpeningReceivablesTest::SetUp();
        // Six invoices: 1 posted and paid, 2 a credit, 3 posted in USD, 4 ordinary, 5 deleted, 6
        // older and unposted.
        invoice(1, 10000, 100, 1, true, true, nullptr, 0, "2024-02-10");  // paid
        invoice(2, 10000, -40, 1, true, false, nullptr, -1, "2024-02-20");
        invoice(3, 10001, 70, 3, true, true, nullptr, -1, "2024-02-25");
        invoice(4, 10000, 80, 1, false);                               // an ordinary invoice
        invoice(5, 10000, 90, 1, true, false, "2024-03-02 08:00:00");  // deleted
        invoice(6, 10002, 60, 1, true, false, nullptr, -1, "2024-01-31");
    }
};

TEST_F(OpeningListTest, TheListShowsTheOpeningInvoicesStillOwedNewestFirst)
{
    TfrmARInvoiceBalances list(db());
    // Only opening invoices with something owing and not deleted show, latest invoice date first.
    EXPECT_EQ(column(list.query(), "ARInvoiceID"), (QStringList{"3", "2", "6"}));
    // Age counts days up to the fixture clock's day; invoices five days apart show 19 and 24.
    EXPECT_EQ(column(list.query(), "Age"), (QStringList{"19", "24", "44"}));
    EXPECT_EQ(column(list.query(), "Periodppyyyy"), (QStringList{"2/2024", "2/2024", "2/2024"}));
    EXPECT_EQ(list.windowTitle(), "Invoice Piutang (Outstanding)");
    // Sorting by number gives 10002, 10003, 10006.
    list.sortBy(QStringLiteral("ORDER BY InvoiceNo"));
    EXPECT_EQ(column(list.query(), "ARInvoiceID"), (QStringList{"2", "3", "6"}));
}

TEST_F(OpeningListTest, TheMainMenuOpensAndReopensTheListWithoutDeletedInvoices)
{
    const core::ModuleEntryDef* entry = core::moduleEntry("mnuInputARClick");
    ASSERT_NE(entry, nullptr);
    core::ModuleOpener opener({});
    auto* list = dynamic_cast<TfrmARInvoiceBalances*>(opener.open(*entry));
    ASSERT_NE(list, nullptr);
    // A second open returns the same window rather than a new one.
    EXPECT_EQ(opener.open(*entry), list);
    EXPECT_EQ(column(list->query(), "ARInvoiceID"), (QStringList{"3", "2", "6"}));
    list->hide();
}

TEST_F(OpeningListTest, DeleteAsksAndTakesAnUnpostedOpeningInvoiceOnly)
{
    TfrmARInvoiceBalances list(db());
    // Cancelled: the row stays.
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 2));
    // With no answer queued the question is declined and the row stays.
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus invoice '10002'?");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE ARInvoiceID = 2"), QStringList{"1"});
    // Posted: refused.
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 3));
    prompter.answers.push_back(services::mrOk);
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Tidak dapat menghapus faktur '10003'...\rData telah diposting");
    // Posted by another user between the question and the delete: refused too.
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 6));
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // The hook runs while the question is on screen, posting the invoice through the second
    // connection, then removes itself so later messages are answered normally.
    prompter.onMessage = [&](const services::MessageRequest&) {
        other->exec("UPDATE ARInv SET Posted = 1 WHERE ARInvoiceID = 6");
        prompter.onMessage = nullptr;
        return int(services::mrOk);
    };
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Tidak dapat menghapus faktur '10006'...\rData telah diposting");
    // Unposted: gone for good.
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 2));
    prompter.answers.push_back(services::mrOk);
    list.mnuDeleteClick();
    // The unposted invoice is removed from the table, not stamped, and the list drops it too.
    EXPECT_EQ(rows("SELECT group_concat(ARInvoiceID) FROM ARInv"), QStringList{"1,3,4,5,6"});
    EXPECT_EQ(column(list.query(), "ARInvoiceID"), (QStringList{"3", "6"}));
    // A shipment's invoice and an ordinary invoice are never deleted through here.
    db().exec("UPDATE ARInv SET SOInvoice = 1, Posted = 0 WHERE ARInvoiceID = 6");
    // A shipment's invoice throws an InputError, and an ordinary invoice throws as well; neither
    // row goes.
    EXPECT_THROW(receivables::deleteOpeningInvoice(db(), 6, QStringLiteral("10006")), ui::InputError);
    EXPECT_THROW(receivables::deleteOpeningInvoice(db(), 4, QStringLiteral("10004")), std::exception);
    EXPECT_EQ(rows("SELECT group_concat(ARInvoiceID) FROM ARInv"), QStringList{"1,3,4,5,6"});
}

TEST_F(OpeningListTest, EditOnAnEmptyListOpensANewOpeningInvoice)
{
    db().exec("DELETE FROM ARInv");
    TfrmARInvoiceBalances list(db());
    list.mnuEditClick();
    TfrmARInvoiceBalance* opened = nullptr;
    // The opened editor is found among the visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmARInvoiceBalance*>(w); e && e->isVisible()) opened = e;
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isNewDocument());
    opened->close();
}

TEST_F(OpeningListTest, ClosingOffersThePostingOnlyWhenThereIsSomethingToPost)
{
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmARInvoiceBalances>("frmARInvoiceBalances");
    ASSERT_NE(list, nullptr);
    list->show();
    testing_support::ModalScript script;
    // The script answers the two dialogs in turn: OK on the opening posting, which counts invoices
    // 2 and 6, then reject on the journal posting.
    script
        .then<TfrmARInvoiceBalancesPost>("frmARInvoiceBalancesPost",
                                         [&](TfrmARInvoiceBalancesPost& d) {
                                             EXPECT_EQ(d.lblRecordCount->text(),
                                                       "2 faktur yang tercetak akan diposting");
                                             d.btnOK->click();
                                         })
        .then<QDialog>("frmJVsPost", [](QDialog& d) { d.reject(); });
    list->close();
    EXPECT_TRUE(script.done());
    // Only the two unposted opening invoices got vouchers.
    EXPECT_EQ(rows("SELECT ARInvoiceID FROM JV ORDER BY ARInvoiceID"), (QStringList{"2", "6"}));
    // Nothing left: closing again asks nothing.
    list->show();
    prompter.messages.clear();
    list->close();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(OpeningListTest, TheCustomerAndItsEMailOpenFromTheCurrentInvoice)
{
    db().exec("UPDATE Customer SET EMail = 'beli@makmur.co.id' WHERE CustomerID = 10000");
    // The recording shell keeps each address it is asked to open.
    services::RecordingShell shell;
    TfrmARInvoiceBalances list(db());
    list.show();
    auto* popup = list.findChild<QMenu*>("popupGrid");
    ASSERT_TRUE(list.query().locate("ARInvoiceID", 3));
    // The popup refreshes its items when about to show: invoice 3's customer has no email address,
    // so the menu item is disabled.
    emit popup->aboutToShow();
    EXPECT_FALSE(list.mnuEMail->isEnabled());
    ASSERT_TRUE(list.query().locate("ARInvoiceID", 2));
    emit popup->aboutToShow();
    EXPECT_TRUE(list.mnuEMail->isEnabled());
    list.mnuEMail->trigger();
    // Invoice 2's customer has an address, and triggering the item opens it as a mailto link.
    EXPECT_EQ(shell.opened, QStringList({"mailto:beli@makmur.co.id"}));
    list.mnuCustomer->trigger();
    QWidget* customer = nullptr;
    // The customer window is found by the prefix of its object name, skipping the list itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith("frmCustomer") && w != &list) customer = w;
    ASSERT_NE(customer, nullptr);
    customer->close();
}

}  // namespace
