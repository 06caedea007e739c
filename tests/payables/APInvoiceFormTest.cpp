// The payables invoice editor and the invoice list on a real company file: numbering, what the
// vendor brings, the save's refusals, the lines held in memory, an invoice built from a
// receipt of goods, and the list's outstanding view, find, payments and export.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PayablesFixture.h"
#include "core/ModalScript.h"
#include "core/PartyFindScript.h"
#include "ledger/GLHistoryForm.h"
#include "payables/APInvoiceForm.h"
#include "payables/APInvoicesForm.h"
#include "payables/APInvoicesPostForm.h"
#include "payables/APInvoicesReport.h"
#include "payables/InvoiceRules.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsForm.h"
#include "platform/report/PageModel.h"
#include "platform/ui/DelimitedExport.h"
#include "platform/ui/WindowRegistry.h"

using namespace payables_test;

namespace {

// Drives the payables invoice editor and the invoice list against a fixture company database.
// Checks go through the editor's header and lines queries, the prompter's recorded messages and
// SQL read-backs. Each test builds its rows through SetUp and storedInvoice, opens a form on db(),
// acts through widgets, menu handlers or query setters, then compares stored rows, query columns
// or the last prompt. Derived fixtures add goods receipts with items, or three stored invoices
// with a cheque payment. Each Company update here is followed by reloading the session's company,
// which is how new editors see the changed settings.
db::Money money(double units) { return db::Money::fromDouble(units); }

// Sets the company to fiscal year 2024, period 3, and gives vendor 10000 the terms the editor
// tests derive from; the helpers open editors, add lines and insert stored invoices.
class APInvoiceFormTest : public PayablesFixture {
protected:
    void SetUp() override
    {
        PayablesFixture::SetUp();
        // Vendor 10000 gets 30 delay days, 10 discount days and 2 percent, so an invoice dated 1
        // March 2024 is due 31 March with discount until 11 March.
        db().exec(
            "UPDATE Company SET FiscalYear = 2024, DefaultPeriodYYYY = 2024, DefaultPeriodPP = 3;"
            "UPDATE Vendor SET DelayDays = 30, DiscDays = 10, DiscPC = 2, DefaultInvDescription = 'Pembelian'"
            " WHERE VendorID = 10000");
        // The session holds the company settings; reloading after the update is what lets new
        // editors see year 2024 and period 3.
        core::Session::current().company().load(db());
    }

    std::unique_ptr<TfrmAPInvoice> newInvoice()
    {
        auto w = std::make_unique<TfrmAPInvoice>(db());
        // openNew numbers the invoice at once from APInvCtl, so merely creating an editor advances
        // the counter even if nothing is ever saved.
        w->openNew();
        return w;
    }
    static void addLine(TfrmAPInvoice& w, double amount, int account = 4)
    {
        // Lines live in the editor's own query; append then post adds a row there, and the refused
        // saves below show such rows stay in memory until a save succeeds.
        db::Query& l = *w.lines();
        l.append();
        l.setValue(QStringLiteral("GLAccountID"), account);
        l.setValue(QStringLiteral("GLAmount"), money(amount));
        l.post();
    }
    // Writes an invoice straight to the tables, bypassing the editor: dated 1 March, due 31 March,
    // period 3 of 2024, currency 1, UpdateNo 1, with one detail line of the full amount on account
    // 4, so its lines always match the header.
    void storedInvoice(int id, const char* number, double amount, double owing, bool posted = false, int vendor = 10000)
    {
        db().prepare(
                "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, Owing,"
                " GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo)"
                " VALUES (:id, :v, :no, '2024-03-01', '2024-03-31', :a, :o, 2024, 3, :p, 1, 0, 1)")
            .bind(":id", id)
            .bind(":v", vendor)
            .bind(":no", number)
            .bind(":a", money(amount))
            .bind(":o", money(owing))
            .bind(":p", posted)
            .exec();
        db().prepare("INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount) VALUES (:id, 1, 4, :a)")
            .bind(":id", id)
            .bind(":a", money(amount))
            .exec();
    }
};

TEST_F(APInvoiceFormTest, ANewInvoiceIsNumberedAtOnceFromTheCounter)
{
    // The counter holds 42; the invoice number is that value zero-padded to six digits.
    db().exec("INSERT INTO APInvCtl (NextInvoiceID) VALUES (42)");
    auto w = newInvoice();
    EXPECT_EQ(w->header().asString("InvoiceNo"), "000042");
    EXPECT_EQ(w->header().asInt("GLPeriod"), 3);
    EXPECT_EQ(w->header().asInt("GLYear"), 2024);
    EXPECT_EQ(w->windowTitle(), "Invoice 000042");
    w.reset();  // abandoned: the identifier stays used
    // The counter moved from 42 to 43 while no APInv row exists: the number is used up when the
    // editor opens, not when it saves.
    EXPECT_EQ(scalar("SELECT NextInvoiceID FROM APInvCtl").toInt(), 43);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInv").toInt(), 0);
}

TEST_F(APInvoiceFormTest, TheVendorBringsItsTermsAndTheAmountItsDiscount)
{
    auto w = newInvoice();
    db::Query& h = w->header();
    // With the date set first, choosing the vendor derives due date 1 March + 30 days = 31 March
    // and discount date 1 March + 10 days = 11 March.
    h.setValue("InvoiceDate", QDate(2024, 3, 1));
    h.setValue("VendorID", 10000);
    EXPECT_EQ(h.asDate("DueDate"), QDate(2024, 3, 31));
    EXPECT_EQ(h.asDate("DiscountDate"), QDate(2024, 3, 11));
    EXPECT_EQ(h.asString("Description"), "Pembelian");
    EXPECT_EQ(h.asInt("CurrencyID"), 1);
    EXPECT_EQ(w->editVendorNo->text(), "A-01");
    // The discount is 2 percent of 1234.56 = 24.6912, kept as 24.69; Owing starts equal to the
    // amount since nothing is paid yet.
    h.setValue("InvoiceAmount", money(1234.56));
    EXPECT_EQ(h.asMoney("DiscountAmount"), money(24.69));
    EXPECT_EQ(h.asMoney("Owing"), money(1234.56));
    // A zero amount leaves the discount null rather than 0.00.
    h.setValue("InvoiceAmount", money(0));
    EXPECT_TRUE(h.isNull("DiscountAmount"));
    // A suspended vendor, or one that does not exist, is refused.
    EXPECT_THROW(h.setValue("VendorID", 10001), ui::InputError);
    EXPECT_THROW(h.setValue("VendorID", 99), ui::InputError);
    // Both refusals throw from setValue and leave the previous vendor in place.
    EXPECT_EQ(h.asInt("VendorID"), 10000);
    // Without discount days the discount date stays empty.
    payables::InvoiceVendor v;
    EXPECT_FALSE(payables::invoiceDiscountDate(QDate(2024, 3, 1), v));
}

TEST_F(APInvoiceFormTest, ATypedCharacterInTheVendorNumberOpensThePickerWithIt)
{
    auto w = newInvoice();
    w->show();
    // inModal runs the first lambda on the dialog that the second lambda causes to open; typing A
    // into the empty vendor number opens the search with A already in its find field, and its OK
    // returns vendor 10000.
    ledger_test::inModal(
        [](QDialog& d) {
            auto& s = static_cast<payables::TfrmVendorSearch&>(d);
            EXPECT_EQ(s.editFindVendorNo->text(), "A");
            s.btnOKClick();
        },
        [&] {
            QTest::keyClick(w->editVendorNo, Qt::Key_A);
            return 0;
        });
    EXPECT_EQ(w->header().asInt("VendorID"), 10000);
    EXPECT_EQ(w->editVendorNo->text(), "A-01");
    // A new editor's invoice date here is 15 March 2024, so the 30 delay days put the due date on
    // 14 April.
    EXPECT_EQ(w->header().asDate("DueDate"), QDate(2024, 3, 15).addDays(30));
    // Enter with a vendor goes on to the invoice number; Delete empties the vendor and its terms.
    w->activateWindow();
    // Focus checks need the window active, hence the wait before the key clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->editVendorNo->setFocus();
    QTest::keyClick(w->editVendorNo, Qt::Key_Return);
    EXPECT_TRUE(w->editInvoiceNo->hasFocus());
    w->editVendorNo->setFocus();
    QTest::keyClick(w->editVendorNo, Qt::Key_Delete);
    EXPECT_TRUE(w->header().isNull("VendorID"));
    EXPECT_TRUE(w->header().isNull("DueDate"));
    EXPECT_EQ(w->editVendorNo->text(), "");
    w->close();
}

TEST_F(APInvoiceFormTest, ComputedFieldsTellHowTheyAreComputedWhenTypedInto)
{
    // These company switches hide the purchase order number and show the description; the reload
    // makes the new editor read them.
    db().exec("UPDATE Company SET APInvPONumbers = 0, APInvDescriptions = 1");
    core::Session::current().company().load(db());
    auto w = newInvoice();
    EXPECT_FALSE(w->editPurchaseOrderNo->isVisibleTo(w.get()));
    EXPECT_TRUE(w->editDescription->isVisibleTo(w.get()));
    w->header().setValue("VendorID", 10003);  // no discount days, no percent
    const struct {
        QLineEdit* edit;
        const char* message;
    } cases[] = {
        {w->editDiscountDate,
         "Tanggal diskon tidak dapat diubah...\r\rTanggal diskon dikalkulasi berdasarkan tanggal "
         "invoice dan term supplier (hari diskon)."},
        {w->editDiscountAmount,
         "Nilai diskon tidak dapat diubah...\r\rNilai diskon dikalkulasi berdasarkan nilai total "
         "invoice dan nilai diskon persen."},
        {w->editPaidAmount,
         "Amount Paid is read-only...\r\rThe amount paid is calculated based on any payments already "
         "entered for this invoice."},
        {w->editOwing,
         "Amount Owing is read-only...\r\rThe amount owing is calculated as the original invoice amount "
         "minus any payments and discount taken."},
        {w->editDiscPC,
         "Discount Percentage is read-only...\r\rThis is because no discount is specified on the vendor."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        // Messages are cleared first so lastText is the one this keystroke produced.
        prompter.messages.clear();
        const QString before = c.edit->text();
        // Each computed field answers a typed 5 with its explanation and keeps its text unchanged.
        QTest::keyClick(c.edit, Qt::Key_5);
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(c.edit->text(), before);
    }
    // Vendor 10003 has no discount percent, so DiscPC stays null.
    EXPECT_TRUE(w->header().isNull("DiscPC"));
    try {
        w->header().setValue("VendorID", 10001);
        ADD_FAILURE() << "a suspended vendor was taken";
    } catch (const ui::InputError& e) {
        // The refusal names the suspended vendor by its number and name.
        EXPECT_EQ(e.text(), "Vendor 'B-02: bumi Raya' has been suspended");
    }
}

TEST_F(APInvoiceFormTest, TheSaveRefusesWhatThePostingCouldNotTakeAndKeepsTheInput)
{
    auto w = newInvoice();
    db::Query& h = w->header();
    h.setValue("InvoiceAmount", money(1100));
    // Refusals come in a fixed order: first the missing vendor, then the absence of GL lines, then
    // the mismatch between amount and line total.
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Supplier' harus diisi!");
    h.setValue("VendorID", 10000);
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "GL Amounts have not been entered");
    addLine(*w, 600);
    addLine(*w, 400);
    EXPECT_FALSE(w->save());
    // 600 + 400 = 1,000 against 1,100 leaves 100, worded as an increase because the lines fall
    // short.
    EXPECT_EQ(prompter.lastText(),
              "Invoice Amount does not match the total of the GL Amounts: 1,000.00\r"
              "If the invoice amount 1,100.00 is correct, increase the GL amount(s) by 100.00");
    // The refused save stored nothing, yet both lines stay in the editor.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInv").toInt(), 0);
    EXPECT_EQ(w->lines()->recordCount(), 2);
    h.setValue("InvoiceAmount", money(1000));
    // Once amount and lines agree the invoice is stored unposted with Owing equal to its amount,
    // and the lines get Seq 1 and 2 in entry order.
    EXPECT_TRUE(w->save());
    EXPECT_EQ(rows("SELECT InvoiceAmount / 10000.0, Owing / 10000.0, Posted, IsBalance FROM APInv"),
              QStringList{"1000|1000|0|0"});
    EXPECT_EQ(rows("SELECT Seq, GLAmount / 10000.0 FROM APInvDet ORDER BY Seq"), (QStringList{"1|600", "2|400"}));
    // With 900 against lines of 1,000 the same message asks for a decrease of 100.
    EXPECT_EQ(payables::invoiceLinesMismatch(money(900), money(1000)),
              "Invoice Amount does not match the total of the GL Amounts: 1,000.00\r"
              "If the invoice amount 900.00 is correct, decrease the GL amount(s) by 100.00");
}

TEST_F(APInvoiceFormTest, CancelLeavesTheStoredInvoiceAndAnotherUsersChangeKeepsTheWindow)
{
    storedInvoice(7, "F-7", 100, 100);
    {
        TfrmAPInvoice w(db());
        ASSERT_TRUE(w.openRecord(7));
        w.lines()->first();
        // The stored line is removed and a 50 line added, all in memory; cancel drops these edits,
        // so APInvDet keeps its single 100 line.
        w.lines()->remove();
        addLine(w, 50);
        w.header().setValue("InvoiceAmount", money(50));
        w.btnCancelClick();
    }
    EXPECT_EQ(rows("SELECT Seq, GLAmount / 10000.0 FROM APInvDet WHERE APInvoiceID = 7"), QStringList{"1|100"});

    TfrmAPInvoice w(db());
    ASSERT_TRUE(w.openRecord(7));
    w.header().edit();
    w.header().setValue("Description", "diubah");
    // A second connection to the same file bumps UpdateNo, as another user's save would.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE APInv SET UpdateNo = UpdateNo + 1 WHERE APInvoiceID = 7");
    // The bumped UpdateNo makes the save refuse, and the window keeps the edited description
    // instead of reloading.
    EXPECT_FALSE(w.save());
    EXPECT_EQ(prompter.lastText(),
              "Tidak dapat menambah atau mengubah invoice...\r"
              "Data telah diubah atau dihapus sejak terakhir ditampilkan.");
    EXPECT_EQ(w.header().asString("Description"), "diubah");
}

TEST_F(APInvoiceFormTest, AStoredInvoiceKeepsASuspendedVendorButNotADeletedOne)
{
    storedInvoice(7, "F-7", 100, 100, false, 10001);  // suspended since
    storedInvoice(8, "F-8", 100, 100, false, 10002);  // deleted since
    // Vendor 10001 is suspended and 10002 no longer exists: the invoice of the suspended one still
    // saves, the other is refused.
    for (const auto& [id, saved] : {std::pair{7, true}, std::pair{8, false}}) {
        SCOPED_TRACE(id);
        TfrmAPInvoice w(db());
        ASSERT_TRUE(w.openRecord(id));
        w.header().edit();
        w.header().setValue("Description", "diubah");
        EXPECT_EQ(w.save(), saved);
        if (!saved) {
            EXPECT_EQ(prompter.lastText(), "Vendor not found");
        }
    }
}

TEST_F(APInvoiceFormTest, APostedInvoiceCannotBeChanged)
{
    storedInvoice(7, "F-7", 100, 100, true);
    TfrmAPInvoice w(db());
    ASSERT_TRUE(w.openRecord(7));
    EXPECT_TRUE(w.lblPosted->isVisibleTo(&w));
    // Putting a posted invoice into edit mode throws.
    EXPECT_ANY_THROW(w.header().edit());
}

class ReceiptInvoiceTest : public APInvoiceFormTest {
protected:
    void SetUp() override
    {
        APInvoiceFormTest::SetUp();
        // Item P-1 has no inventory account and receipt 6 includes it; receipt 5 is posted with
        // vendor fees of 25 and other fees of 99 over two item lines.
        db().exec(
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, SalesGLAccountID, InventoryGLAccountID) VALUES"
            " (1, 'B-1', 'Baut', 4, 1), (2, 'M-1', 'Mur', 4, 2), (3, 'P-1', 'Paku', 4, NULL);"
            "INSERT INTO VendItem (VItemID, VendorID, ItemID) VALUES (11, 10000, 1), (12, 10000, 2), (13, 10000, 3);"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, VendorID, Posted, VendorFeesByCost, OtherFeesByCost)"
            " VALUES (5, 'R-5', 10000, 1, 250000, 990000), (6, 'R-6', 10000, 1, 0, 0);"
            "INSERT INTO IRecDet (ReceiptID, Seq, QtyReceived, VItemID, UnitCost) VALUES"
            " (5, 1, 2, 11, 1500000), (5, 2, 1, 12, 1000000), (6, 1, 1, 11, 10000), (6, 2, 3, 13, 10000)");
    }
};

TEST_F(ReceiptInvoiceTest, AReceiptBuildsTheLinesInCentsWithItsVendorFees)
{
    auto w = newInvoice();
    ASSERT_TRUE(w->AddInvoiceRecipt(5));
    db::Query& h = w->header();
    EXPECT_EQ(h.asInt("VendorID"), 10000);
    EXPECT_EQ(h.asString("InvoiceNo"), "R-5");
    EXPECT_EQ(h.asString("PurchaseOrderNo"), "R-5");
    EXPECT_EQ(h.asInt("ReceiptID"), 5);
    EXPECT_EQ(h.asMoney("InvoiceAmount"), money(425));
    EXPECT_EQ(column(*w->lines(), "Seq"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(*w->lines(), "GLAccountID"), (QStringList{"1", "2", "2"}));
    EXPECT_EQ(w->TotalGLAmount(), money(425));
    // A receipt-built invoice shows the purchase order number, which takes the receipt number.
    EXPECT_TRUE(w->editPurchaseOrderNo->isVisibleTo(w.get()));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInv").toInt(), 0);  // all in memory
    EXPECT_TRUE(w->save());
    EXPECT_EQ(rows("SELECT Seq, GLAccountID, GLAmount / 10000.0 FROM APInvDet ORDER BY Seq"),
              (QStringList{"1|1|300", "2|2|100", "3|2|25"}));

    // A second editor built from the same receipt before the first was saved is refused.
    auto second = newInvoice();
    // Building from the same receipt again still succeeds; the duplicate is caught only by the
    // save, after the first invoice is stored.
    ASSERT_TRUE(second->AddInvoiceRecipt(5));
    second->header().setValue("InvoiceNo", "R-5b");
    EXPECT_FALSE(second->save());
    EXPECT_EQ(prompter.lastText(), "Sudah ada invoice untuk No Penerimaan 'R-5'.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APInv").toInt(), 1);
}

TEST_F(ReceiptInvoiceTest, OnlyAPostedReceiptWithoutAnInvoiceOpensAnEditor)
{
    db().exec("INSERT INTO IReceipt (ReceiptID, ReceiptNo, VendorID, Posted) VALUES (7, 'R-7', 10000, 0)");
    // Receipt 7 is unposted, so no editor is returned and the prompt asks for the posting first.
    EXPECT_EQ(payables::openInvoiceForReceipt(db(), 7), nullptr);
    EXPECT_EQ(prompter.lastText(), "Silahkan posting terlebih dahulu No Penerimaan 'R-7' ini, baru buat invoicenya");
    // A line without an account: the message, and no editor stays.
    EXPECT_EQ(payables::openInvoiceForReceipt(db(), 6), nullptr);
    // The message names item P-1, whose missing inventory account stops the build.
    EXPECT_TRUE(prompter.lastText().contains("P-1")) << prompter.lastText().toStdString();
    EXPECT_EQ(ui::WindowRegistry::instance().findInstance("frmAPInvoice"), nullptr);

    // For a valid receipt a shown editor comes back, which the test deletes itself; once its
    // invoice is stored a second call is refused.
    TfrmAPInvoice* w = payables::openInvoiceForReceipt(db(), 5);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->header().asMoney("InvoiceAmount"), money(425));
    ASSERT_TRUE(w->save());
    delete w;
    EXPECT_EQ(payables::openInvoiceForReceipt(db(), 5), nullptr);
    EXPECT_EQ(prompter.lastText(), "Sudah ada invoice untuk No Penerimaan 'R-5'.");
}

TEST_F(ReceiptInvoiceTest, AReceiptLineWithoutAnAccountStopsTheBuildWithNothingChanged)
{
    auto w = newInvoice();
    // The throw for P-1 leaves the header and lines as they were: the build is all or nothing.
    EXPECT_THROW(w->AddInvoiceRecipt(6), ui::InputError);
    EXPECT_TRUE(w->header().isNull("VendorID"));
    EXPECT_EQ(w->lines()->recordCount(), 0);
    // An unknown receipt id returns false rather than throwing.
    EXPECT_FALSE(w->AddInvoiceRecipt(99));
}

// ---------------------------------------------------------------------------------------
// The list

TEST_F(APInvoiceFormTest, TheListShowsOutstandingLiveInvoicesFindsThemAndExportsThem)
{
    storedInvoice(1, "F-1", 100, 100);
    storedInvoice(2, "F-2", 50, 0, true);
    storedInvoice(3, "F-3", 70, 70);
    // F-2 is paid off and posted, F-3 is marked deleted, and F-1 gets a description with double
    // quotes and a 10 March date.
    db().exec(
        "UPDATE APInv SET DeletedAt = '2024-03-05 08:00:00' WHERE APInvoiceID = 3;"
        "UPDATE APInv SET Description = 'Kata \"kutip\"', InvoiceDate = '2024-03-10' WHERE APInvoiceID = 1");
    TfrmAPInvoices list(db());
    // The outstanding view starts on, so only F-1 shows: F-2 owes nothing and F-3 is deleted.
    EXPECT_EQ(column(list.query(), "InvoiceNo"), QStringList{"F-1"});
    list.setOutstandingChecked(false);
    // With outstanding off the paid F-2 joins, but the deleted F-3 stays hidden.
    list.mnuOutstandingClick();
    EXPECT_EQ(column(list.query(), "InvoiceNo"), (QStringList{"F-1", "F-2"}));
    // Ages of 5 and 14 days for dates of 10 and 1 March both count to 15 March.
    EXPECT_EQ(column(list.query(), "Age"), (QStringList{"5", "14"}));
    // With these conditions for vendor 10000 only F-1 stays listed; an empty condition list clears
    // the filter.
    list.applyFilter(payables::invoiceFilterConditions(10000, 0, 0));
    EXPECT_EQ(column(list.query(), "InvoiceNo"), QStringList{"F-1"});
    list.applyFilter({});

    // Payments: none yet.
    list.query().locate(QStringLiteral("InvoiceNo"), QStringLiteral("F-2"));
    // With no APInvChq rows for F-2 the handler only prompts and opens no payments window.
    list.mnuPaymentsClick();
    EXPECT_EQ(prompter.lastText(), "Belum ada pembayaran untuk invoice 'F-2'.");
    EXPECT_TRUE(list.paymentWindows().empty());

    const std::vector<ui::ExportColumn> columns = {{QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice")},
                                                   {QStringLiteral("Description"), QStringLiteral("Deskripsi")},
                                                   {QStringLiteral("InvoiceAmount"), QStringLiteral("Total")},
                                                   {QStringLiteral("Posted"), QStringLiteral("Posting")}};
    // Text fields are quoted with inner quotes doubled, the amount and the Ya/Tidak flag are not,
    // and F-2's null description leaves an empty field.
    EXPECT_EQ(ui::delimitedLines(list.query(), columns, QLatin1Char(',')),
              (QStringList{"No. Invoice,Deskripsi,Total,Posting", "\"F-1\",\"Kata \"\"kutip\"\"\",100,Tidak",
                           "\"F-2\",,50,Ya"}));
}

class APInvoicesListTest : public APInvoiceFormTest {
protected:
    void SetUp() override
    {
        APInvoiceFormTest::SetUp();
        // Two invoices share number F-1 under different vendors; F-3 is posted with 70 invoiced,
        // 20 owing, and a 50 payment by cheque C-1 recorded against it.
        storedInvoice(1, "F-1", 100, 100);
        storedInvoice(2, "F-1", 40, 40, false, 10003);
        storedInvoice(3, "F-3", 70, 20, true);
        db().exec(
            "UPDATE APInv SET InvoiceDate = '2024-03-09' WHERE APInvoiceID = 2;"
            "UPDATE APInv SET InvoiceDate = '2024-03-12', Description = 'Kata \"kutip\", koma' WHERE APInvoiceID = 3;"
            "INSERT INTO APCheq (ChequeID, ChequeNo, ChequeDate, ChequeAmount) VALUES (1, 'C-1', '2024-03-14', 500000);"
            "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount) VALUES (3, 1, 1, 500000)");
    }
    // Finds through the dialog as the user would; the message shown, empty on success.
    QString find(TfrmAPInvoices& list, const QString& vendorNo, const QString& invoiceNo)
    {
        // Fills the dialog's vendor and invoice fields by object name and returns the prompt the
        // find produced.
        return testing_support::findThroughDialog(list, prompter, "frmAPInvoicesFind", "editVendorNo", "editInvoiceNo",
                                                  vendorNo, invoiceNo);
    }
};

TEST_F(APInvoicesListTest, FindLooksForTheInvoiceOfTheVendorWithinTheListedRows)
{
    TfrmAPInvoices list(db());
    // The list shows 3, 2, 1, and find works through rows in this order.
    EXPECT_EQ(column(list.query(), "APInvoiceID"), (QStringList{"3", "2", "1"}));
    const struct {
        const char* vendorNo;
        const char* invoiceNo;
        int found;  // 0: refused
        const char* message;
    } cases[] = {
        {"", "F-1", 2, ""},  // the first of that number in the list's order
        {"A-01", "F-1", 1, ""},
        {"A-01", "F-9", 0, "Invoice 'F-9' tidak ditemukan untuk 'Abadi Jaya'"},
        {"", "F-9", 0, "Invoice 'F-9' tidak ditemukan"},
        {"a-04", "", 2, ""},
        {"1001", "", 0, "Tidak ada invoices untuk 'Delta'"},
        {"ZZ", "", 0, "No. Supplier 'ZZ' tidak ditemukan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vendorNo) + "/" + c.invoiceNo);
        // Each case starts from the first row so an earlier find's position cannot affect the
        // next.
        list.query().first();
        EXPECT_EQ(find(list, QString::fromLatin1(c.vendorNo), QString::fromLatin1(c.invoiceNo)),
                  QString::fromLatin1(c.message));
        if (c.found) {
            // The lower-case a-04 still finds invoice 2 of vendor 10003; a known vendor without
            // invoices and an unknown number get different refusals.
            EXPECT_EQ(list.query().asInt("APInvoiceID"), c.found);
        }
    }
}

TEST_F(APInvoicesListTest, PaymentsOfAnInvoiceShowInASmallWindowThatClosesWithTheList)
{
    TfrmAPInvoices list(db());
    list.show();
    ASSERT_TRUE(list.query().locate(QStringLiteral("APInvoiceID"), 3));
    // Invoice 3 has one payment, so one window opens titled with its number; column 0 shows cheque
    // C-1 and column 2 its 50.00.
    list.mnuPaymentsClick();
    ASSERT_EQ(list.paymentWindows().size(), 1u);
    TfrmAPInvoiceCheques* w = list.paymentWindows().front();
    EXPECT_EQ(w->windowTitle(), "Cek untuk invoice F-3");
    EXPECT_EQ(w->DBGrid1->model()->index(0, 0).data().toString(), "C-1");
    EXPECT_EQ(w->DBGrid1->model()->index(0, 2).data().toString(), "50.00");
    EXPECT_TRUE(w->isVisible());
    // Closing the list closes its payments windows first, then offers the invoice posting.
    bool paymentsClosed = false;
    testing_support::ModalScript script;
    // The script runs when closing the list brings up the posting dialog; reading paymentWindows
    // inside it proves the payments window closed first, and two counts the unposted invoices 1
    // and 2.
    script.then<TfrmAPInvoicesPost>("frmAPInvoicesPost", [&](TfrmAPInvoicesPost& d) {
        paymentsClosed = list.paymentWindows().empty();
        EXPECT_EQ(d.lblRecordCount->text(), "2 faktur yang akan diposting");
        d.reject();
    });
    list.close();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(paymentsClosed);
}

TEST_F(APInvoicesListTest, ExportWritesTheListedRowsTabbedForXlsAndCommaSeparatedOtherwise)
{
    TfrmAPInvoices list(db());
    for (const char* name : {"Hutang.xls", "Hutang.txt"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromStdString(dir.file(name));
        // The prompter answers the save dialog with this file; the suggested name is Hutang either
        // way, and the chosen extension alone sets the separator.
        prompter.fileAnswers = {file};
        list.mnuExportClick();
        EXPECT_EQ(prompter.fileRequests.back().fileName, "Hutang");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString sep = QString::fromLatin1(name).endsWith(".xls") ? "\t" : ",";
        const QStringList lines = QString::fromUtf8(bytes).split("\r\n", Qt::SkipEmptyParts);
        // A heading plus the three listed rows, split on CRLF.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], QStringList({"Tahun Pembukuan", "Periode", "Tanggal", "Umur", "Termin", "No. Supplier",
                                         "Nama", "No. Invoice", "Deskripsi", "Total", "Hutang", "Posting"})
                                .join(sep));
        // F-3 comes first, dated 12 March, age 3 to 15 March, due 31 March; its description holds
        // quotes and a comma, so it is quoted with quotes doubled, while 70 and 20 stay bare.
        EXPECT_EQ(lines[1], QStringList({"2024", "3", "12/03/2024", "3", "31/03/2024", "\"A-01\"", "\"Abadi Jaya\"",
                                         "\"F-3\"", "\"Kata \"\"kutip\"\", koma\"", "70", "20", "Ya"})
                                .join(sep));
        // The last row, F-1 of vendor 10000, has no description and so leaves two separators side
        // by side.
        EXPECT_TRUE(lines[3].contains(sep + sep)) << "an empty description writes nothing";
    }
}

TEST_F(APInvoicesListTest, ADeletedInvoiceStaysHiddenAndTheVendorListOpensItsInvoices)
{
    // The list comes from the window registry so the vendor list's view can find and filter this
    // same instance.
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmAPInvoices>("frmAPInvoices");
    ASSERT_NE(list, nullptr);
    // A posted invoice keeps its voucher and the vendor's balance: its delete is refused.
    ASSERT_TRUE(list->query().locate(QStringLiteral("APInvoiceID"), 3));
    prompter.answers = {services::mrOk, services::mrOk};
    list->mnuDeleteClick();
    // F-3 is posted, so its delete is refused and DeletedAt stays null.
    EXPECT_EQ(prompter.lastText(), "Tidak dapat menghapus faktur 'F-3'...\rData telah diposting");
    EXPECT_TRUE(scalar("SELECT DeletedAt FROM APInv WHERE APInvoiceID = 3").isNull());
    // An unposted one is deleted once the question is answered.
    ASSERT_TRUE(list->query().locate(QStringLiteral("APInvoiceID"), 1));
    prompter.answers = {services::mrCancel, services::mrOk};
    // The first click's question is answered Cancel and deletes nothing; the second click is
    // answered Ok and sets DeletedAt.
    list->mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus invoice 'F-1'?");
    EXPECT_TRUE(scalar("SELECT DeletedAt FROM APInv WHERE APInvoiceID = 1").isNull());
    list->mnuDeleteClick();
    EXPECT_FALSE(scalar("SELECT DeletedAt FROM APInv WHERE APInvoiceID = 1").isNull());
    EXPECT_EQ(column(list->query(), "APInvoiceID"), (QStringList{"3", "2"}));
    list->setOutstandingChecked(false);
    list->mnuOutstandingClick();
    // Deletion only sets DeletedAt, and the list hides such rows whether the outstanding view is
    // on or off.
    EXPECT_EQ(column(list->query(), "APInvoiceID"), (QStringList{"3", "2"}));
    // The vendor list's "&Invoices": the list filtered on the vendor, deleted rows still hidden.
    ASSERT_TRUE(payables::vendorViews().invoices);
    // Opening invoices for vendor 10000 leaves only F-3: F-1 is deleted and invoice 2 belongs to
    // vendor 10003.
    payables::vendorViews().invoices(10000);
    EXPECT_EQ(column(list->query(), "APInvoiceID"), QStringList{"3"});
    EXPECT_TRUE(list->windowTitle().endsWith("(Filter)")) << list->windowTitle().toStdString();
    list->hide();
}

TEST_F(APInvoicesListTest, PostingFromTheListOffersTheJournalPostingThenRefreshes)
{
    TfrmAPInvoices list(db());
    testing_support::ModalScript script;
    // The script confirms the invoice posting, then rejects the journal posting offered after it.
    script.then<TfrmAPInvoicesPost>("frmAPInvoicesPost", [](TfrmAPInvoicesPost& d) { d.btnOK->click(); })
        .then<QDialog>("frmJVsPost", [](QDialog& d) { d.reject(); });
    list.findChild<QAction*>("mnuPost")->trigger();
    EXPECT_TRUE(script.done());
    // Journal vouchers exist for the two unposted invoices 1 and 2; invoice 3 was already posted.
    EXPECT_EQ(rows("SELECT APInvoiceID FROM JV ORDER BY APInvoiceID"), (QStringList{"1", "2"}));
    // The list re-reads after posting, so every row now shows posted.
    EXPECT_EQ(column(list.query(), "Posted"), (QStringList{"true", "true", "true"}));  // re-read
}

TEST_F(APInvoicesListTest, TheReportPrintsTheListedRowsWithTheirTotals)
{
    TfrmAPInvoices list(db());
    // The report takes the list's statement, parameters and outstanding switch, so it prints the
    // same rows in the same order.
    TrptAPInvoices report(db(), list.listStatement(), list.listParameters(), list.outstandingChecked(), false);
    const report::Document doc = report.render();
    const report::Page& page = doc.pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"AP Invoices (Outstanding)"});
    EXPECT_EQ(page.texts("InvoiceNo"), (QStringList{"F-3", "F-1", "F-1"}));
    // 70 + 40 + 100 = 210 invoiced and 20 + 40 + 100 = 160 owing.
    EXPECT_EQ(page.texts("totInvoiceAmount"), QStringList{"210.00"});
    EXPECT_EQ(page.texts("totOwing"), QStringList{"160.00"});
    EXPECT_EQ(page.texts("Posted"), (QStringList{"Ya", "Tidak", "Tidak"}));
}

TEST_F(APInvoicesListTest, TheLedgerHistoryOpensTheInvoiceOfAnAPInvoiceLine)
{
    // Registering the invoice windows installs the history source for AP/Inv that the lookup then
    // finds.
    payables::registerInvoiceWindows();
    const ledger::HistorySource* rule = ledger::historySourceFor("AP", "Inv");
    ASSERT_NE(rule, nullptr);
    // The source reads only APInvoiceID from the row it is given; 3 opens posted invoice F-3.
    db::Query line(db(), {QStringLiteral("SELECT 3 AS APInvoiceID")});
    line.open();
    rule->open(line.current());
    TfrmAPInvoice* opened = nullptr;
    // The opened editor is found among the visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmAPInvoice*>(w); e && e->isVisible()) opened = e;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->header().asString("InvoiceNo"), "F-3");
    EXPECT_TRUE(opened->isPosted());
    opened->close();
}

TEST_F(APInvoiceFormTest, ATakenNumberOrAYearOf100KeepsTheWindowAndItsInput)
{
    storedInvoice(7, "F-7", 100, 100);
    auto w = newInvoice();
    db::Query& h = w->header();
    h.setValue("VendorID", 10000);
    h.setValue("InvoiceNo", "F-7");
    h.setValue("InvoiceAmount", money(100));
    addLine(*w, 100);
    // F-7 already exists for vendor 10000, so the save refuses the number while keeping the single
    // line.
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "No. Invoice untuk supplier ini sudah ada");
    EXPECT_EQ(w->lines()->recordCount(), 1);
    // A three-digit year is refused with the two-digit hint, and GLYear keeps 2024.
    type(w->editGLYear, "100");
    EXPECT_EQ(prompter.lastText(), "Period invalid...\rEnter year as 2 digits");
    EXPECT_EQ(h.asInt("GLYear"), 2024);
}

// Typed values out of their bounds are refused naming what was typed, and the stored value stays.
TEST_F(APInvoiceFormTest, TheDiscountPercentAndThePeriodRefuseValuesOutOfTheirBounds)
{
    auto w = newInvoice();
    db::Query& h = w->header();
    h.setValue("VendorID", 10000);
    // The vendor gives DiscPC 2, the value the refused percent cases keep.
    h.setValue("InvoiceAmount", money(100));
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* field;
        QVariant kept;
        QString refusal;
    };
    // Bounds are inclusive: 100 is taken, while -1, 13 and very long numbers all get the same
    // range message naming the typed text.
    for (const Case& c : {
             Case{w->editDiscPC, "100000000000000", "DiscPC", 2.0,
                  "Nilai 100000000000000 tidak sah untuk data 'Discount Percentage'. Nilai yang diizinkan 0 sampai 100."},
             Case{w->editDiscPC, "-1", "DiscPC", 2.0,
                  "Nilai -1 tidak sah untuk data 'Discount Percentage'. Nilai yang diizinkan 0 sampai 100."},
             Case{w->editDiscPC, "100", "DiscPC", 100.0, ""},
             Case{w->editGLPeriod, "12345678901234567890", "GLPeriod", 3,
                  "Nilai 12345678901234567890 tidak sah untuk data 'Period'. Nilai yang diizinkan 1 sampai 12."},
             Case{w->editGLPeriod, "13", "GLPeriod", 3,
                  "Nilai 13 tidak sah untuk data 'Period'. Nilai yang diizinkan 1 sampai 12."},
         }) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(prompter.lastText(), c.refusal);
        // Values are compared as doubles so the integer period and the real percent share one
        // check.
        EXPECT_EQ(h.value(QString::fromLatin1(c.field)).toDouble(), c.kept.toDouble());
    }
}

}  // namespace
