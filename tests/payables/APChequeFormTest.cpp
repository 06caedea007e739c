// The payment editor and the payments list on a real company file: numbering after the vendor,
// the bank in the vendor's currency, what a line proposes and refuses, the save's refusals and
// the lines held in memory; the list's reconciled mark, filter, find and printed list.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/ModalScript.h"
#include "core/ModuleLinks.h"
#include "core/SharedRoutines.h"
#include "ledger/GLHistoryForm.h"
#include "payables/APChequeForm.h"
#include "payables/APChequesForm.h"
#include "payables/APChequesPostForm.h"
#include "payables/APChequesReport.h"
#include "payables/PaymentPosting.h"
#include "payables/PaymentRules.h"
#include "payables/VendorsForm.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"

using namespace payables_test;

namespace {

// Sets fiscal year 2024 with default period 3 and reloads the session's company so that new
// payments take that period.
class APChequeFormTest : public PaymentsFixture {
protected:
    void SetUp() override
    {
        PaymentsFixture::SetUp();
        db().exec("UPDATE Company SET FiscalYear = 2024, DefaultPeriodYYYY = 2024, DefaultPeriodPP = 3");
        core::Session::current().company().load(db());
    }

    // A new payment dated 10 March 2024, for vendor 10003 unless another is given; vendor 0 leaves
    // the vendor unset so a test can choose it later.
    std::unique_ptr<TfrmAPCheque> newPayment(int vendor = 10003, const QDate& date = QDate(2024, 3, 10))
    {
        auto w = std::make_unique<TfrmAPCheque>(db());
        w->openNew();
        w->header().setValue("ChequeDate", date);
        if (vendor) w->header().setValue("VendorID", vendor);
        return w;
    }
    // A line paying the invoice: the proposal when `amount` is not given. The refusal's text,
    // empty when the line was taken.
    static QString addLine(TfrmAPCheque& w, int invoice, std::optional<double> amount = std::nullopt)
    {
        // Reuses a line already in edit, such as the empty one that choosing a vendor starts, else
        // appends one. Choosing the invoice fills the proposal, which an explicit amount replaces
        // before the post. On a refusal the line is cancelled so the next call starts from a clean
        // grid.
        db::Query& l = *w.lines();
        try {
            if (!l.isEditing()) l.append();
            w.chooseInvoice(invoice);
            if (amount) l.setValue("PaymentAmount", money(*amount));
            l.post();
        } catch (const ui::InputError& e) {
            l.cancel();
            return e.text();
        }
        return {};
    }
    // Reads the amount that choosing the invoice proposes, then cancels the line so nothing it
    // filled stays.
    static QString proposed(TfrmAPCheque& w, int invoice)
    {
        db::Query& l = *w.lines();
        if (!l.isEditing()) l.append();
        w.chooseInvoice(invoice);
        const QString out = ui::formatMoney(l.asMoney("PaymentAmount"), "0.00");
        l.cancel();
        return out;
    }
};

TEST_F(APChequeFormTest, ANewPaymentIsNumberedAtOnceThenAfterItsVendorWithABankInItsCurrency)
{
    db().exec("UPDATE Vendor SET VendorNo = '1005' WHERE VendorID = 10004");
    auto w = std::make_unique<TfrmAPCheque>(db());
    w->openNew();
    // openNew takes identifier 37 at once, before any vendor is chosen.
    EXPECT_EQ(w->header().asString("ChequeNo"), "000037");
    EXPECT_EQ(w->windowTitle(), "Kwitansi Baru");  // no vendor yet: the number is a placeholder
    EXPECT_EQ(w->header().asInt("GLPeriod"), 3);
    w->header().setValue("BankID", 2);  // Citi, in USD
    // Choosing vendor 10004, number 1005, renumbers the payment to 1005 followed by 37 and moves
    // the bank from 2 to 1, the bank in the vendor's currency.
    w->header().setValue("VendorID", 10004);
    EXPECT_EQ(w->header().asString("ChequeNo"), "100537");
    EXPECT_EQ(w->header().asInt("BankID"), 1);
    EXPECT_EQ(w->editVendorNo->text(), "1005");
    // A vendor number of eight characters leaves no room for the identifier.
    EXPECT_EQ(core::proposedChequeNo("ABCDEFGH", 37), "ABCDEFGH");
    w.reset();  // abandoned: the identifier stays used
    // The abandoned payment wrote no row, but the counter moved past 37.
    EXPECT_EQ(scalar("SELECT NextChequeID FROM APChqCtl").toInt(), 38);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APCheq").toInt(), 0);
}

// What a line proposes and accepts, by the payment's date and the invoice.
TEST_F(APChequeFormTest, ALineProposesWhatIsOwedLessTheDiscountAndAcceptsFromNothingUpToWhatIsOwed)
{
    // The cases show that invoice 1 owes 100 with 2 off through 10 March, invoice 2 has 50 paid
    // and 48 proposed, invoice 3 owes nothing, invoice 4 is a credit of -40 and invoice 5 is
    // unposted.
    invoice({1, 10003, 100, 2, "2024-03-10"});
    invoice({2, 10003, 100, 2, "2024-03-10", 50, true});
    invoice({3, 10003, 100, 0, nullptr, 100});
    invoice({4, 10003, -40});
    invoice({5, 10003, 100, 0, nullptr, 0, false, false});
    const QString over =
        "Pembayaran melebihi jumlah hutang yang belum dibayar.\rLakukan perubahan atau tekan Esc untuk membatalkan";
    const QString credit =
        "Pembayaran melebihi tanggal jatuh tempo.\rLakukan perubahan atau tekan Esc untuk membatalkan";
    const QString negative =
        "Pembayaran faktur tidak boleh kurang dari nol.\rLakukan perubahan atau tekan Esc untuk membatalkan";
    const QString positiveOnCredit =
        "Pembayaran faktur kredit tidak boleh lebih dari nol.\rLakukan perubahan atau tekan Esc untuk membatalkan";
    struct Case {
        QDate date;
        int invoice;
        QString proposal;
        double tried;
        QString refusal;
    };
    for (const Case& c :
         {// Paying in full before the discount date is the payer's choice; more than is owed is not.
          // On 10 March invoice 1 proposes 98 but takes 100; on 11 March the discount is gone and
          // 100 is proposed. On the -40 credit, -30 is taken, -41 is refused with the credit text
          // and +5 is refused as positive.
          Case{QDate(2024, 3, 10), 1, "98.00", 100, ""}, Case{QDate(2024, 3, 10), 1, "98.00", 100.01, over},
          Case{QDate(2024, 3, 10), 1, "98.00", 98, ""}, Case{QDate(2024, 3, 10), 1, "98.00", -10, negative},
          Case{QDate(2024, 3, 10), 4, "-40.00", 5, positiveOnCredit},
          Case{QDate(2024, 3, 11), 1, "100.00", 100, ""}, Case{QDate(2024, 3, 10), 2, "48.00", 48, ""},
          Case{QDate(2024, 3, 10), 3, "0.00", 0.01, over}, Case{QDate(2024, 3, 10), 4, "-40.00", -41, credit},
          Case{QDate(2024, 3, 10), 4, "-40.00", -30, ""}}) {
        SCOPED_TRACE(QString("%1 on %2 paying %3").arg(c.invoice).arg(c.date.toString()).arg(c.tried).toStdString());
        // Each case starts a fresh payment, so no earlier line lowers what the invoice still owes.
        auto w = newPayment(10003, c.date);
        EXPECT_EQ(proposed(*w, c.invoice), c.proposal);
        EXPECT_EQ(addLine(*w, c.invoice, c.tried), c.refusal);
    }
    auto w = newPayment();
    // An invoice owing nothing is not offered; the unposted one is refused, and so is an
    // invoice already on another line.
    QStringList offered;
    // Invoice 3, owing nothing, is not offered; the unposted invoice 5 is offered and is refused
    // only when chosen.
    for (const auto& [id, number] : w->offeredInvoices()) offered << number;
    EXPECT_EQ(offered, (QStringList{"F-1", "F-2", "F-4", "F-5"}));
    EXPECT_EQ(addLine(*w, 5), "Faktur 'F-5' belum diposting");
    EXPECT_EQ(addLine(*w, 1), "");
    // The second choice of invoice 1 is refused because the first line already names it.
    EXPECT_EQ(addLine(*w, 1), "Faktur 'F-1' sudah dimasukkan");
    // Lines are kept to cents.
    EXPECT_EQ(addLine(*w, 2, 10.005), "");
    EXPECT_EQ(w->lines()->asMoney("PaymentAmount"), money(10.01));
}

TEST_F(APChequeFormTest, EnterInTheLinesGoesStraightToThePaymentThenToTheNextLine)
{
    invoice({1, 10003, 100});
    invoice({2, 10003, 100});
    payment({1, 10003, "2024-03-10", {{1, 10}, {2, 20}}});
    auto* w = new TfrmAPCheque(db());
    ASSERT_TRUE(w->openRecord(1));
    w->show();
    QApplication::setActiveWindow(w);
    auto* grid = w->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // Enter on the invoice cell jumps to column 6, the payment amount; Enter there moves to the
    // first cell of the next line.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 6);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    w->close();
}

TEST_F(APChequeFormTest, AnotherUnpostedPaymentOfTheInvoiceLowersWhatALineMayPay)
{
    invoice({1, 10003, 100});
    payment({1, 10003, "2024-03-10", {{1, 60}}});
    auto w = newPayment();
    // The unposted payment 1 already takes 60 of the 100, so the proposal is 40 and 41 is refused.
    EXPECT_EQ(proposed(*w, 1), "40.00");
    EXPECT_NE(addLine(*w, 1, 41), "");
}

TEST_F(APChequeFormTest, TheSaveWritesHeaderAndLinesWithTheTotalOfTheLines)
{
    invoice({1, 10003, 100});
    invoice({2, 10003, -30});
    auto w = newPayment();
    ASSERT_EQ(addLine(*w, 1, 40), "");
    ASSERT_EQ(addLine(*w, 2), "");
    // The header total follows the lines: 40 plus the -30 credit is 10.00.
    EXPECT_EQ(w->editChequeAmount->text(), "10.00");
    ASSERT_TRUE(w->save()) << messageTexts().join('|').toStdString();
    // Amounts are stored in raw units and divided by 10000 here; the number is the vendor's number
    // followed by 37, and the payment starts unposted, unreconciled and not void.
    EXPECT_EQ(rows("SELECT ChequeID, ChequeNo, VendorID, BankID, ChequeDate, ChequeAmount / 10000.0, Posted,"
                   " Reconciled, Void, PaidBy FROM APCheq"),
              QStringList{"37|a-0437|10003|1|2024-03-10|10|0|0|0|0"});
    // Lines are numbered from 1 in the order they were added.
    EXPECT_EQ(rows("SELECT APInvoiceID, Seq, PaymentAmount / 10000.0 FROM APInvChq ORDER BY Seq"),
              (QStringList{"1|1|40", "2|2|-30"}));
}

// The save's refusals, in order, each with the payment as the user left it.
TEST_F(APChequeFormTest, TheSaveRefusesAnIncompletePayment)
{
    invoice({1, 10003, 100});
    invoice({2, 10003, -30});
    struct Case {
        const char* name;
        std::function<void(TfrmAPCheque&)> change;
        QString message;
    };
    const std::vector<Case> cases = {
        {"no bank", [](TfrmAPCheque& w) { w.header().clearValue("BankID"); }, "Data 'Bank' harus diisi"},
        {"a bank in another currency", [](TfrmAPCheque& w) { w.header().setValue("BankID", 2); },
         "Bank harus sama dengan mata uang supplier"},
        {"no lines", [](TfrmAPCheque&) {}, "Tidak ada data faktur yang dimasukkan"},
        {"the last line deleted",
         [](TfrmAPCheque& w) {
             addLine(w, 1, 10);
             w.lines()->remove();
             // Removing the only line empties the total field rather than showing 0.00.
             EXPECT_EQ(w.editChequeAmount->text(), "");
         },
         "Tidak ada data faktur yang dimasukkan"},
        {"a negative total",
         [](TfrmAPCheque& w) {
             // 29.99 less 30 totals -0.01, which is refused.
             addLine(w, 1, 29.99);
             addLine(w, 2, -30);
         },
         "Jumlah tidak boleh kurang dari sama dengan nol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that value(0) is the first message of this case's save.
        prompter.messages.clear();
        auto w = newPayment();
        c.change(*w);
        EXPECT_FALSE(w->save());
        EXPECT_EQ(messageTexts().value(0), c.message);
        // A refused save writes no header row.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM APCheq").toInt(), 0);
    }
    // Lines that add up to 0 are a payment.
    auto w = newPayment();
    addLine(*w, 1, 30);
    addLine(*w, 2, -30);
    EXPECT_TRUE(w->save());
}

// What the posting would refuse is not saved: every line is checked again at the save, against
// the other payments of its invoice as they then stand.
TEST_F(APChequeFormTest, TheSaveChecksEveryLineAgainAgainstThePaymentAsItThenStands)
{
    invoice({1, 10003, 100, 2, "2024-03-10"});
    invoice({2, 10003, 50});
    const QString over =
        "Pembayaran melebihi jumlah hutang yang belum dibayar.\rLakukan perubahan atau tekan Esc untuk membatalkan";
    // Dated 11 March, after invoice 1's discount date, so that invoice owes the full 100 and a
    // line of 100 is taken.
    auto w = newPayment(10003, QDate(2024, 3, 11));
    ASSERT_EQ(addLine(*w, 2, 50), "");
    ASSERT_EQ(addLine(*w, 1, 100), "");
    auto* grid = w->findChild<QTableView*>("DBGrid1");

    // Another user's payment of the other invoice leaves 30 to pay there.
    prompter.messages.clear();
    // Written directly while the editor holds its lines, so only the check made at the save can
    // see it.
    payment({50, 10003, "2024-03-11", {{2, 20}}});
    EXPECT_FALSE(w->save());
    EXPECT_EQ(messageTexts().value(0), over);
    // The grid moves to row 0, the refused line on invoice 2; ChequeID 50 is left out of the count
    // because it is the other payment.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM APCheq WHERE ChequeID <> 50").toInt(), 0);

    // Put right, it saves, and the posting takes it.
    db::Query& l = *w->lines();
    l.moveTo(0);
    l.edit();
    l.setValue("PaymentAmount", money(30));
    l.post();
    ASSERT_TRUE(w->save()) << messageTexts().join('|').toStdString();
    payables::PaymentPosting posting(db());
    // Posting every unposted payment, this one and payment 50, settles both invoices: invoice 2 by
    // 20 plus 30, and invoice 1 by 100.
    const payables::PaymentPosting::Result result = posting.post(posting.unposted());
    EXPECT_TRUE(result.refused.empty()) << result.message().toStdString();
    EXPECT_EQ(rows("SELECT APInvoiceID || '|' || (Owing / 10000) FROM APInv ORDER BY 1"), (QStringList{"1|0", "2|0"}));
}

TEST_F(APChequeFormTest, TheYearOfThePeriodIsTypedAsTwoDigits)
{
    auto w = newPayment();
    struct Case {
        const char* typed;
        int year;
        QString refusal;
    };
    // The cases run in order on one editor: the refused '100' leaves the year typed before it,
    // 2025, and '99' reads as 1999.
    for (const Case& c : {Case{"25", 2025, ""}, Case{"100", 2025, "Period invalid...\rEnter year as 2 digits"},
                          Case{"99", 1999, ""}}) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        type(w->editGLYear, QString::fromLatin1(c.typed));
        EXPECT_EQ(prompter.lastText(), c.refusal);
        EXPECT_EQ(w->header().asInt("GLYear"), c.year);
    }
}

// Choosing the vendor of a new payment puts its first, empty line in the grid, with the
// vendor's invoices to choose from; the invoice chosen fills that line.
TEST_F(APChequeFormTest, ChoosingTheVendorStartsTheFirstLine)
{
    invoice({1, 10003, 100});
    // With vendor 0 the new payment has no lines.
    auto w = newPayment(0);
    db::Query& l = *w->lines();
    EXPECT_EQ(l.recordCount(), 0);
    w->header().setValue("VendorID", 10003);
    ASSERT_EQ(l.recordCount(), 1);
    // The line is left in insert, so addLine below reuses it and the count stays 1.
    EXPECT_EQ(l.state(), db::DatasetState::Insert);
    EXPECT_EQ(w->findChild<QTableView*>("DBGrid1")->currentIndex().row(), 0);
    QStringList offered;
    for (const auto& [id, number] : w->offeredInvoices()) offered << number;
    EXPECT_EQ(offered, QStringList{"F-1"});
    EXPECT_EQ(addLine(*w, 1, 10), "");
    EXPECT_EQ(l.recordCount(), 1);
    EXPECT_EQ(w->editChequeAmount->text(), "10.00");
}

TEST_F(APChequeFormTest, TheVendorCannotChangeWhileLinesNameItsInvoices)
{
    invoice({1, 10003, 100});
    auto w = newPayment(0);
    // The untouched empty line a new payment may hold does not count.
    w->lines()->append();
    w->header().setValue("VendorID", 10003);
    w->lines()->cancel();
    addLine(*w, 1, 10);
    // A line naming invoice 1 makes the vendor change throw and the vendor is kept; once the line
    // is removed, the change goes through.
    EXPECT_THROW(w->header().setValue("VendorID", 10004), ui::InputError);
    EXPECT_EQ(w->header().asInt("VendorID"), 10003);
    w->lines()->remove();
    w->header().setValue("VendorID", 10004);
    EXPECT_EQ(w->header().asInt("VendorID"), 10004);
}

TEST_F(APChequeFormTest, CancelLeavesTheStoredPaymentAsItWas)
{
    invoice({1, 10003, 100});
    invoice({2, 10003, 100});
    payment({1, 10003, "2024-03-10", {{1, 10}, {2, 20}}});
    {
        auto* w = new TfrmAPCheque(db());
        ASSERT_TRUE(w->openRecord(1));
        db::Query& l = *w->lines();
        l.first();
        l.edit();
        l.setValue("PaymentAmount", money(5));
        l.post();
        l.last();
        l.remove();
        EXPECT_EQ(w->editChequeAmount->text(), "5.00");
        w->btnCancelClick();
        // Delivers pending deferred deletions so that any window destruction the cancel queued
        // happens before the table is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(rows("SELECT APInvoiceID, PaymentAmount / 10000.0 FROM APInvChq ORDER BY Seq"),
              (QStringList{"1|10", "2|20"}));
    // UpdateNo is still 1 because the cancel wrote nothing.
    EXPECT_EQ(rows("SELECT ChequeAmount / 10000.0, UpdateNo FROM APCheq"), QStringList{"30|1"});
}

// What was printed is what posts: a printed cheque's amount, lines, bank, vendor and method
// stay until it is posted; its date may still be corrected.
TEST_F(APChequeFormTest, APrintedChequesPaymentIsLockedUntilPosted)
{
    invoice({1, 10003, 5'000'000});
    // Payment 1 carries cheque number 7001 and payment 2 none; the update sets PaidBy 2 on both,
    // which the checks below read as by cheque.
    payment({1, 10003, "2024-03-10", {{1, 3'000'000}}, 1, false, "7001"});
    payment({2, 10003, "2024-03-10", {{1, 1'000'000}}, 1, false, nullptr});
    db().exec("UPDATE APCheq SET PaidBy = 2");
    auto w = std::make_unique<TfrmAPCheque>(db());
    ASSERT_TRUE(w->openRecord(1));
    EXPECT_TRUE(w->chequePrinted());
    w->header().edit();
    // Each change must throw; afterwards the header still holds its method and bank.
    for (const auto& [field, value] : std::vector<std::pair<const char*, QVariant>>{
             {"PaidBy", int(TfrmAPCheque::ByTransfer)}, {"BankID", 2}, {"VendorID", 10004}}) {
        SCOPED_TRACE(field);
        try {
            w->header().setValue(field, value);
            ADD_FAILURE() << "changed";
        } catch (const ui::InputError& e) {
            // The vendor is held first by the lines that name its invoices.
            if (QLatin1String(field) != QLatin1String("VendorID")) {
                EXPECT_EQ(e.text(), TfrmAPCheque::PrintedLocked);
            }
        }
    }
    EXPECT_EQ(w->header().asInt("PaidBy"), int(TfrmAPCheque::ByCheque));
    EXPECT_EQ(w->header().asInt("BankID"), 1);
    db::Query& l = *w->lines();
    l.first();
    // Every change to the lines is refused, while the date change below is still saved.
    EXPECT_THROW(l.edit(), ui::InputError);
    EXPECT_THROW(l.append(), ui::InputError);
    EXPECT_THROW(l.remove(), ui::InputError);
    w->header().setValue("ChequeDate", QDate(2024, 3, 11));
    ASSERT_TRUE(w->save());
    // The saved row keeps number 7001, method 2 and the 3,000,000 amount; only the date moves to
    // 11 March.
    EXPECT_EQ(rows("SELECT ChequeNo, PaidBy, ChequeAmount / 10000, ChequeDate FROM APCheq WHERE ChequeID = 1"),
              QStringList{"7001|2|3000000|2024-03-11"});

    // Not yet printed, a cheque's payment may still change.
    auto open = std::make_unique<TfrmAPCheque>(db());
    ASSERT_TRUE(open->openRecord(2));
    // Payment 2 has no number, so it is not printed and its line can still change.
    EXPECT_FALSE(open->chequePrinted());
    open->lines()->first();
    open->lines()->edit();
    open->lines()->setValue("PaymentAmount", money(500'000));
    open->lines()->post();
    // Printed meanwhile by the cheque run: the next change is refused by name.
    db().exec("UPDATE APCheq SET ChequeNo = '7002' WHERE ChequeID = 2");
    // Numbering the cheque in the table makes the editor's next line edit throw, so the printed
    // state is read again at each edit.
    EXPECT_THROW(open->lines()->edit(), ui::InputError);
}

TEST_F(APChequeFormTest, APostedPaymentIsReadOnly)
{
    invoice({1, 10003, 100});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    db().exec("UPDATE APCheq SET Posted = 1");
    auto w = std::make_unique<TfrmAPCheque>(db());
    ASSERT_TRUE(w->openRecord(1));
    // A posted payment shows the posted label, refuses a header edit by throwing and says why.
    EXPECT_TRUE(w->lblPosted->isVisibleTo(w.get()));
    EXPECT_ANY_THROW(w->header().edit());
    EXPECT_TRUE(messageTexts().value(0).startsWith("Kwitansi yang telah diposting tidak dapat diubah..."));
}

// ---------------------------------------------------------------------------------------
// The list

class APChequesListTest : public APChequeFormTest {
protected:
    TfrmAPCheques* list()
    {
        // The registry returns the one window named frmAPCheques, created on first use, so every
        // call in a test reaches the same list.
        return ui::WindowRegistry::instance().findOrCreate<TfrmAPCheques>(QStringLiteral("frmAPCheques"));
    }
    // Finds through the dialog as the user would; the message shown, empty on success.
    QString find(TfrmAPCheques& list, const QString& vendorNo, const QString& number)
    {
        prompter.messages.clear();
        testing_support::ModalScript script;
        // The script answers the modal find dialog: the vendor number is typed key by key, the
        // cheque number set and OK pressed; a dialog still open after OK is rejected so the modal
        // call returns.
        script.then<TfrmAPChequesFind>("frmAPChequesFind", [&](TfrmAPChequesFind& f) {
            QTest::keyClicks(f.editVendor, vendorNo);
            f.editCheque->setText(number);
            f.btnOK->click();
            if (f.isVisible()) f.reject();
        });
        list.findChild<QAction*>("mnuFind")->trigger();
        EXPECT_TRUE(script.done());
        // The last prompt, empty when nothing was shown since the clear.
        return prompter.lastText();
    }
    QStringList listed(TfrmAPCheques* l)
    {
        QStringList out;
        for (int row = 0; row < l->query().recordCount(); ++row) out << l->query().record(row).asString("ChequeNo");
        return out;
    }
};

TEST_F(APChequesListTest, TheReconciledMarkSetByTwoUsersAtOnceEndsSetAndLeavesTheOutstandingView)
{
    invoice({1});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    payment({2, 10003, "2024-03-11", {{1, 20}}});
    TfrmAPCheques* l = list();
    l->show();
    EXPECT_EQ(l->windowTitle(), "Pembayaran (Outstanding)");
    // Newest first: payment 2, dated 11 March, above payment 1.
    EXPECT_EQ(listed(l), (QStringList{"C-2", "C-1"}));
    l->query().locate("ChequeID", 1);
    // Another user marks it first, from the same unmarked view.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // Payment 1 is marked reconciled through a second connection after the list read it as
    // unmarked.
    EXPECT_TRUE(payables::setReconciled(*other, 1, true));
    l->mnuReconciledClick();
    // The list's click leaves the mark set and UpdateNo at 2, the other user's update, and the
    // reconciled payment drops out of the outstanding view.
    EXPECT_EQ(rows("SELECT Reconciled, UpdateNo FROM APCheq WHERE ChequeID = 1"), QStringList{"1|2"});
    EXPECT_EQ(listed(l), QStringList{"C-2"});
    // Shown again without Outstanding, and unmarked from there.
    l->findChild<QAction*>("mnuOutstanding")->trigger();
    EXPECT_EQ(listed(l), (QStringList{"C-2", "C-1"}));
    l->query().locate("ChequeID", 1);
    // With Outstanding off, the same click clears the mark.
    l->mnuReconciledClick();
    EXPECT_EQ(rows("SELECT Reconciled FROM APCheq WHERE ChequeID = 1"), QStringList{"0"});
}

TEST_F(APChequesListTest, FilterFindAndThePrintedList)
{
    invoice({1});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    payment({2, 10004, "2024-03-11", {{1, 20}}, 1, false, nullptr});
    payment({3, 10003, "2024-03-12", {{1, 30}}, 1, false, "100537"});
    payment({4, 10003, "2024-03-13", {{1, 40}}});
    db().exec(
        "UPDATE APCheq SET DeletedAt = '2024-03-14 08:00:00' WHERE ChequeID = 4;"
        "UPDATE APCheq SET Posted = 1 WHERE ChequeID = 1");
    TfrmAPCheques* l = list();
    // Payment 4 is deleted and not listed; payment 2 has no cheque number and shows empty.
    EXPECT_EQ(listed(l), (QStringList{"100537", "", "C-1"}));
    struct Case {
        int vendor, printed, posted;
        QStringList expected;
    };
    // The arguments are vendor, 0, printed and posted: vendor 0 means any vendor and -1 means
    // either state for printed and posted. Printed 0 keeps only the unnumbered payment 2.
    for (const Case& c : {Case{0, 0, -1, {""}}, Case{0, 1, -1, {"100537", "C-1"}}, Case{10003, -1, 1, {"C-1"}},
                          Case{10003, -1, 0, {"100537"}}}) {
        l->applyFilter(payables::paymentFilterConditions(c.vendor, 0, c.printed, c.posted));
        EXPECT_EQ(listed(l), c.expected);
    }
    l->applyFilter({});
    // An empty filter restores the Outstanding title.
    EXPECT_EQ(l->windowTitle(), "Pembayaran (Outstanding)");

    // The number alone finds payment 3; with vendor 1001, Delta, the same number is not found and
    // the message names both. Searching by vendor a-04 alone leaves payment 3 current.
    EXPECT_EQ(find(*l, "", "100537"), "");
    EXPECT_EQ(l->query().asInt("ChequeID"), 3);
    EXPECT_EQ(find(*l, "1001", "100537"), "Bukti pembayaran '100537' tidak ditemukan untuk 'Delta'");
    EXPECT_EQ(find(*l, "a-04", ""), "");
    EXPECT_EQ(l->query().asInt("ChequeID"), 3);

    // The report reuses the list's statement, parameters and Outstanding state, so it prints the
    // three listed rows, whose total is 30 + 20 + 10 = 60.00.
    TrptAPCheques report(db(), l->listStatement(), l->listParameters(), l->outstandingChecked(), false);
    const report::Document doc = report.render();
    const report::Page& page = doc.pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"Pembayaran Hutang (Outstanding)"});
    EXPECT_EQ(page.texts("Posted"), (QStringList{"Tidak", "Tidak", "Ya"}));
    EXPECT_EQ(page.texts("Reconciled"), (QStringList{"Tidak", "Tidak", "Tidak"}));
    EXPECT_EQ(page.texts("totChequeAmount"), QStringList{"60.00"});
    // Exported as printed, row by row: posted, then reconciled.
    EXPECT_EQ(testing_support::exportedTexts(doc).filter(QRegularExpression("^(Ya|Tidak|True|False)$")),
              (QStringList{"Tidak", "Tidak", "Tidak", "Tidak", "Ya", "Tidak"}));
}

TEST_F(APChequesListTest, TheFilterDialogShowsTheCurrencyFirstAndFiltersByPrintedAndPosted)
{
    invoice({1});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    payment({2, 10004, "2024-03-11", {{1, 20}}, 1, false, nullptr});
    payment({3, 10003, "2024-03-12", {{1, 30}}, 1, false, "100537"});
    db().exec("UPDATE APCheq SET Posted = 1 WHERE ChequeID = 1");
    TfrmAPCheques* l = list();
    struct Case {
        const char* printed;
        const char* posted;
        QStringList expected;
    };
    for (const Case& c :
         {Case{"radioPrintedNo", "radioPostedAll", {""}}, Case{"radioPrintedYes", "radioPostedNo", {"100537"}},
          Case{"radioPrintedAll", "radioPostedYes", {"C-1"}}}) {
        SCOPED_TRACE(c.printed);
        testing_support::ModalScript script;
        script.then<TfrmAPChequesFilter>("frmAPChequesFilter", [&](TfrmAPChequesFilter& f) {
            // The dialog's form layout must hold the currency box in row 0 and the vendor box in
            // row 1.
            auto* form = qobject_cast<QFormLayout*>(f.cboCurrency->parentWidget()->layout());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->itemAt(0, QFormLayout::FieldRole)->widget(), f.cboCurrency);
            EXPECT_EQ(form->itemAt(1, QFormLayout::FieldRole)->widget(), f.cboVendor);
            // Each case checks one printed and one posted radio button: No printed keeps the
            // unnumbered payment, Yes printed with No posted keeps 100537, and Yes posted keeps
            // the posted C-1.
            f.findChild<QRadioButton*>(c.printed)->setChecked(true);
            f.findChild<QRadioButton*>(c.posted)->setChecked(true);
            f.btnOK->click();
        });
        l->findChild<QAction*>("mnuFilter")->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(listed(l), c.expected);
    }
}

// "Hapus" in the list: an unposted payment goes without a question, a cheque not yet printed
// (its number NULL, as the editor stores it, or empty) included; a posted one, or one whose
// cheque is printed and with the vendor, stays, and the list says why. A cheque printed by
// another user after the list showed it is refused the same way.
TEST_F(APChequesListTest, DeletingKeepsPostedPaymentsAndPrintedCheques)
{
    invoice({1});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    payment({2, 10003, "2024-03-11", {{1, 20}}, 1, false, "7001"});
    payment({3, 10003, "2024-03-12", {{1, 30}}});
    payment({4, 10003, "2024-03-13", {{1, 40}}, 1, false, "7002"});
    payment({5, 10003, "2024-03-13", {{1, 5}}});
    // Payment 1 is posted, 2 is a cheque numbered 7001, 5 is a cheque with an empty number, and 3
    // is left as payment() makes it.
    db().exec(
        "UPDATE APCheq SET Posted = 1 WHERE ChequeID = 1;"
        "UPDATE APCheq SET PaidBy = 2 WHERE ChequeID IN (2, 5);"
        "UPDATE APCheq SET ChequeNo = '' WHERE ChequeID = 5");
    // A cheque payment saved by the editor and not yet printed.
    auto w = newPayment();
    w->header().setValue("PaidBy", int(TfrmAPCheque::ByCheque));
    invoice({2});
    ASSERT_EQ(addLine(*w, 2, 6), "");
    ASSERT_TRUE(w->save()) << messageTexts().join('|').toStdString();
    // The editor stores an unprinted cheque's number as NULL, as the query below checks.
    const int unprinted = w->header().asInt("ChequeID");
    EXPECT_EQ(rows("SELECT ChequeID, PaidBy, ChequeNo IS NULL FROM APCheq WHERE ChequeID > 5"),
              QStringList{QString::number(unprinted) + "|2|1"});
    w.reset();

    TfrmAPCheques* l = list();
    // Locates the payment in the list, triggers Delete and returns the last prompt, empty when the
    // delete went through without a word.
    const auto hapus = [&](int id) {
        prompter.messages.clear();
        EXPECT_TRUE(l->query().locate("ChequeID", id));
        l->findChild<QAction*>("mnuDelete")->trigger();
        return prompter.lastText();
    };
    // Printed by another user while the list showed it unprinted.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // A second connection turns payment 4, numbered 7002, into a cheque and bumps UpdateNo after
    // the list was opened.
    other->exec("UPDATE APCheq SET PaidBy = 2, UpdateNo = UpdateNo + 1 WHERE ChequeID = 4");
    struct Case {
        int id;
        const char* refusal;  // nullptr: deleted
    };
    for (const Case& c : {Case{1, "Pembayaran yang telah diposting tidak dapat dihapus..."},
                          Case{2, "Cek pembayaran ini sudah dicetak..."}, Case{4, "Cek pembayaran ini sudah dicetak..."},
                          Case{3, nullptr}, Case{5, nullptr}, Case{unprinted, nullptr}}) {
        SCOPED_TRACE(c.id);
        const QString shown = hapus(c.id);
        if (c.refusal)
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.refusal))) << shown.toStdString();
        else
            EXPECT_EQ(shown, "");
    }
    // Deleting sets DeletedAt; the refused payments keep it NULL.
    EXPECT_EQ(rows("SELECT ChequeID FROM APCheq WHERE DeletedAt IS NOT NULL ORDER BY ChequeID"),
              (QStringList{"3", "5", QString::number(unprinted)}));
    // The list drops the deleted rows and keeps the rest newest first.
    EXPECT_EQ(listed(l), (QStringList{"7002", "7001", "C-1"}));
    // What the editor locks is what the list keeps.
    auto printed = std::make_unique<TfrmAPCheque>(db());
    ASSERT_TRUE(printed->openRecord(2));
    EXPECT_TRUE(printed->chequePrinted());
}

TEST_F(APChequesListTest, PostingFromTheListOffersTheJournalPostingAndTheVendorListOpensItFiltered)
{
    invoice({1});
    // Both payments are unposted when the list's Post is triggered.
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    payment({2, 10004, "2024-03-11", {{1, 20}}});
    TfrmAPCheques* l = list();
    testing_support::ModalScript script;
    // The script confirms the posting dialog, then rejects the journal posting dialog offered
    // after it.
    script.then<TfrmAPChequesPost>("frmAPChequesPost", [](TfrmAPChequesPost& d) { d.btnOK->click(); })
        .then<QDialog>("frmJVsPost", [](QDialog& d) { d.reject(); });
    l->findChild<QAction*>("mnuPost")->trigger();
    EXPECT_TRUE(script.done());
    // Journal rows exist for both payments even though the journal posting was declined.
    EXPECT_EQ(rows("SELECT ChequeID FROM JV ORDER BY ChequeID"), (QStringList{"1", "2"}));
    EXPECT_EQ(column(l->query(), "Posted"), (QStringList{"true", "true"}));  // re-read
    ASSERT_TRUE(payables::vendorViews().cheques);
    // The vendor list's hook opens the payments list filtered to vendor 10004's payment 2, with a
    // title ending in Filter).
    payables::vendorViews().cheques(10004);
    EXPECT_EQ(column(l->query(), "ChequeID"), QStringList{"2"});
    EXPECT_TRUE(l->windowTitle().endsWith("Filter)")) << l->windowTitle().toStdString();
    l->hide();
}

// The ledger history's "AP"/"Chq" lines and the bank reconciliation open the payment.
TEST_F(APChequesListTest, OtherWindowsOpenAPaymentByItsIdentifier)
{
    invoice({1});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    const ledger::HistorySource* rule = ledger::historySourceFor("AP", "Chq");
    ASSERT_NE(rule, nullptr);
    db::Query line(db(), {QStringLiteral("SELECT 1 AS ChequeID")});
    line.open();
    // The history rule opens the payment named by the row's ChequeID, and the module link opens it
    // again; each opens its own visible editor, so two are counted and closed.
    rule->open(line.current());
    ASSERT_TRUE(core::moduleLinks().openAPCheque);
    core::moduleLinks().openAPCheque(1);
    int opened = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmAPCheque*>(w); e && e->isVisible()) {
            EXPECT_EQ(e->header().asString("ChequeNo"), "C-1");
            ++opened;
            e->close();
        }
    EXPECT_EQ(opened, 2);
    // An unknown identifier opens nothing and shows the not-found message.
    core::moduleLinks().openAPCheque(99);
    EXPECT_EQ(messageTexts(), QStringList{"Bukti pembayaran tidak ditemukan."});
}

TEST_F(APChequeFormTest, APaymentAnotherUserChangedSinceItWasReadIsNotSavedOver)
{
    invoice({1, 10003, 100});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    auto w = std::make_unique<TfrmAPCheque>(db());
    ASSERT_TRUE(w->openRecord(1));
    w->header().edit();
    w->header().setValue("ChequeNo", "X-1");
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // A second connection changes the date and bumps UpdateNo after the editor read the row, so
    // the save is refused.
    other->exec("UPDATE APCheq SET ChequeDate = '2024-03-09', UpdateNo = UpdateNo + 1 WHERE ChequeID = 1");
    EXPECT_FALSE(w->save());
    EXPECT_EQ(messageTexts().value(0),
              "Tidak dapat menambah atau menghapus kwitansi...\rData telah diubah atau "
              "dihapus sejak terakhir ditampilkan");
    // The stored row keeps the other user's date and the original number C-1.
    EXPECT_EQ(rows("SELECT ChequeNo, ChequeDate FROM APCheq"), QStringList{"C-1|2024-03-09"});
}

}  // namespace

// The find's vendor boxes side by side: a vendor number of ten characters and the name both
// read whole at the dialog's size.
TEST_F(APChequesListTest, TheFindShowsTheVendorsNumberAndNameWhole)
{
    // A long vendor name and a ten-character number put the find dialog's box widths to the test.
    db().exec("UPDATE Vendor SET VendorName = 'CV Pupuk Makmur Sejahtera' WHERE VendorID = 10003");
    invoice({1});
    payment({1, 10003, "2024-03-10", {{1, 10}}});
    TfrmAPCheques* l = list();
    l->show();
    testing_support::ModalScript script;
    script.then<TfrmAPChequesFind>("frmAPChequesFind", [&](TfrmAPChequesFind& f) {
        f.cboVendor->setCurrentIndex(f.cboVendor->findText("CV Pupuk Makmur Sejahtera"));
        f.editVendor->setText("SUP-000001");
        // Processing events lets the layout settle before the widths are checked.
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::showsWhole(f.cboVendor)) << f.cboVendor->width();
        EXPECT_TRUE(testing_support::showsWhole(f.editVendor)) << f.editVendor->width();
        f.reject();
    });
    l->findChild<QAction*>("mnuFind")->trigger();
    EXPECT_TRUE(script.done());
}
