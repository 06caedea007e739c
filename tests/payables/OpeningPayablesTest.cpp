// The opening payables on a real company file: the opening invoice editor, the opening
// posting with its vouchers and balances, and the opening list.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "PayablesFixture.h"
#include "core/MainMenu.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "ledger/OpeningPeriod.h"
#include "payables/APInvoiceBalanceForm.h"
#include "payables/APInvoiceBalancesForm.h"
#include "payables/APInvoiceBalancesPostForm.h"
#include "payables/APInvoiceForm.h"
#include "payables/APInvoicesReport.h"
#include "payables/InvoicePosting.h"
#include "payables/OpeningPosting.h"
#include "platform/report/PageModel.h"
#include "platform/ui/WindowRegistry.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/PostingDialog.h"

using namespace payables_test;

namespace {

// Builds a db::Money from whole units. The SQL checks below divide stored amounts by 10000 to read
// them back in units, so money(1000000) reads back as 1000000.
db::Money money(double units) { return db::Money::fromDouble(units); }

class OpeningPayablesTest : public PayablesFixture {
protected:
    // Each test starts with the fixture's company file plus three changes. The default inventory
    // account is set to 2. Vendor 10000 gets 30 days to pay and a 2% discount within 10 days.
    // Currency 5 gets payables account 0, for the accountless-currency cases.
    void SetUp() override
    {
        PayablesFixture::SetUp();
        // The default inventory account; a currency without a payables account.
        db().exec(
            "UPDATE Company SET DfltInventoryGLAccountID = 2;"
            "UPDATE Vendor SET DelayDays = 30, DiscDays = 10, DiscPC = 2 WHERE VendorID = 10000;"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (5, 'Tanpa akun', 1, 0, 4, 1, 4, 0)");
        // The company settings are read into the session again, because the updates above go
        // straight to the database and the editor and posting code read them from the session.
        core::Session::current().company().load(db());
    }

    // A stored invoice: an opening one unless `opening` is false.
    void invoice(int id, int vendor, double amount, int currency = 1, bool opening = true, double owing = -1,
                 bool posted = false, const char* deletedAt = nullptr, const char* date = "2024-02-29")
    {
        // Writes one APInv row directly. Its number is "S-<id>", its period is 2024/2, its due
        // date is 2024-03-31 and UpdateNo is 1. A negative `owing` means the invoice still owes
        // its full amount. A null `deletedAt` binds SQL NULL. For example, invoice(3, 10000, 10,
        // 5) stores an unposted opening "S-3" in currency 5 owing 10.
        db().prepare(
                "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, Owing,"
                " GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo, DeletedAt)"
                " VALUES (:id, :v, :no, :date, '2024-03-31', :a, :o, 2024, 2, :p, :c, :b, 1, :d)")
            .bind(":id", id)
            .bind(":v", vendor)
            .bind(":no", QStringLiteral("S-%1").arg(id))
            .bind(":date", QString::fromLatin1(date))
            .bind(":a", money(amount))
            .bind(":o", money(owing < 0 ? amount : owing))
            .bind(":p", posted)
            .bind(":c", currency)
            .bind(":b", opening)
            .bind(":d", deletedAt ? QVariant(QString::fromLatin1(deletedAt)) : QVariant())
            .exec();
    }
    // Posts, in one call, every invoice that OpeningPosting::unposted() offers, and returns the
    // count and any refusal message.
    payables::InvoicePosting::Result postAll()
    {
        payables::OpeningPosting posting(db());
        return posting.post(posting.unposted());
    }
    // Returns one "Seq|account|subaccount|units" string per journal line of a voucher, in Seq
    // order. The expectations below show an empty subaccount as nothing between the bars, e.g.
    // "1|2||1000000".
    QStringList journalLines(int jvid)
    {
        return rows(QStringLiteral("SELECT Seq, GLAccountID, SubAccount1ID, GLAmount / 10000 FROM JVDet"
                                   " WHERE JVID = %1 ORDER BY Seq")
                        .arg(jvid)
                        .toUtf8()
                        .constData());
    }
    // Lists the IDs of posted invoices joined by commas; the tests expect "" when none are posted.
    QString posted() { return rows("SELECT group_concat(APInvoiceID) FROM APInv WHERE Posted = 1").value(0); }
    // Returns an opening-invoice editor already on a fresh, unsaved record.
    std::unique_ptr<TfrmAPInvoiceBalance> newOpening()
    {
        auto w = std::make_unique<TfrmAPInvoiceBalance>(db());
        w->openNew();
        return w;
    }
};

// ---------------------------------------------------------------------------------------
// The editor

TEST_F(OpeningPayablesTest, ANewOpeningInvoiceTakesThePeriodBeforeTheCurrentOne)
{
    // `today` and the company's default period and year go in; the expected period, year and
    // invoice date come out. A zero default means none is set.
    struct Case {
        QDate today;
        int defaultPeriod, defaultYear;
        int period, year;
        QDate date;
    };
    // For example, 2024-03-15 with no defaults gives period 2 of 2024, dated the last day of
    // February, the 29th in that leap year. A default period of 5 gives the period before it, 4,
    // ending 2024-04-30.
    for (const Case& c : {
             Case{QDate(2024, 3, 15), 0, 0, 2, 2024, QDate(2024, 2, 29)},
             Case{QDate(2024, 1, 10), 0, 0, 12, 2023, QDate(2023, 12, 31)},
             Case{QDate(2024, 3, 15), 5, 2024, 4, 2024, QDate(2024, 4, 30)},
             Case{QDate(2024, 3, 15), 0, 2023, 2, 2023, QDate(2023, 2, 28)},
             // The period before the first is the last of the year before.
             Case{QDate(2024, 3, 15), 1, 2024, 12, 2023, QDate(2023, 12, 31)},
             Case{QDate(2023, 3, 31), 0, 0, 2, 2023, QDate(2023, 2, 28)},
             // A default year without a default period keeps that year, also in January.
             Case{QDate(2024, 1, 10), 0, 2024, 12, 2024, QDate(2024, 12, 31)},
         }) {
        const ledger::OpeningPeriod p = ledger::openingPeriod(c.today, c.defaultPeriod, c.defaultYear);
        EXPECT_EQ(p.GLPeriod, c.period) << c.today.toString().toStdString() << " " << c.defaultPeriod;
        EXPECT_EQ(p.GLYear, c.year) << c.today.toString().toStdString() << " " << c.defaultPeriod;
        EXPECT_EQ(p.InvoiceDate, c.date) << c.today.toString().toStdString() << " " << c.defaultPeriod;
    }
    // The editor asks the clock and the company.
    db().exec("UPDATE Company SET DefaultPeriodPP = 1, DefaultPeriodYYYY = 2024");
    // The session reloads the company so the editor sees default period 1 of 2024. As in the fifth
    // case, the editor should then fall back to period 12 of 2023.
    core::Session::current().company().load(db());
    auto w = newOpening();
    EXPECT_EQ(w->header().asInt("GLPeriod"), 12);
    EXPECT_EQ(w->header().asInt("GLYear"), 2023);
    EXPECT_EQ(w->header().asDate("InvoiceDate"), QDate(2023, 12, 31));
}

TEST_F(OpeningPayablesTest, ANewOpeningInvoiceHasNoNumberAndUsesUpItsIdentifier)
{
    // The invoice counter is seeded so the editor's identifier can be checked: 42 is handed out
    // and the counter moves on.
    db().exec("INSERT INTO APInvCtl (NextInvoiceID) VALUES (42)");
    auto w = newOpening();
    EXPECT_EQ(w->header().asInt("APInvoiceID"), 42);
    EXPECT_TRUE(w->header().isNull("InvoiceNo"));
    EXPECT_TRUE(w->header().asBool("IsBalance"));
    EXPECT_EQ(w->windowTitle(), "Invoice Baru");
    // The opening editor has no detail lines grid.
    EXPECT_EQ(w->lines(), nullptr);
    // The receipt number and description are shown whatever the company's switches.
    EXPECT_TRUE(w->editPurchaseOrderNo->isVisibleTo(w.get()));
    EXPECT_TRUE(w->editDescription->isVisibleTo(w.get()));
    EXPECT_EQ(w->lblPurchaseOrderNo->text(), "PO:");
    // Destroying the editor without saving writes no invoice, yet identifier 42 stays used: the
    // counter reads 43 afterwards.
    w.reset();  // abandoned
    EXPECT_EQ(scalar("SELECT NextInvoiceID FROM APInvCtl").toInt(), 43);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInv").toInt(), 0);
}

TEST_F(OpeningPayablesTest, TheVendorBringsItsDiscountAndTheSaveWritesTheHeaderAlone)
{
    invoice(1, 10003, 10);
    // The list window is created before the save, so the check at the end can see whether the save
    // refreshed it and moved to the new record.
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmAPInvoiceBalances>("frmAPInvoiceBalances");
    ASSERT_NE(list, nullptr);
    auto w = newOpening();
    db::Query& h = w->header();
    // A save without a vendor is refused with the required-field message naming the supplier.
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Supplier' harus diisi!");
    h.setValue("VendorID", 10000);
    h.setValue("InvoiceAmount", money(1000000));
    // Vendor 10000's 2% of 1,000,000 gives a discount of 20,000, while Owing stays at the full
    // amount.
    EXPECT_EQ(h.asMoney("DiscountAmount"), money(20000));
    EXPECT_EQ(h.asMoney("Owing"), money(1000000));
    // The invoice date 2024-02-29 plus the vendor's 30 days gives 2024-03-30; plus its 10 discount
    // days gives 2024-03-10.
    EXPECT_EQ(h.asDate("DueDate"), QDate(2024, 3, 30));
    EXPECT_EQ(h.asDate("DiscountDate"), QDate(2024, 3, 10));
    // A zero amount clears the discount instead of storing 0.
    h.setValue("InvoiceAmount", money(0));
    EXPECT_TRUE(h.isNull("DiscountAmount"));
    h.setValue("InvoiceAmount", money(1000000));
    h.setValue("InvoiceNo", "INV-9");
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT VendorID, InvoiceNo, InvoiceAmount / 10000, Owing / 10000, IsBalance, Posted, GLPeriod,"
                   " GLYear FROM APInv WHERE VendorID = 10000"),
              QStringList{"10000|INV-9|1000000|1000000|1|0|2|2024"});
    // Only the header row is written; an opening invoice has no detail rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInvDet").toInt(), 0);
    // The list shows the new opening invoice and stands on it.
    EXPECT_EQ(list->query().recordCount(), 2);
    EXPECT_EQ(list->currentKey(), w->header().value("APInvoiceID"));
}

TEST_F(OpeningPayablesTest, ANumberTheVendorAlreadyHasIsRefused)
{
    // The duplicate-number check also counts ordinary invoices of the same vendor.
    invoice(7, 10000, 100, 1, false);  // an ordinary invoice "S-7"
    auto w = newOpening();
    w->header().setValue("VendorID", 10000);
    w->header().setValue("InvoiceAmount", money(10));
    w->header().setValue("InvoiceNo", "S-7");
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "No. Invoice untuk supplier ini sudah ada");
    // After the refused save, the header is put back into editing before the number is corrected.
    w->header().edit();
    w->header().setValue("InvoiceNo", "S-8");
    EXPECT_TRUE(w->save()) << prompter.lastText().toStdString();
}

TEST_F(OpeningPayablesTest, APostedOpeningInvoiceCannotBeChanged)
{
    // A posted opening invoice: `posted` is true and the amount is still owed.
    invoice(1, 10000, 100, 1, true, -1, true);
    TfrmAPInvoiceBalance w(db());
    ASSERT_TRUE(w.openRecord(1));
    EXPECT_TRUE(w.lblPosted->isVisibleTo(&w));
    // Trying to edit throws, and the user sees the posted-invoice message.
    EXPECT_ANY_THROW(w.header().edit());
    EXPECT_TRUE(prompter.lastText().startsWith("Posting invoices tidak bisa diubah..."))
        << prompter.lastText().toStdString();
}

// ---------------------------------------------------------------------------------------
// The posting

// An opening invoice whose currency's payables account is not there or was deleted (as if it had
// none), or that would take its vendor's balance beyond the amounts accepted, in the middle of a
// run, is refused by name and left as it was; the others post exactly as a run without it does.
TEST_F(OpeningPayablesTest, AnOpeningOnAMissingAccountMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    // Each entry pairs a statement that makes invoice 2 unpostable with the reason the refusal
    // message must name.
    const struct {
        const char* spoil;
        const char* reason;
    } spoils[] = {
        {"UPDATE Currency SET APGLAccountID = 999 WHERE CurrencyID = 6", "mata uangnya tidak mempunyai akun hutang"},
        {"INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt)"
         " VALUES (9, '2190', 'Utang Lama', 2, '2024-01-01 00:00:00');"
         "UPDATE Currency SET APGLAccountID = 9 WHERE CurrencyID = 6",
         "mata uangnya tidak mempunyai akun hutang"},
        // Its vendor's balance 1.00 below the largest.
        {"UPDATE APInv SET VendorID = 10003 WHERE APInvoiceID = 2;"
         " INSERT INTO VBalance (VendorID, Balance) VALUES (10003, 999999999999990000)",
         "saldo suppliernya melebihi batas"},
    };
    // Numbers the reference file of each round, so every spoil is compared against its own run.
    int round = 0;
    for (const auto& [spoil, reason] : spoils) {
        SCOPED_TRACE(spoil);
        // Clears what the previous round wrote. It then rebuilds currency 6 as a copy of currency
        // 1's accounts, so invoice 2 posts normally until the spoil is applied.
        db().exec("DELETE FROM APInv; DELETE FROM JV; DELETE FROM JVDet; DELETE FROM VBalance;"
                  " DELETE FROM GLAccnt WHERE GLAccountID = 9; DELETE FROM Currency WHERE CurrencyID = 6;"
                  " INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
                  " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
                  " SELECT 6, 'Rupiah 2', 1, APGLAccountID, ARGLAccountID, APDiscGLAccountID, ARDiscGLAccountID,"
                  " GainLossExchangeGLAccntID FROM Currency WHERE CurrencyID = 1");
        invoice(1, 10000, 10);
        invoice(2, 10000, 20, 6);
        invoice(3, 10000, 30);
        // Applies the spoil and posts. In a separate file it instead soft-deletes invoice 2 and
        // posts. It expects "S-2" to be refused with `reason`. The journal, its counter and the
        // vendor balances must match the file without invoice 2, compared by the listed keys, and
        // invoice 2's own row must be left unchanged.
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), spoil,
            "UPDATE APInv SET DeletedAt = '2024-03-20 10:00:00' WHERE APInvoiceID = 2",
            [](db::Database& file) {
                payables::OpeningPosting posting(file);
                return posting.post(posting.unposted());
            },
            "S-2", QString::fromUtf8(reason),
            {{"JV", "JVID"}, {"JVDet", "JVID, Seq"}, {"JVCtl", "rowid"}, {"VBalance", "VendorID"}},
            {"SELECT * FROM APInv WHERE APInvoiceID = 2"});
    }
}

// One table: rate 1, a foreign currency at 15,000, a credit, a vendor without a balance row;
// each invoice with its own voucher.
TEST_F(OpeningPayablesTest, EachOpeningInvoiceDebitsInventoryAndCreditsPayables)
{
    // Invoice 2 is in currency 3 and invoice 3 is a credit of -50. Invoice 4 is ordinary, so the
    // opening posting must leave it out.
    invoice(1, 10000, 1000000);
    invoice(2, 10003, 100, 3);
    invoice(3, 10004, -50);
    invoice(4, 10000, 10, 1, false);  // an ordinary invoice: left to the invoice posting
    const payables::InvoicePosting::Result r = postAll();
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.message(), "");
    EXPECT_EQ(posted(), "1,2,3");
    // Each invoice gets its own voucher. Invoice 2's 100 is valued at 1,500,000 (100 at 15,000),
    // and the credit's voucher amount is 50, without the sign.
    EXPECT_EQ(rows("SELECT JVID, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription, VendorID,"
                   " APInvoiceID, JVAmount / 10000, Posted FROM JV ORDER BY JVID"),
              (QStringList{"0|2024|2|AP|Inv|2024-03-15|AP Invoice S-1|10000|1|1000000|0",
                           "1|2024|2|AP|Inv|2024-03-15|AP Invoice S-2|10003|2|1500000|0",
                           "2|2024|2|AP|Inv|2024-03-15|AP Invoice S-3|10004|3|50|0"}));
    // Inventory account 2 is debited and payables account 3 credited for the same amount.
    EXPECT_EQ(journalLines(0), (QStringList{"1|2||1000000", "2|3||-1000000"}));
    // The foreign invoice debits 1,500,000. Account 3 is credited with the 100 in the invoice's
    // currency and account 4 with the remaining 1,499,900, so the lines still sum to zero.
    EXPECT_EQ(journalLines(1), (QStringList{"1|2||1500000", "2|3||-100", "3|4||-1499900"}));
    // A credit reverses the signs: inventory gets -50 and payables +50.
    EXPECT_EQ(journalLines(2), (QStringList{"1|2||-50", "2|3||50"}));
    // 1,500,000.00 before, raised by the amount in the vendor's own currency.
    EXPECT_EQ(rows("SELECT VendorID, Balance / 10000 FROM VBalance ORDER BY VendorID"),
              (QStringList{"10000|2500000", "10003|100", "10004|-50"}));
    // The invoice posting leaves the opening invoices alone, and this one the invoices.
    EXPECT_EQ(payables::InvoicePosting(db()).unposted().size(), 1u);
    // After the run nothing opening is left unposted, while the ordinary invoice is still offered
    // to InvoicePosting.
    EXPECT_TRUE(payables::OpeningPosting(db()).unposted().empty());
}

TEST_F(OpeningPayablesTest, DeletedOpeningInvoicesAndAccountlessCurrenciesAreNotPosted)
{
    // Invoice 2 is soft-deleted. Invoices 3 and 4 have a currency with account 0 and a missing
    // currency row.
    invoice(1, 10000, 10);
    invoice(2, 10000, 10, 1, true, -1, false, "2024-03-02 08:00:00");
    invoice(3, 10000, 10, 5);   // currency without a payables account
    invoice(4, 10000, 10, 99);  // no currency row
    const payables::InvoicePosting::Result r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(posted(), "1");
    // Only S-3 and S-4 are named. The deleted S-2 is skipped without a word.
    EXPECT_EQ(r.message(),
              "Invoice berikut tidak diposting karena mata uangnya tidak mempunyai akun hutang: 'S-3', 'S-4'.");
    // The three left unposted keep UpdateNo 1, so the refusal did not touch them.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM APInv WHERE Posted = 0 AND UpdateNo = 1"), QStringList{"3"});
    // No journal line was written without an account.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
}

TEST_F(OpeningPayablesTest, WithoutADefaultInventoryAccountNothingIsWritten)
{
    invoice(1, 10000, 10);
    // A missing, zero or deleted default inventory account must each stop the run before anything
    // is written.
    for (const char* account : {"NULL", "0", "6"}) {  // none, zero, a deleted account
        SCOPED_TRACE(account);
        db().exec(std::string("UPDATE Company SET DfltInventoryGLAccountID = ") + account);
        // The messages are cleared so each round's single message can be counted alone.
        prompter.messages.clear();
        TfrmAPInvoiceBalancesPost dialog(db());
        // The dialog shows the count before OK is pressed.
        EXPECT_EQ(dialog.lblRecordCount->text(), "1 faktur yang akan diposting");
        dialog.btnOK->click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.lastText().contains("akun inventori default")) << prompter.lastText().toStdString();
        EXPECT_EQ(posted(), "");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
        EXPECT_EQ(rows("SELECT UpdateNo FROM APInv"), QStringList{"1"});
    }
}

TEST_F(OpeningPayablesTest, AnOpeningInvoiceAnotherUserChangedAfterTheCountIsSkippedWithOneMessage)
{
    for (int id = 1; id <= 3; ++id) invoice(id, 10000, 10);
    TfrmAPInvoiceBalancesPost dialog(db());
    EXPECT_EQ(dialog.windowTitle(), "Posting Invoice");
    // A second connection to the same company file acts as another user who changes invoice 2
    // (bumping UpdateNo) and deletes invoice 3 after the dialog has counted three.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE APInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE APInvoiceID = 2");
    other->exec("UPDATE APInv SET DeletedAt = '2024-03-12 08:00:00' WHERE APInvoiceID = 3");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
    // Only invoice 1 posts. The two skipped invoices produce one shared skip note in the end
    // message, not one message each.
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(1, payables::InvoicePosting::skipMessage())});
}

TEST_F(OpeningPayablesTest, AFailureLeavesEverythingAsItWas)
{
    // The voucher counters start at 20 and 2000 so the check at the end can prove they were rolled
    // back.
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000)");
    for (int id = 1; id <= 3; ++id) invoice(id, 10003, 10, 3);
    // The trigger makes the third invoice's voucher insert fail after the first two went through.
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failThird BEFORE INSERT ON JV WHEN NEW.APInvoiceID = 3"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmAPInvoiceBalancesPost dialog(db());
    dialog.btnOK->click();
    // The whole run is undone: no vouchers, no balance row for vendor 10003, the counters as
    // seeded, and the progress bar back at 0.
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM VBalance WHERE VendorID = 10003"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
}

TEST_F(OpeningPayablesTest, AnOpenOpeningEditorStopsThePosting)
{
    invoice(1, 10000, 10);
    // Created with new and shown, so it stays open while the posting dialog runs.
    auto* editor = new TfrmAPInvoiceBalance(db());
    ASSERT_TRUE(editor->openRecord(1));
    editor->show();
    {
        TfrmAPInvoiceBalancesPost dialog(db());
        dialog.btnOK->click();
        // While an opening editor is open, the dialog is rejected and nothing posts.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(posted(), "");
    }
    editor->close();
    // Pending deletions are processed, so the closed editor no longer counts as open for the
    // second attempt.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmAPInvoiceBalancesPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
}

// ---------------------------------------------------------------------------------------
// The list

class OpeningListTest : public OpeningPayablesTest {
protected:
    void SetUp() override
    {
        OpeningPayablesTest::SetUp();
        // Six invoices, of which only 2, 3 and 6 should be listed. Invoice 1 owes 0, 4 is ordinary
        // and 5 is deleted. Invoice 3 is posted but still owed, so it stays.
        invoice(1, 10000, 100, 1, true, 0, true, nullptr, "2024-02-10");  // paid
        invoice(2, 10000, -40, 1, true, -1, false, nullptr, "2024-02-20");
        invoice(3, 10003, 70, 1, true, -1, true, nullptr, "2024-02-25");
        invoice(4, 10000, 80, 1, false);                                   // an ordinary invoice
        invoice(5, 10000, 90, 1, true, -1, false, "2024-03-02 08:00:00");  // deleted
        invoice(6, 10004, 60, 1, true, -1, false, nullptr, "2024-01-31");
    }
};

TEST_F(OpeningListTest, TheListShowsTheOpeningInvoicesStillOwedNewestFirst)
{
    TfrmAPInvoiceBalances list(db());
    // The list is ordered newest first by invoice date: 3 (02-25), 2 (02-20), 6 (01-31).
    EXPECT_EQ(column(list.query(), "APInvoiceID"), (QStringList{"3", "2", "6"}));
    EXPECT_EQ(list.windowTitle(), "Invoice Hutang (Outstanding)");
    // No filter, find, outstanding switch, export or payments here: their keys do nothing.
    for (const char* name : {"mnuFilter", "mnuFind", "mnuOutstanding", "mnuExport", "mnuPayments"}) {
        auto* a = list.findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
    // Sorting by number gives S-2, S-3, S-6.
    list.sortBy(QStringLiteral("ORDER BY InvoiceNo"));
    EXPECT_EQ(column(list.query(), "APInvoiceID"), (QStringList{"2", "3", "6"}));
    // The print holds the list's rows in its order.
    TrptAPInvoices report(db(), list.listStatement(), list.listParameters(), true, false);
    const report::Document doc = report.render();
    const report::Page& page = doc.pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"AP Invoices (Outstanding)"});
    EXPECT_EQ(page.texts("InvoiceNo"), (QStringList{"S-2", "S-3", "S-6"}));
}

TEST_F(OpeningListTest, TheMainMenuOpensAndReopensTheListWithoutDeletedInvoices)
{
    const core::ModuleEntryDef* entry = core::moduleEntry("mnuInputAPClick");
    ASSERT_NE(entry, nullptr);
    core::ModuleOpener opener({});
    // The menu entry opens the opening list.
    auto* list = dynamic_cast<TfrmAPInvoiceBalances*>(opener.open(*entry));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(column(list->query(), "APInvoiceID"), (QStringList{"3", "2", "6"}));
    // Opening it again returns the same window, and its query still leaves out the deleted invoice
    // 5.
    EXPECT_EQ(opener.open(*entry), list);
    EXPECT_EQ(column(list->query(), "APInvoiceID"), (QStringList{"3", "2", "6"}));
    list->hide();
}

TEST_F(OpeningListTest, DeleteTakesAnUnpostedOpeningInvoiceOnlyAndRefusesAPostedOne)
{
    TfrmAPInvoiceBalances list(db());
    // Invoice 3 is posted, so deleting it must be refused and its row kept.
    ASSERT_TRUE(list.query().locate(QStringLiteral("APInvoiceID"), 3));
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText().left(50), QString("Invoice yang sudah diposting tidak dapat dihapus...").left(50));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInv WHERE APInvoiceID = 3").toInt(), 1);
    ASSERT_TRUE(list.query().locate(QStringLiteral("APInvoiceID"), 2));
    list.mnuDeleteClick();
    // Invoice 2 is unposted, and its row is removed from the table, not merely marked: the
    // soft-deleted 5 is still there, 2 is gone.
    EXPECT_EQ(rows("SELECT APInvoiceID FROM APInv ORDER BY APInvoiceID"), (QStringList{"1", "3", "4", "5", "6"}));
    EXPECT_EQ(column(list.query(), "APInvoiceID"), (QStringList{"3", "6"}));
    // An ordinary invoice is never deleted through here.
    EXPECT_THROW(payables::deleteOpeningInvoice(db(), 4), std::exception);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInv WHERE APInvoiceID = 4").toInt(), 1);
}

TEST_F(OpeningListTest, ClosingOffersThePostingOnlyWhenThereIsSomethingToPost)
{
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmAPInvoiceBalances>("frmAPInvoiceBalances");
    ASSERT_NE(list, nullptr);
    list->show();
    // A payments window of an invoice, opened from the invoice list, closes first.
    QPointer<TfrmAPInvoiceCheques> payments = new TfrmAPInvoiceCheques(db(), 2, QStringLiteral("S-2"));
    payments->show();
    testing_support::ModalScript script;
    // Scripts the two modal dialogs that closing the list brings up. The first is the opening
    // posting, with unposted opening invoices 2 and 6 to count (3 is already posted), which is
    // accepted. The second is the voucher posting, which is rejected.
    script
        .then<TfrmAPInvoiceBalancesPost>("frmAPInvoiceBalancesPost",
                                         [&](TfrmAPInvoiceBalancesPost& d) {
                                             EXPECT_TRUE(!payments || !payments->isVisible());
                                             EXPECT_EQ(d.lblRecordCount->text(), "2 faktur yang akan diposting");
                                             d.btnOK->click();
                                         })
        .then<QDialog>("frmJVsPost", [](QDialog& d) { d.reject(); });
    list->close();
    EXPECT_TRUE(script.done());
    // The accepted opening posting wrote vouchers for invoices 2 and 6, even though the voucher
    // posting was declined.
    EXPECT_EQ(rows("SELECT APInvoiceID FROM JV ORDER BY APInvoiceID"), (QStringList{"2", "6"}));
    // Nothing left: closing again asks nothing.
    list->show();
    prompter.messages.clear();
    // With nothing left to post, the list closes without a dialog or message.
    list->close();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(prompter.messages.empty());
    delete payments;
}

TEST_F(OpeningListTest, TheInvoiceListEditsAnOpeningInvoiceInTheOpeningEditor)
{
    auto* invoices = ui::WindowRegistry::instance().findOrCreate<TfrmAPInvoices>("frmAPInvoices");
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(invoices->query().locate(QStringLiteral("APInvoiceID"), 2));
    // Editing an opening invoice from the ordinary invoice list should open the opening editor,
    // not the ordinary one.
    invoices->mnuEditClick();
    TfrmAPInvoiceBalance* opened = nullptr;
    // Finds the visible opening editor among the top-level windows, since the edit call returns
    // nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmAPInvoiceBalance*>(w); e && e->isVisible()) opened = e;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->header().asString("InvoiceNo"), "S-2");
    opened->close();
    invoices->hide();
}

}  // namespace
