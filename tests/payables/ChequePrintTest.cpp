/*
 * Tests the payables cheque run: the cheque report and its numbering, the print dialog, and the
 * path from payment entry to posting. The fixture seeds six invoices and four payments that have
 * no cheque number yet. Report tests load a `ChequeNumbering` run, number it, then render a
 * `TrptAPCheque` and find page items by name. Dialog tests answer each question from the scripted
 * prompter and input box, and read the recorded printer jobs and the numbers stored in `APCheq`.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>

#include "PaymentsFixture.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "payables/APChequeForm.h"
#include "payables/APChequeReport.h"
#include "payables/APChequesPrintForm.h"
#include "payables/AmountToWords.h"
#include "payables/ChequeNumbering.h"
#include "payables/PaymentPosting.h"
#include "platform/ui/WindowRegistry.h"
#include "support/ScriptedInputBox.h"
#include "support/TestDoubles.h"

namespace payables_test {
namespace {

class ChequePrintTest : public PaymentsFixture {
protected:
    void SetUp() override
    {
        PaymentsFixture::SetUp();
        // Each invoice is 1,000,000; its number prints on the stub as F-id, so the payment lines
        // below name invoices by id.
        for (int i = 1; i <= 6; ++i) invoice({.id = i, .amount = 1'000'000});
        // Vendor 10000 gets a full address with a second line, and 10003 gets neither a second
        // line, a province nor a postcode. The first test uses this difference to show how the
        // address lines shift on the face.
        db().exec(
            "UPDATE Vendor SET AddressLine1 = 'Jl. Merdeka 1', AddressLine2 = 'Blok B', City = 'Bandung',"
            " StateProv = 'Jawa Barat', ZipCode = '40111', Country = 'Indonesia' WHERE VendorID = 10000;"
            "UPDATE Vendor SET AddressLine1 = 'Jl. Sudirman 5', City = 'Jakarta', Country = 'Indonesia'"
            " WHERE VendorID = 10003");
        // The report prints these by vendor: 42 (10000) first, 43 (10003) second, 41 (10004)
        // third. Payment 46 is on bank 2, so bank-1 runs leave it out.
        payment({.id = 41, .vendor = 10004, .lines = {{1, 300}}, .number = nullptr});
        payment({.id = 42, .vendor = 10000, .lines = {{2, 1500250.75}}, .number = nullptr});
        payment({.id = 43, .vendor = 10003, .lines = {{3, 200}, {4, 15.05}, {5, 21}}, .number = nullptr});
        payment({.id = 46, .vendor = 10000, .lines = {{6, 70}}, .bank = 2, .number = nullptr});
    }

    // Null numbers show as '-'. The sort is textual, which matches numeric order here because
    // every id has two digits.
    QStringList numbers() { return rows("SELECT ChequeID || '=' || COALESCE(ChequeNo, '-') FROM APCheq ORDER BY 1"); }

    // Returns the first item with that name, or null. The pointer points into `page.items` and is
    // only valid while the page exists.
    static const report::PageItem* item(const report::Page& page, const QString& name)
    {
        for (const report::PageItem& i : page.items)
            if (i.name == name) return &i;
        return nullptr;
    }

    // The dialog frees itself when closed; here the test keeps it to look at it afterwards.
    std::unique_ptr<TfrmAPChequesPrint> dialog()
    {
        auto w = std::make_unique<TfrmAPChequesPrint>(db());
        // Without this line, a close that deletes the dialog would leave the `unique_ptr` deleting
        // it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    // These fields record every message, input request and print job, and answer from the queued
    // or scripted replies that each test sets.
    services::ScriptedPrompter prompter;
    services::ScriptedInputBox inputs;
    services::RecordingPrinterService printers;
};

TEST_F(ChequePrintTest, TheFacePrintsTheNumberAmountWordsAndPayeeWhereTheFormHasThem)
{
    // The run covers bank 1's payments 41, 42 and 43, which gives three pages.
    payables::ChequeNumbering run(db(), 1);
    run.load();
    TrptAPCheque cheque(run);
    // `number` returns an empty string when it succeeds and the refusal text otherwise. It needs
    // the stub lines per page so it can reserve numbers for continuation forms.
    ASSERT_EQ(run.number(500, cheque.stubLinesPerPage()), QString());
    const report::Document doc = cheque.render();
    ASSERT_EQ(doc.pageCount(), 3);

    const report::Page& abadi = doc.pages[0];
    ASSERT_TRUE(item(abadi, "ChequeNo"));
    EXPECT_EQ(item(abadi, "ChequeNo")->text, QStringLiteral("500"));
    EXPECT_EQ(item(abadi, "ChequeNo")->rect.topLeft(), QPointF(680, 50));
    // The whole Rupiah are spelled out between asterisks, and the cents follow as a fraction of
    // 100.
    EXPECT_EQ(item(abadi, "Words")->text,
              QStringLiteral("***Satu Juta Lima Ratus Ribu Dua Ratus Lima Puluh***75/100 Rupiah"));
    EXPECT_EQ(item(abadi, "Words")->rect.topLeft(), QPointF(104, 117));
    EXPECT_EQ(item(abadi, "ChequeAmount")->text, QStringLiteral("1,500,250.75"));
    EXPECT_EQ(item(abadi, "ChequeDate")->text, QStringLiteral("10 Mar 24"));
    EXPECT_EQ(item(abadi, "VendorName")->rect.topLeft(), QPointF(60, 179));
    EXPECT_EQ(item(abadi, "CityStateZip")->text, QStringLiteral("Bandung, Jawa Barat     40111"));
    // Each address line is 17 pixels lower than the one before, so the country follows at 247.
    EXPECT_EQ(item(abadi, "CityStateZip")->rect.top(), 230);
    EXPECT_EQ(item(abadi, "Country")->rect.top(), 247);
    EXPECT_EQ(abadi.texts("InvoiceNo"), QStringList{"F-2"});
    // The stub's invoice list begins directly under the face.
    EXPECT_EQ(item(abadi, "InvoiceNo")->rect.topLeft(), QPointF(30, TrptAPCheque::FaceHeight));

    // Without a second address line the city and the country move up a line.
    const report::Page& anugerah = doc.pages[1];
    EXPECT_EQ(item(anugerah, "ChequeNo")->text, QStringLiteral("501"));
    EXPECT_EQ(item(anugerah, "CityStateZip")->text, QStringLiteral("Jakarta"));
    EXPECT_EQ(item(anugerah, "CityStateZip")->rect.top(), 213);
    EXPECT_EQ(item(anugerah, "Country")->rect.top(), 230);
    EXPECT_EQ(anugerah.texts("InvoiceNo"), (QStringList{"F-3", "F-4", "F-5"}));
    // Three stub lines fit on one form, so 43 needs no continuation.
    EXPECT_FALSE(anugerah.hasText(QStringLiteral("********** VOID **********")));
    EXPECT_EQ(item(doc.pages[2], "ChequeNo")->text, QStringLiteral("502"));
}

TEST_F(ChequePrintTest, AStubRunningOnPrintsAVoidFormThatCarriesTheContinuedNumber)
{
    payables::ChequeNumbering run(db(), 1);
    run.load();
    TrptAPCheque cheque(run);
    // The length is the face plus two stub lines plus one pixel, converted to millimetres. The
    // extra pixel stops rounding from losing the second line.
    cheque.setFormLengthMm((TrptAPCheque::FaceHeight + 2 * TrptAPCheque::StubLineHeight + 1) / 96 * 25.4);
    ASSERT_EQ(cheque.stubLinesPerPage(), 2);
    ASSERT_EQ(run.number(1001, cheque.stubLinesPerPage()), QString());
    const report::Document doc = cheque.render();

    // 42 prints as 1001 and 43 as 1002, holding F-3 and F-4. F-5 runs onto a void form numbered
    // 1003, and 41 prints as 1004: four pages in all.
    ASSERT_EQ(doc.pageCount(), 4);
    EXPECT_EQ(item(doc.pages[1], "ChequeNo")->text, QStringLiteral("1002"));
    EXPECT_EQ(doc.pages[1].texts("InvoiceNo"), (QStringList{"F-3", "F-4"}));
    const report::Page& continued = doc.pages[2];
    // The void form shows the number of the cheque it continues, not its own.
    EXPECT_EQ(continued.texts("VoidChequeNo"), QStringList{"1002"});
    EXPECT_EQ(continued.texts("VoidPayee"), QStringList{"********** VOID **********"});
    EXPECT_EQ(continued.texts("VoidWords"), QStringList{"***** VOID *****"});
    EXPECT_EQ(continued.texts("VoidAmount"), QStringList{"***** VOID *****"});
    EXPECT_EQ(continued.texts("VoidDate"), QStringList{"*** VOID ***"});
    EXPECT_EQ(continued.texts("InvoiceNo"), QStringList{"F-5"});
    EXPECT_TRUE(continued.texts("ChequeNo").isEmpty());
    // The void form used up 1003.
    EXPECT_EQ(item(doc.pages[3], "ChequeNo")->text, QStringLiteral("1004"));
    EXPECT_TRUE(doc.pages[3].texts("VoidPayee").isEmpty());
    // The next free number comes after every number the run used, the void form's 1003 included.
    EXPECT_EQ(run.nextChequeNo(), 1005);
}

TEST_F(ChequePrintTest, TheDialogCountsTheBankPaymentsAndPrintsThemKeepingTheNumbersOnYes)
{
    auto w = dialog();
    auto* combo = w->findChild<QComboBox*>("cboBank");
    auto* count = w->findChild<QLabel*>("lblRecordCount");
    EXPECT_EQ(combo->currentText(), QStringLiteral("BCA"));
    // The bank-1 payments are 41, 42 and 43; Citi holds only 46.
    EXPECT_EQ(count->text(), QStringLiteral("3 cek yang akan dicetak"));
    combo->setCurrentIndex(combo->findText("Citi"));
    EXPECT_EQ(count->text(), QStringLiteral("1 Cek yang akan dicetak"));
    combo->setCurrentIndex(combo->findText("BCA"));

    // A bank typed that is not in the list.
    combo->setEditText(QStringLiteral("Bank Lain"));
    w->btnOKClick();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Bank belum dipilih"));
    EXPECT_TRUE(inputs.requests.empty());
    combo->setCurrentIndex(combo->findText("BCA"));

    // While the question is open nothing is locked: another user saves a payment at once.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    prompter.onMessage = [&](const services::MessageRequest&) {
        other->exec("UPDATE APCheq SET ChequeDate = '2024-03-12', UpdateNo = UpdateNo + 1 WHERE ChequeID = 46");
        return int(services::mrYes);
    };
    // The one first number, 500, is used up by this click.
    inputs.answers = {QStringLiteral("500")};
    w->btnOKClick();
    prompter.onMessage = nullptr;
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].document.pageCount(), 3);
    EXPECT_EQ(printers.jobs[0].document.pages[0].texts("ChequeNo"), QStringList{"500"});
    EXPECT_EQ(printers.dialogs.at(0).copies, 1);
    EXPECT_EQ(prompter.messages.back().text, QStringLiteral("Apakah Cek tercetak tanpa masalah?"));
    // Numbers follow the print order: 42, 43, 41.
    EXPECT_EQ(numbers(), (QStringList{"41=502", "42=500", "43=501", "46=-"}));
    EXPECT_EQ(scalar("SELECT ChequeDate FROM APCheq WHERE ChequeID = 46").toString(), QStringLiteral("2024-03-12"));
    EXPECT_EQ(w->NextChequeNo(), 503);

    auto again = dialog();
    // Every bank-1 payment is now numbered, so the count drops to zero. The request count staying
    // at one below shows that no number is asked for.
    EXPECT_EQ(again->recordCount(), 0);
    again->btnOKClick();  // nothing to print: closes without asking
    EXPECT_EQ(inputs.requests.size(), 1u);
    EXPECT_EQ(again->result(), QDialog::Rejected);
}

TEST_F(ChequePrintTest, NoOrARefusedRunLeavesEveryPaymentWithoutANumber)
{
    auto dlg = dialog();
    TfrmAPChequesPrint& w = *dlg;
    inputs.answers = {QStringLiteral("500")};
    // The printer still receives the job, but the No answer stores no numbers.
    prompter.answers = {services::mrNo};
    w.btnOKClick();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(numbers(), (QStringList{"41=-", "42=-", "43=-", "46=-"}));

    // A first number that is not one, or a negative one: asked again, nothing printed.
    inputs.answers = {QStringLiteral("abc"), QStringLiteral("-5"), QStringLiteral("99999999")};
    w.btnOKClick();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("'abc' bukan bilangan bulat yang sah"));
    w.btnOKClick();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("'-5' No. Cek tidak sesuai"));
    // Three payments from 99,999,999 would need a nine-digit number.
    w.btnOKClick();
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("melebihi 8 angka"))) << prompter.lastText().toStdString();
    // The refused numbers add no print job beyond the first one.
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(numbers(), (QStringList{"41=-", "42=-", "43=-", "46=-"}));
}

TEST_F(ChequePrintTest, APaymentWhoseWordsDoNotFitIsNamedAndLeftWithoutANumberWhileTheOthersPrint)
{
    // The words of 99,999,999,999,999.99 Rupiah are more than the face's two lines hold.
    db().exec("UPDATE APCheq SET ChequeAmount = 999999999999999900 WHERE ChequeID = 43");
    // A payment of 0 has no cheque to print.
    payment({.id = 47, .vendor = 10003, .lines = {{5, 0}}, .number = nullptr});
    auto w = dialog();
    // The count names what will print.
    EXPECT_EQ(w->recordCount(), 2);
    inputs.answers = {QStringLiteral("500")};
    // The first answer dismisses the message naming 43; the second confirms the print.
    prompter.answers = {services::mrOk, services::mrYes};
    w->btnOKClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_GE(prompter.messages.size(), 2u);
    const QString named = prompter.messages[0].text;
    EXPECT_TRUE(named.contains(QStringLiteral("Anugerah"))) << named.toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("99,999,999,999,999.99"))) << named.toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("Cek lainnya dicetak."))) << named.toStdString();
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].document.pageCount(), 2);
    // Only 41 and 42 are numbered, with 43 set aside, so 41 follows as 501.
    EXPECT_EQ(numbers(), (QStringList{"41=501", "42=500", "43=-", "46=-", "47=-"}));
    // What the run printed is paid by cheque.
    EXPECT_EQ(rows("SELECT ChequeID || '=' || PaidBy FROM APCheq WHERE ChequeID IN (42, 43) ORDER BY 1"),
              (QStringList{"42=2", "43=-1"}));

    // Alone in its run: nothing prints and nothing is asked.
    db().exec("UPDATE APCheq SET BankID = 2 WHERE ChequeID = 43; DELETE FROM APCheq WHERE ChequeID = 46");
    auto citi = dialog();
    auto* combo = citi->findChild<QComboBox*>("cboBank");
    combo->setCurrentIndex(combo->findText("Citi"));
    prompter.messages.clear();
    inputs.answers = {QStringLiteral("700")};
    citi->btnOKClick();
    // Only the naming message appears; no print question follows.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().endsWith(QStringLiteral("Tidak ada cek yang dicetak.")))
        << prompter.lastText().toStdString();
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(numbers(), (QStringList{"41=501", "42=500", "43=-", "47=-"}));
}

// The second address line has the room of the lines around it, and never prints below a
// readable size.
TEST_F(ChequePrintTest, TheSecondAddressLinePrintsWholeAtAReadableSize)
{
    const QString line2 = QStringLiteral("Kompleks Pergudangan Blok C-12 No.7");   // the 35 characters it holds
    // The value is bound as a parameter, so the literal's quote-free text reaches the column
    // unchanged.
    db().prepare("UPDATE Vendor SET AddressLine2 = :l WHERE VendorID = 10000").bind(":l", line2).exec();
    payables::ChequeNumbering run(db(), 1);
    run.load();
    TrptAPCheque cheque(run);
    ASSERT_EQ(run.number(1, cheque.stubLinesPerPage()), QString());
    const report::Document doc = cheque.render();
    const report::PageItem* address = item(doc.pages[0], "AddressLine2");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text, line2);
    // The line may be set in a smaller font to fit its width, but never below the readable
    // minimum.
    EXPECT_GE(address->font.size, report::kMinReadablePoints);
    EXPECT_EQ(address->rect.width(), item(doc.pages[0], "AddressLine1")->rect.width());
}

// Ordinary Rupiah amounts need more words than one line of the face holds: they run onto a
// second line, inside the place the form gives them.
TEST_F(ChequePrintTest, WordsOfLargeAmountsRunOntoASecondLineOfTheFace)
{
    // Giving the measuring device 96 dots per inch (about 3780 dots per metre) makes font metrics
    // agree with the report's pixel units.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(96 / 0.0254));
    device.setDotsPerMeterY(qRound(96 / 0.0254));
    for (const char* amount : {"1777777777.77", "1878878878.87", "1797797797.97", "1999999999.99", "999999999999.99",
                                "7999999999999.99"}) {
        SCOPED_TRACE(amount);
        // Each literal is a valid amount, so the parse result is used directly.
        const db::Money money = *db::Money::parse(amount);
        db().prepare("UPDATE APCheq SET ChequeAmount = :a WHERE ChequeID = 42").bind(":a", money).exec();
        payables::ChequeNumbering run(db(), 1);
        run.load();
        TrptAPCheque cheque(run);
        ASSERT_EQ(run.number(1, cheque.stubLinesPerPage()), QString());
        // Unlike the oversized case, none of these amounts is set aside.
        ASSERT_TRUE(run.setAside().empty());
        const report::Document doc = cheque.render();
        const report::PageItem* words = item(doc.pages[0], "Words");
        ASSERT_TRUE(words);
        EXPECT_EQ(words->text, payables::AmountToWords(payables::ChequeWordsLimit, money) + " Rupiah");
        EXPECT_GT(words->text.size(), 100);  // beyond what one line of the face holds
        EXPECT_TRUE(words->wordWrap);
        // The box is two face lines high, starting where the first test found the words.
        EXPECT_EQ(words->rect, QRectF(104, 117, TrptAPCheque::WordsWidth, 2 * TrptAPCheque::LineHeight));
        EXPECT_LE(words->rect.bottom(), 160);  // above the date and the amount in figures
        QFont font(words->font.family);
        font.setPointSizeF(words->font.size);
        const QFontMetricsF fm(font, &device);
        // Measuring inside a very tall box gives the height of the wrapped text. More than one
        // line spacing proves it wraps, and no more than the box height proves it fits.
        const double wrapped = fm.boundingRect(QRectF(0, 0, words->rect.width(), 1e6), Qt::TextWordWrap, words->text).height();
        EXPECT_GT(wrapped, fm.lineSpacing());
        EXPECT_LE(wrapped, words->rect.height());
    }
}

// A new user's way: the payment entered as a cheque, printed, then posted.
TEST_F(ChequePrintTest, APaymentEnteredAsAChequeIsPrintedAndPostedWhileATransferKeepsItsReference)
{
    // Sets the company's fiscal year and default period to March 2024, which the posting at the
    // end needs.
    db().exec("UPDATE Company SET FiscalYear = 2024, DefaultPeriodYYYY = 2024, DefaultPeriodPP = 3");
    // Reloads the session's company so the forms see the new settings.
    core::Session::current().company().load(db());
    invoice({.id = 7, .amount = 250000});
    invoice({.id = 8, .amount = 90000});
    const auto enter = [&](const QString& method, int invoiceId) {
        auto w = std::make_unique<TfrmAPCheque>(db());
        w->openNew();
        w->header().setValue("ChequeDate", QDate(2024, 3, 10));
        const int index = w->cboPaidBy->findText(method);
        w->cboPaidBy->setCurrentIndex(index);
        // `setCurrentIndex` alone does not emit `activated`, and the form reacts to that signal as
        // a user's choice.
        emit w->cboPaidBy->activated(index);
        w->header().setValue("VendorID", 10003);
        w->lines()->append();
        w->chooseInvoice(invoiceId);
        // Posting the line saves it into the payment before the header is saved.
        w->lines()->post();
        return w;
    };

    auto cheque = enter(QStringLiteral("Cek"), 7);
    EXPECT_EQ(cheque->cboPaidBy->currentText(), QStringLiteral("Cek"));
    // A cheque gets its number only when it is printed, so the field stays empty and locked.
    EXPECT_TRUE(cheque->header().isNull("ChequeNo"));
    EXPECT_TRUE(cheque->editChequeNo->isReadOnly());
    EXPECT_EQ(cheque->windowTitle(), QStringLiteral("Kwitansi (Tidak Dicetak)"));
    ASSERT_TRUE(cheque->save()) << prompter.lastText().toStdString();
    const int chequeId = scalar("SELECT ChequeID FROM APInvChq WHERE APInvoiceID = 7").toInt();
    // PaidBy 2 is the value a printed cheque carries in the fixture's payment 42; this cheque is
    // unprinted, so it has no number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaidBy || '|' || COALESCE(ChequeNo, '-') FROM APCheq WHERE ChequeID = %1")
                         .arg(chequeId)
                         .toStdString())
                  .toString(),
              QStringLiteral("2|-"));

    // A transfer keeps its reference; choosing the cheque and going back proposes it again.
    auto transfer = enter(QStringLiteral("Transfer Bank"), 8);
    const QString reference = transfer->header().asString("ChequeNo");
    // A transfer's reference is proposed from the prefix and the payment's own id.
    EXPECT_EQ(reference, core::proposedChequeNo(QStringLiteral("a-04"), transfer->header().asInt("ChequeID")));
    EXPECT_FALSE(transfer->editChequeNo->isReadOnly());
    int cek = transfer->cboPaidBy->findText("Cek");
    transfer->cboPaidBy->setCurrentIndex(cek);
    emit transfer->cboPaidBy->activated(cek);
    // Choosing the cheque clears the reference; going back to the transfer at index 0 restores it.
    EXPECT_TRUE(transfer->header().isNull("ChequeNo"));
    transfer->cboPaidBy->setCurrentIndex(0);
    emit transfer->cboPaidBy->activated(0);
    EXPECT_EQ(transfer->header().asString("ChequeNo"), reference);
    ASSERT_TRUE(transfer->save()) << prompter.lastText().toStdString();

    // The cheque run offers the cheque, not the transfer (with the editors closed: an open one
    // is brought forward instead).
    cheque.reset();
    transfer.reset();
    auto print = dialog();
    // The count is the fixture's three bank-1 payments plus the new cheque; the transfer is not
    // counted.
    EXPECT_EQ(print->recordCount(), 4);
    inputs.answers = {QStringLiteral("900")};
    prompter.answers = {services::mrYes};
    print->btnOKClick();
    ASSERT_EQ(print->result(), QDialog::Accepted) << [&] {
        QStringList all;
        for (const auto& m : prompter.messages) all << m.text;
        return all.join(" | ").toStdString();
    }();
    const QString number =
        scalar(QStringLiteral("SELECT ChequeNo FROM APCheq WHERE ChequeID = %1").arg(chequeId).toStdString()).toString();
    EXPECT_EQ(number, QStringLiteral("901"));  // after Abadi Jaya's, in vendor order

    payables::PaymentPosting posting(db());
    const payables::PaymentPosting::Result result = posting.post(posting.unposted());
    EXPECT_EQ(result.refused.size(), 1u);  // the fixture's 42 pays its invoice more than it owes
    // Both new payments post: the printed cheque and the transfer.
    EXPECT_EQ(rows(qPrintable(QStringLiteral("SELECT ChequeID || '|' || Posted FROM APCheq WHERE ChequeID IN (%1, %2)"
                                             " ORDER BY 1")
                                  .arg(chequeId)
                                  .arg(chequeId + 1))),
              (QStringList{QStringLiteral("%1|1").arg(chequeId), QStringLiteral("%1|1").arg(chequeId + 1)}));
    // Owing is stored scaled by 10,000; both invoices are now fully paid.
    EXPECT_EQ(rows("SELECT APInvoiceID || '|' || (Owing / 10000) FROM APInv WHERE APInvoiceID IN (7, 8) ORDER BY 1"),
              (QStringList{"7|0", "8|0"}));
    // The voucher description carries the printed cheque number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TransDescription FROM JV WHERE ChequeID = %1").arg(chequeId).toStdString())
                  .toString(),
              QStringLiteral("AP Cheque ") + number);
}

TEST_F(ChequePrintTest, AnOpenPaymentEditorIsBroughtForwardInsteadOfPrinting)
{
    auto* editor = new TfrmAPCheque(db());
    // The registry entry under this name is what the dialog finds and treats as an open editor.
    ui::WindowRegistry::instance().add(editor, QStringLiteral("frmAPCheque_2"));
    auto w = dialog();
    w->btnOKClick();
    // The dialog closes at once: no first number is asked for and nothing is printed.
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(inputs.requests.empty());
    EXPECT_TRUE(printers.jobs.empty());
    editor->close();
    // The test owns the raw editor and deletes it after closing it.
    delete editor;
}

}  // namespace
}  // namespace payables_test
