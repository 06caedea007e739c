#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "PaymentsFixture.h"
#include "payables/APChequeForm.h"
#include "payables/APChequeReport.h"
#include "payables/APChequesPrintForm.h"
#include "payables/ChequeNumbering.h"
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
        for (int i = 1; i <= 6; ++i) invoice({.id = i, .amount = 1'000'000});
        db().exec(
            "UPDATE Vendor SET AddressLine1 = 'Jl. Merdeka 1', AddressLine2 = 'Blok B', City = 'Bandung',"
            " StateProv = 'Jawa Barat', ZipCode = '40111', Country = 'Indonesia' WHERE VendorID = 10000;"
            "UPDATE Vendor SET AddressLine1 = 'Jl. Sudirman 5', City = 'Jakarta', Country = 'Indonesia'"
            " WHERE VendorID = 10003");
        payment({.id = 41, .vendor = 10004, .lines = {{1, 300}}, .number = nullptr});
        payment({.id = 42, .vendor = 10000, .lines = {{2, 1500250.75}}, .number = nullptr});
        payment({.id = 43, .vendor = 10003, .lines = {{3, 200}, {4, 15.05}, {5, 21}}, .number = nullptr});
        payment({.id = 46, .vendor = 10000, .lines = {{6, 70}}, .bank = 2, .number = nullptr});
    }

    QStringList numbers() { return rows("SELECT ChequeID || '=' || COALESCE(ChequeNo, '-') FROM APCheq ORDER BY 1"); }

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
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    services::ScriptedPrompter prompter;
    services::ScriptedInputBox inputs;
    services::RecordingPrinterService printers;
};

TEST_F(ChequePrintTest, TheFacePrintsTheNumberAmountWordsAndPayeeWhereTheFormHasThem)
{
    payables::ChequeNumbering run(db(), 1);
    run.load();
    TrptAPCheque cheque(run);
    ASSERT_EQ(run.number(500, cheque.stubLinesPerPage()), QString());
    const report::Document doc = cheque.render();
    ASSERT_EQ(doc.pageCount(), 3);

    const report::Page& abadi = doc.pages[0];
    ASSERT_TRUE(item(abadi, "ChequeNo"));
    EXPECT_EQ(item(abadi, "ChequeNo")->text, QStringLiteral("500"));
    EXPECT_EQ(item(abadi, "ChequeNo")->rect.topLeft(), QPointF(680, 50));
    EXPECT_EQ(item(abadi, "Words")->text,
              QStringLiteral("***Satu Juta Lima Seratus Ribu Dua Seratus Lima Puluh***75/100 Rupiah"));
    EXPECT_EQ(item(abadi, "Words")->rect.topLeft(), QPointF(104, 117));
    EXPECT_EQ(item(abadi, "ChequeAmount")->text, QStringLiteral("1,500,250.75"));
    EXPECT_EQ(item(abadi, "ChequeDate")->text, QStringLiteral("10 Mar 24"));
    EXPECT_EQ(item(abadi, "VendorName")->rect.topLeft(), QPointF(60, 179));
    EXPECT_EQ(item(abadi, "CityStateZip")->text, QStringLiteral("Bandung, Jawa Barat     40111"));
    EXPECT_EQ(item(abadi, "CityStateZip")->rect.top(), 230);
    EXPECT_EQ(item(abadi, "Country")->rect.top(), 247);
    EXPECT_EQ(abadi.texts("InvoiceNo"), QStringList{"F-2"});
    EXPECT_EQ(item(abadi, "InvoiceNo")->rect.topLeft(), QPointF(30, TrptAPCheque::FaceHeight));

    // Without a second address line the city and the country move up a line.
    const report::Page& anugerah = doc.pages[1];
    EXPECT_EQ(item(anugerah, "ChequeNo")->text, QStringLiteral("501"));
    EXPECT_EQ(item(anugerah, "CityStateZip")->text, QStringLiteral("Jakarta"));
    EXPECT_EQ(item(anugerah, "CityStateZip")->rect.top(), 213);
    EXPECT_EQ(item(anugerah, "Country")->rect.top(), 230);
    EXPECT_EQ(anugerah.texts("InvoiceNo"), (QStringList{"F-3", "F-4", "F-5"}));
    EXPECT_FALSE(anugerah.hasText(QStringLiteral("********** VOID **********")));
    EXPECT_EQ(item(doc.pages[2], "ChequeNo")->text, QStringLiteral("502"));
}

TEST_F(ChequePrintTest, AStubRunningOnPrintsAVoidFormThatCarriesTheContinuedNumber)
{
    payables::ChequeNumbering run(db(), 1);
    run.load();
    TrptAPCheque cheque(run);
    cheque.setFormLengthMm((TrptAPCheque::FaceHeight + 2 * TrptAPCheque::StubLineHeight + 1) / 96 * 25.4);
    ASSERT_EQ(cheque.stubLinesPerPage(), 2);
    ASSERT_EQ(run.number(1001, cheque.stubLinesPerPage()), QString());
    const report::Document doc = cheque.render();

    ASSERT_EQ(doc.pageCount(), 4);
    EXPECT_EQ(item(doc.pages[1], "ChequeNo")->text, QStringLiteral("1002"));
    EXPECT_EQ(doc.pages[1].texts("InvoiceNo"), (QStringList{"F-3", "F-4"}));
    const report::Page& continued = doc.pages[2];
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
    EXPECT_EQ(run.nextChequeNo(), 1005);
}

TEST_F(ChequePrintTest, TheDialogCountsTheBankPaymentsAndPrintsThemKeepingTheNumbersOnYes)
{
    auto w = dialog();
    auto* combo = w->findChild<QComboBox*>("cboBank");
    auto* count = w->findChild<QLabel*>("lblRecordCount");
    EXPECT_EQ(combo->currentText(), QStringLiteral("BCA"));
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
    inputs.answers = {QStringLiteral("500")};
    w->btnOKClick();
    prompter.onMessage = nullptr;
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].document.pageCount(), 3);
    EXPECT_EQ(printers.jobs[0].document.pages[0].texts("ChequeNo"), QStringList{"500"});
    EXPECT_EQ(printers.dialogs.at(0).copies, 1);
    EXPECT_EQ(prompter.messages.back().text, QStringLiteral("Apakah Cek tercetak tanpa masalah?"));
    EXPECT_EQ(numbers(), (QStringList{"41=502", "42=500", "43=501", "46=-"}));
    EXPECT_EQ(scalar("SELECT ChequeDate FROM APCheq WHERE ChequeID = 46").toString(), QStringLiteral("2024-03-12"));
    EXPECT_EQ(w->NextChequeNo(), 503);

    auto again = dialog();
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
    // An amount whose words do not fit the cheque.
    db().exec("UPDATE APCheq SET ChequeAmount = 7777777777700 WHERE ChequeID = 43");
    inputs.answers = {QStringLiteral("1")};
    w.btnOKClick();
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("Anugerah"))) << prompter.lastText().toStdString();
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(numbers(), (QStringList{"41=-", "42=-", "43=-", "46=-"}));
}

TEST_F(ChequePrintTest, AnOpenPaymentEditorIsBroughtForwardInsteadOfPrinting)
{
    auto* editor = new TfrmAPCheque(db());
    ui::WindowRegistry::instance().add(editor, QStringLiteral("frmAPCheque_2"));
    auto w = dialog();
    w->btnOKClick();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(inputs.requests.empty());
    EXPECT_TRUE(printers.jobs.empty());
    editor->close();
    delete editor;
}

}  // namespace
}  // namespace payables_test
