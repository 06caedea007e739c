// The payables invoice posting on a real company file: the vouchers it writes, the vendors'
// balances, the invoices it skips or gives back, a second connection as another user and a
// second program posting at once.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "PayablesFixture.h"
#include "core/ExchangeConversion.h"
#include "payables/APInvoiceForm.h"
#include "payables/APInvoicesPostForm.h"
#include "payables/InvoicePosting.h"
#include "payables/OpeningPosting.h"
#include "payables/VendorBalance.h"
#include "platform/ui/WindowRegistry.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/PostingDialog.h"

using namespace payables_test;

namespace {

db::Money money(double units) { return db::Money::fromDouble(units); }

class InvoicePostingTest : public PayablesFixture {
protected:
    void SetUp() override
    {
        PayablesFixture::SetUp();
        testing_support::addAccounts(db(), {1, 2, 3, 4});
        // A currency at 15,000.5 with its own exchange account, one without a payables account.
        db().exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (4, 'EUR', 15000.5, 3, 4, 1, 4, 2), (5, 'Tanpa akun', 1, 0, 4, 1, 4, 0)");
    }

    struct Line {
        double amount;
        int account = 4;
        int sub1 = 0;
    };
    // A stored unposted invoice with its lines.
    void invoice(int id, int vendor, double amount, std::initializer_list<Line> lines, int currency = 1,
                 bool opening = false, const char* deletedAt = nullptr)
    {
        db().prepare(
                "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, Owing,"
                " GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo, DeletedAt)"
                " VALUES (:id, :v, :no, '2024-03-01', '2024-03-31', :a, :a, 2024, 3, 0, :c, :b, 1, :d)")
            .bind(":id", id)
            .bind(":v", vendor)
            .bind(":no", QStringLiteral("F-%1").arg(id))
            .bind(":a", money(amount))
            .bind(":c", currency)
            .bind(":b", opening)
            .bind(":d", deletedAt ? QVariant(QString::fromLatin1(deletedAt)) : QVariant())
            .exec();
        int seq = 0;
        for (const Line& l : lines)
            db().prepare(
                    "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
                    " VALUES (:id, :s, :g, :s1, :m)")
                .bind(":id", id)
                .bind(":s", ++seq)
                .bind(":g", l.account)
                .bind(":s1", l.sub1 ? QVariant(l.sub1) : QVariant())
                .bind(":m", money(l.amount))
                .exec();
    }
    payables::InvoicePosting::Result postAll()
    {
        payables::InvoicePosting posting(db());
        return posting.post(posting.unposted());
    }
    QStringList journals()
    {
        return rows(
            "SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription, VendorID,"
            " APInvoiceID, JVAmount / 10000.0, Posted FROM JV ORDER BY JVID");
    }
    QStringList journalLines(int jvid)
    {
        return rows(QStringLiteral("SELECT Seq, GLAccountID, SubAccount1ID, GLAmount / 10000.0 FROM JVDet"
                                   " WHERE JVID = %1 ORDER BY Seq")
                        .arg(jvid)
                        .toUtf8()
                        .constData());
    }
    QString posted() { return rows("SELECT group_concat(APInvoiceID) FROM APInv WHERE Posted = 1").value(0); }
};

TEST_F(InvoicePostingTest, ExchangeConversionRoundsHalfAwayFromZeroToCents)
{
    struct Case {
        double rate;
        double amount;
        double expected;
        core::ExchangeConversion::Rule rule;
    };
    using R = core::ExchangeConversion::Rule;
    for (const Case& c : {Case{0, 10.0123, 10.0123, R::Posting}, Case{1, 10.0123, 10.0123, R::Posting},
                          Case{1.5, 10.01, 15.02, R::Posting}, Case{1.5, -10.01, -15.02, R::Posting},
                          Case{15000.5, 100, 1500050, R::Posting}, Case{1, 10.0150, 10.02, R::Report},
                          Case{0, 10.0150, 10.0150, R::Report}, Case{-2, 10.0150, 10.0150, R::Report}}) {
        EXPECT_EQ(core::ExchangeConversion(c.rate, c.rule).convert(money(c.amount)), money(c.expected))
            << c.rate << " x " << c.amount;
    }
}

// One table: rate 1, a foreign currency, a credit, a vendor without a balance row, and two
// invoices taking consecutive voucher identifiers and numbers from 1001.
TEST_F(InvoicePostingTest, EachInvoiceWritesOneBalancedVoucherAndRaisesItsVendorsBalance)
{
    invoice(1, 10000, 250, {{200, 4, 1}, {50, 1}});
    invoice(2, 10003, 100, {{100, 4}}, 4);
    invoice(3, 10004, -50, {{-50, 4}});
    const payables::InvoicePosting::Result r = postAll();
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.message(), "");
    EXPECT_EQ(posted(), "1,2,3");
    EXPECT_EQ(journals(), (QStringList{"0|1001|2024|3|AP|Inv|2024-03-15|AP Invoice F-1|10000|1|250|0",
                                       "1|1002|2024|3|AP|Inv|2024-03-15|AP Invoice F-2|10003|2|1500050|0",
                                       "2|1003|2024|3|AP|Inv|2024-03-15|AP Invoice F-3|10004|3|50|0"}));
    // Rate 1: the lines as they are, the payables credit, no exchange line.
    EXPECT_EQ(journalLines(0), (QStringList{"1|4|1|200", "2|1||50", "3|3||-250"}));
    // 100.00 at 15,000.5: converted line, the credit unconverted, the difference on exchange.
    EXPECT_EQ(journalLines(1), (QStringList{"1|4||1500050", "2|3||-100", "3|2||-1499950"}));
    EXPECT_EQ(journalLines(2), (QStringList{"1|4||-50", "2|3||50"}));
    EXPECT_EQ(rows("SELECT VendorID, Balance / 10000.0 FROM VBalance ORDER BY VendorID"),
              (QStringList{"10000|1500250", "10003|100", "10004|-50"}));
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"3|1004"});
    EXPECT_EQ(rows("SELECT UpdateNo FROM APInv ORDER BY APInvoiceID"), (QStringList{"2", "2", "2"}));
}

// One run over every invoice against one run per invoice, on two files seeded alike, for the
// invoices and the opening invoices: several of one vendor, another currency, a credit, lines
// with sub-accounts, one given back and one another user changed after the count. Every table
// the posting writes ends the same, and so do the counts and the refusals.
TEST_F(InvoicePostingTest, OneRunOverAllInvoicesWritesWhatARunPerInvoiceWrites)
{
    db().exec(
        "UPDATE Company SET DfltInventoryGLAccountID = 1;"
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (7, 2000)");
    for (const bool opening : {false, true}) {
        const int base = opening ? 100 : 0;
        invoice(base + 1, 10000, 250, {{200, 4, 1}, {50, 1}}, 1, opening);
        invoice(base + 2, 10003, 100, {{100, 4}}, 4, opening);
        invoice(base + 3, 10000, -50, {{-50, 4}}, 1, opening);
        invoice(base + 4, 10000, 10, {{10}}, 5, opening);  // a currency without a payables account
        invoice(base + 5, 10003, 20, {{20}}, 1, opening);  // changed by another user after the count
        invoice(base + 6, 10003, 30, {{10}, {20, 4, 1}}, 4, opening);
    }
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    const std::string changedMeanwhile =
        "UPDATE APInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE APInvoiceID % 100 = 5";
    payables::InvoicePosting invoices(db()), otherInvoices(*other);
    payables::OpeningPosting openings(db()), otherOpenings(*other);
    for (const auto& [name, mine, theirs] :
         {std::tuple<const char*, payables::InvoicePosting*, payables::InvoicePosting*>{"invoices", &invoices,
                                                                                        &otherInvoices},
          {"opening invoices", &openings, &otherOpenings}}) {
        SCOPED_TRACE(name);
        const payables::InvoicePosting::Result inOne =
                                                   testing_support::postCounted(*mine, db(), changedMeanwhile, true),
                                               oneByOne = testing_support::postCounted(*theirs, *other,
                                                                                       changedMeanwhile, false);
        EXPECT_EQ(inOne.posted, 4);
        EXPECT_EQ(inOne.skipped, 1);
        EXPECT_EQ(oneByOne.posted, inOne.posted);
        EXPECT_EQ(oneByOne.skipped, inOne.skipped);
        EXPECT_EQ(oneByOne.message(), inOne.message());
    }
    EXPECT_EQ(posted(), "1,2,3,6,101,102,103,106");
    testing_support::expectSameTables(db(), *other,
                                      {{"APInv", "APInvoiceID"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"VBalance", "VendorID"},
                                       {"sqlite_sequence", "name"}});
}

TEST_F(InvoicePostingTest, DeletedAndOpeningInvoicesAreNotPosted)
{
    invoice(1, 10000, 10, {{10}});
    invoice(2, 10000, 10, {{10}}, 1, false, "2024-03-02 08:00:00");
    invoice(3, 10000, 10, {}, 1, true);
    EXPECT_EQ(payables::InvoicePosting(db()).unposted().size(), 1u);
    EXPECT_EQ(postAll().posted, 1);
    EXPECT_EQ(posted(), "1");
    EXPECT_EQ(rows("SELECT APInvoiceID FROM JV"), QStringList{"1"});
}

// What the voucher could not take is given back as counted and named once, by reason; the
// others post.
TEST_F(InvoicePostingTest, InvoicesWhoseVoucherCouldNotBalanceAreLeftUnpostedAndNamed)
{
    invoice(1, 10000, 10, {{10}});
    invoice(2, 10000, 10, {});          // no lines
    invoice(3, 10000, 10, {{6}, {5}});  // lines of 11
    invoice(4, 10000, 10, {{10}}, 5);   // currency without a payables account
    invoice(5, 10000, 10, {{10, 0}});   // a line without an account
    invoice(6, 10000, 10, {{10}}, 99);  // no currency row
    invoice(7, 10000, 10, {{4}, {6}});
    const payables::InvoicePosting::Result r = postAll();
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(posted(), "1,7");
    EXPECT_EQ(r.message(),
              "Invoice berikut tidak diposting karena belum ada rincian akunnya: 'F-2'.\r\r"
              "Invoice berikut tidak diposting karena total rinciannya tidak sama dengan total invoice: 'F-3'.\r\r"
              "Invoice berikut tidak diposting karena mata uangnya tidak mempunyai akun hutang: 'F-4', 'F-6'.\r\r"
              "Invoice berikut tidak diposting karena ada rincian tanpa akun: 'F-5'.");
    EXPECT_EQ(rows("SELECT APInvoiceID FROM JV ORDER BY JVID"), (QStringList{"1", "7"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM APInv WHERE Posted = 0 AND UpdateNo = 1"), QStringList{"5"});
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM VBalance WHERE VendorID = 10000"), QStringList{"1500020"});
    // Nothing posts to no account.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
}

// An invoice with a line on an account or sub-account that is not there or was deleted, or that
// would take its vendor's balance beyond the amounts accepted, in the middle of a run, is refused
// by name and left as it was; the others post exactly as a run without it does.
TEST_F(InvoicePostingTest, AnInvoiceOnAMissingAccountMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        {"UPDATE APInvDet SET GLAccountID = 999 WHERE APInvoiceID = 2 AND Seq = 2",
         "akunnya tidak ada atau sudah dihapus"},
        {"INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt)"
         " VALUES (7, '7', 'Lama', 1, '2024-01-01 00:00:00');"
         "UPDATE APInvDet SET GLAccountID = 7 WHERE APInvoiceID = 2 AND Seq = 2",
         "akunnya tidak ada atau sudah dihapus"},
        // The currency's exchange account deleted: as if it had none.
        {"UPDATE GLAccnt SET DeletedAt = '2024-01-01 00:00:00' WHERE GLAccountID = 2", "akun laba/rugi selisih kurs"},
        {"UPDATE APInvDet SET SubAccount1ID = 99 WHERE APInvoiceID = 2 AND Seq = 2",
         "sub-akunnya tidak ada atau sudah dihapus"},
        {"INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName, DeletedAt)"
         " VALUES (5, 'Z1', 'Lama', '2024-01-01 00:00:00');"
         "UPDATE APInvDet SET SubAccount3ID = 5 WHERE APInvoiceID = 2 AND Seq = 1",
         "sub-akunnya tidak ada atau sudah dihapus"},
        // Its vendor's balance 1.00 below the largest: the run stops no more.
        {"INSERT INTO VBalance (VendorID, Balance) VALUES (10001, 999999999999990000)",
         "saldo suppliernya melebihi batas"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec(
            "DELETE FROM APInv; DELETE FROM APInvDet; DELETE FROM JV; DELETE FROM JVDet; DELETE FROM GLAccnt;"
            " DELETE FROM GLAcSub3; DELETE FROM VBalance;");
        testing_support::addAccounts(db(), {1, 2, 3, 4});
        invoice(1, 10000, 10, {{10}});
        invoice(2, 10001, 10, {{3.33}, {6.67}}, 4);  // EUR: a cent of exchange difference on account 2
        invoice(3, 10000, 10, {{3}, {7}});
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE APInv SET DeletedAt = '2024-03-20 10:00:00' WHERE APInvoiceID = 2",
            [](db::Database& file) {
                payables::InvoicePosting posting(file);
                return posting.post(posting.unposted());
            },
            "F-2", QString::fromUtf8(c.reason),
            {{"JV", "JVID"}, {"JVDet", "JVID, Seq"}, {"JVCtl", "rowid"}, {"VBalance", "VendorID"}},
            {"SELECT * FROM APInv WHERE APInvoiceID = 2", "SELECT * FROM APInvDet WHERE APInvoiceID = 2"});
    }
}

// A purchase return lowers an unposted invoice's amount without touching its lines.
TEST_F(InvoicePostingTest, AnInvoiceWhoseAmountWasLoweredAfterItsSaveIsNamed)
{
    invoice(1, 10000, 100, {{100}});
    TfrmAPInvoicesPost dialog(db());
    EXPECT_EQ(dialog.lblRecordCount->text(), "1 faktur yang akan diposting");
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE APInv SET InvoiceAmount = 600000, Owing = 600000 WHERE APInvoiceID = 1");
    dialog.btnOK->click();
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(messageTexts(), QStringList{"Posting selesai: 0 dokumen diposting.\r\r"
                                          "Invoice berikut tidak diposting karena total rinciannya tidak sama "
                                          "dengan total invoice: 'F-1'."});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
}

TEST_F(InvoicePostingTest, AnInvoiceAnotherUserChangedAfterTheCountIsSkippedWithOneMessage)
{
    for (int id = 1; id <= 3; ++id) invoice(id, 10000, 10, {{10}});
    TfrmAPInvoicesPost dialog(db());
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE APInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE APInvoiceID = 2");
    other->exec("UPDATE APInv SET DeletedAt = '2024-03-12 08:00:00' WHERE APInvoiceID = 3");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(1, payables::InvoicePosting::skipMessage())});
}

TEST_F(InvoicePostingTest, AFailureOnTheThirdOfFiveLeavesEverythingAsItWas)
{
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000)");
    for (int id = 1; id <= 5; ++id) invoice(id, 10003, 10, {{10}});
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failThird BEFORE INSERT ON JV WHEN NEW.APInvoiceID = 3"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmAPInvoicesPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM APInv WHERE UpdateNo <> 1"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM VBalance WHERE VendorID = 10003"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
}

TEST_F(InvoicePostingTest, AnOpenInvoiceEditorStopsThePosting)
{
    invoice(1, 10000, 10, {{10}});
    // Two editors open on it; the first one closed, the second ("frmAPInvoice_2") still stops it.
    auto* first = new TfrmAPInvoice(db());
    auto* second = new TfrmAPInvoice(db());
    for (TfrmAPInvoice* w : {first, second}) {
        ASSERT_TRUE(w->openRecord(1));
        w->show();
    }
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        TfrmAPInvoicesPost dialog(db());
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(posted(), "");
    }
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmAPInvoicesPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
}

TEST_F(InvoicePostingTest, VendorBalanceAddsToAnExistingRowOrCreatesOne)
{
    payables::VendorBalance::add(db(), 10000, money(-500));
    payables::VendorBalance::add(db(), 10004, money(12.5));
    EXPECT_EQ(payables::VendorBalance::of(db(), 10000), money(1499500));
    EXPECT_EQ(payables::VendorBalance::of(db(), 10004), money(12.5));
    db().exec("UPDATE VBalance SET Balance = NULL WHERE VendorID = 10004");
    payables::VendorBalance::add(db(), 10004, money(3));
    EXPECT_EQ(payables::VendorBalance::of(db(), 10004), money(3));

    // A run writes every vendor's change at once: rows made and raised together, and a balance
    // one change would take beyond the accepted range refuses the whole write.
    payables::VendorBalance run(db());
    run.add(10000, money(1));
    run.add(10005, money(2));
    run.add(10004, money(-1));
    run.add(10005, money(0.5));
    run.write();
    EXPECT_EQ(rows("SELECT VendorID, Balance / 10000.0 FROM VBalance WHERE VendorID >= 10004 OR VendorID = 10000"
                   " ORDER BY VendorID"),
              (QStringList{"10000|1499501", "10004|2", "10005|2.5"}));
    db().exec("UPDATE VBalance SET Balance = 1000000000000000000 WHERE VendorID = 10005");
    run.add(10000, money(1));
    run.add(10005, money(2));
    try {
        run.write();
        ADD_FAILURE() << "a balance beyond the range was written";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "Saldo supplier melebihi batas jumlah yang dapat disimpan.");
    }
    EXPECT_EQ(payables::VendorBalance::of(db(), 10000), money(1499501));
}

// Two programs post the same invoices at once, in small batches and opposite orders: each
// invoice gets exactly one voucher and counts once in its vendor's balance.
TEST_F(InvoicePostingTest, TwoProgramsPostingAtOnceNeverPostAnInvoiceTwice)
{
    const int count = 60;
    {
        db::Transaction tx(db());
        for (int id = 1; id <= count; ++id) invoice(id, 10003, 10, {{10}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/invoice_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM APInv WHERE Posted = 1"), QStringList{QString::number(count)});
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT APInvoiceID), COUNT(DISTINCT JVNumber) FROM JV"),
              QStringList{QStringLiteral("%1|%1|%1").arg(count)});
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM VBalance WHERE VendorID = 10003"), QStringList{"600"});
}

}  // namespace
