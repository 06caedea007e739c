// Printing receivables invoices: the printed fields and the report's variables, the print
// dialog from the invoice list (first print, reprint, the question, invoices changed
// meanwhile, a missing report file, the posting after a first print), the report file's pages
// and their PDF, and the print setup.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "InvoicesFixture.h"
#include "core/ModalScript.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoiceForm.h"
#include "receivables/ARInvoiceSetupForm.h"
#include "receivables/ARInvoicesForm.h"
#include "receivables/ARInvoicesPrintForm.h"
#include "receivables/InvoicePrintData.h"
#include "support/TestDoubles.h"

using namespace receivables_test;

namespace {

// Tests the printing of receivables invoices. It covers the helpers that build the terms, tax
// description and tax code texts, and the InvoicePrintData that feeds the report its fields and
// variables. It also covers the print dialog opened from the invoice list, the rendering and PDF
// export of the shipped report file, and the print setup dialog. The fixture copies the shipped
// report file next to the program, fills company, item and customer data, and creates invoices 1
// to 5 with known printed and deleted states. Each print test triggers a list action through a
// ModalScript that acts inside the modal print dialog. Results are read from the recorded print
// jobs, the prompter's messages, the Printed, Posted and UpdateNo columns of ARInv, and the
// customer balances.
QString shippedInvoiceReport()
{
    // Under a shared compiler cache the file name is relative to the build folder, one above
    // the test programs.
    QFileInfo source(QStringLiteral(__FILE__));
    if (source.isRelative()) source.setFile(QDir(testing_support::testBinDir() + "/..").filePath(source.filePath()));
    // The shipped report lies in reports/Invoice.fr3, two folders above this source file's folder.
    return source.dir().absoluteFilePath(QStringLiteral("../../reports/Invoice.fr3"));
}

// Builds on InvoicesFixture, which supplies db(), rows(), invoice(), messageTexts() and the
// prompter that the tests give queued answers to.
class InvoicePrintTest : public InvoicesFixture {
protected:
    // Records each print job with its rendered document and its request, so tests can count jobs,
    // read the printed invoice numbers and check the copies.
    services::RecordingPrinterService printers;
    // Temporary folder for the exported PDF and the logo files of the setup test.
    testing_support::TempDir program;

    void SetUp() override
    {
        // The base setup runs first because every later step here uses its database.
        InvoicesFixture::SetUp();
        receivables::registerInvoiceWindows();
        // The shipped report file where the program reads it.
        ASSERT_TRUE(QDir().mkpath(services::AppPaths::reportsFolder()));
        // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is
        // removed first.
        QFile::remove(reportFile());
        ASSERT_TRUE(QFile::copy(shippedInvoiceReport(), reportFile()));
        db().exec(
            "UPDATE Company SET CompanyName = 'PT Sumber Rejeki', AddressLine1 = 'Jl. Asia 5', AddressLine2 = 'Bandung', AddressLine3 = 'Jawa Barat',"
            " Phone = '022-1', Phone1 = '022-2';"
            "UPDATE Item SET UnitWgtGross = 50 WHERE ItemID = 10000;"
            "UPDATE Customer SET AddressLine1 = 'Jl. Pasar 1', City = 'Bandung', StateProv = 'Jabar',"
            " ZipCode = '40111', Country = 'Indonesia' WHERE CustomerID = 10000;");
        // The session's company is reloaded after the UPDATE so that it sees the new values; the
        // tests repeat this after each change to Company.
        core::Session::current().company().load(db());
        // 1 and 3 unprinted, 2 unprinted too, 4 printed already; 5 deleted.
        invoice(1, {{10000, 2500, 125000}}, unprinted());
        // Priced per sack of 50 kg: 50 sacks.
        db().exec(
            "UPDATE ARInv SET TaxableAmount1 = 62500000000, InvoiceAmount = 68750000000, Owing = 68750000000"
            " WHERE ARInvoiceID = 1");
        invoice(2, {{10001, 10, 1000}}, unprinted());
        invoice(3, {{10002, 5, 2000}}, unprinted());
        // Default options leave invoice 4 printed, so printing all skips it and a print of it is a
        // reprint.
        invoice(4, {{10001, 1, 1000}});
        // Invoice 5 is unprinted but deleted, so it is not counted either, yet its Printed flag of
        // 0 still appears as the fifth digit of printedMarks().
        Options deleted = unprinted();
        deleted.deletedAt = "2024-03-11 08:00:00";
        invoice(5, {{10001, 1, 1000}}, deleted);
    }
    // Options for an invoice whose Printed flag is 0.
    static Options unprinted()
    {
        Options o;
        o.printed = false;
        return o;
    }
    // The report path the program reads; the fixture copies the shipped file to it.
    static QString reportFile() { return services::AppPaths::reportsFolder() + QStringLiteral("/Invoice.fr3"); }

    // The list window is looked up by the name frmARInvoices and shown each time, so its QActions
    // can be triggered.
    TfrmARInvoices* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmARInvoices>(QStringLiteral("frmARInvoices"));
        l->show();
        return l;
    }
    // Joins the Printed flags in invoice order into one string; for example, "00010" means only
    // invoice 4 is printed.
    QString printedMarks() { return rows("SELECT group_concat(Printed, '') FROM (SELECT Printed FROM ARInv ORDER BY ARInvoiceID) AS marks").value(0); }
    // Each row reads as "CustomerID|balance", with the stored balance divided by 10000; for
    // example, a stored 110,000,000 reads as "10000|11000".
    QStringList balances() { return rows("SELECT CustomerID, Balance / 10000.0 FROM CBalance ORDER BY CustomerID"); }

    // Runs a print command of the list; `dialog` acts in the print dialog.
    void runPrint(const char* command, const std::function<void(TfrmARInvoicesPrint&)>& dialog)
    {
        // The handler is registered before the action is triggered, because the print dialog is
        // modal and the trigger does not return while it is open.
        testing_support::ModalScript script;
        script.then<TfrmARInvoicesPrint>("frmARInvoicesPrint", [&](TfrmARInvoicesPrint& d) {
            dialog(d);
            // Rejecting a dialog that the callback left open ends its modal loop, so trigger()
            // returns.
            if (d.isVisible()) d.reject();
        });
        list()->findChild<QAction*>(command)->trigger();
        // Fails the test when the dialog never opened, for example when the action printed
        // nothing.
        ASSERT_TRUE(script.done());
    }
    void printInvoice(int id, const std::function<void(TfrmARInvoicesPrint&)>& dialog)
    {
        TfrmARInvoices* l = list();
        // Turns off the mnuOutstanding filter when it is checked, so locate searches the
        // unfiltered list.
        if (QAction* outstanding = l->findChild<QAction*>("mnuOutstanding"); outstanding->isChecked())
            outstanding->trigger();
        // Makes the invoice the current row of the list, which is the one mnuPrintInvoice prints.
        ASSERT_TRUE(l->query().locate("ARInvoiceID", id));
        runPrint("mnuPrintInvoice", dialog);
    }
    // Collects the invoice numbers in page order, checking each page for ": F-1" to ": F-5", so
    // with one invoice per page the result shows the printing order; invoice 6 is never looked
    // for.
    static QStringList invoiceNumbers(const report::Document& doc)
    {
        QStringList numbers;
        for (const report::Page& p : doc.pages)
            for (int id = 1; id <= 5; ++id)
                if (p.hasText(QStringLiteral(": F-%1").arg(id))) numbers << QStringLiteral("F-%1").arg(id);
        return numbers;
    }
};

TEST_F(InvoicePrintTest, TermsTaxTextsAndTaxCodesAsPrinted)
{
    // Each row holds the inputs of printedInvoiceTerms and the text it must return; an invalid
    // QVariant stands for an empty day count.
    const struct {
        bool cod;
        double discPC;
        QVariant discDays, netDays;
        const char* terms;
    } terms[] = {
        {false, 2, 10, 30, "Terms: 2% 10   Net 30"},
        {true, 2, 10, 30, "Terms: Tunai"},
        {false, 0, QVariant(), 0, "Terms: Bayar saat penerimaan item"},
        {false, 0, QVariant(), QVariant(), "Terms: Net 0"},
        {false, 1.5, QVariant(), 14, "Terms: 1.5% 0   Net 14"},
    };
    // Cash on delivery wins over the discount, a net of 0 without discount days prints payment on
    // receipt, an empty net prints "Net 0" and empty discount days print 0.
    for (const auto& t : terms)
        EXPECT_EQ(receivables::printedInvoiceTerms(t.cod, t.discPC, t.discDays, t.netDays), t.terms);

    // The rate is added only when it is not zero; with a description other than the code, as with
    // QST, only the code is printed, even at 7.5.
    EXPECT_EQ(receivables::taxDescriptionRate("PPN", "PPN", 11), "PPN @ 11%");
    EXPECT_EQ(receivables::taxDescriptionRate("PPN", "PPN", 0), "PPN");
    EXPECT_EQ(receivables::taxDescriptionRate("QST", "Quebec Sales Tax", 7.5), "QST");

    // Keeps the letters of the first string that occur in either of the other two, in the first
    // string's order: P and M are kept and Q is dropped, giving "PM".
    EXPECT_EQ(receivables::applicableTaxCodes("PQM", "M", "P"), "PM");
    EXPECT_EQ(receivables::applicableTaxCodes("Q", "P", ""), "");
}

TEST_F(InvoicePrintTest, FieldsAndVariablesOfAnInvoice)
{
    // Fixes English separators for the formatted numbers of this test.
    report_test::SeparatorsGuard separators(report_test::english());
    // Invoice 6 with nine lines, delivered to an address without a second line and made from a
    // shipment whose first staff member is Andi Wijaya; 2 % in 10 days, net 30.
    db().exec(
        "INSERT INTO ShipTo (ShipToID, CustomerID, ShipToName, ShipToAddressLine1, ShipToCity, ShipToCountry)"
        " VALUES (1, 10000, 'Gudang', 'Jl. Industri 5', 'Cimahi', 'Indonesia');"
        "INSERT INTO Shipment (ShipmentID, Salesman1ID) VALUES (1, 1);");
    invoice(6,
            {{10000, 2500, 125000},
             {10001, 1, 1000},
             {10001, 2, 1000},
             {10001, 3, 1000},
             {10001, 4, 1000},
             {10001, 5, 1000},
             {10001, 6, 1000},
             {10001, 7, 1000},
             {10001, 8, 1000}},
            unprinted());
    db().exec(
        "UPDATE ARInv SET ShipToID = 1, ShipmentID = 1, DiscPC = 2, DiscDays = 10, NetDays = 30,"
        " TaxableAmount1 = 62860000000, InvoiceAmount = 69146000000 WHERE ARInvoiceID = 6;"
        "UPDATE Customer SET AddressLine2 = 'Blok B' WHERE CustomerID = 10000");

    // Loads the data for invoice 6 alone; std::nullopt, as in the report test, loads the unprinted
    // invoices instead.
    receivables::InvoicePrintData data(db(), 6);
    EXPECT_EQ(data.invoiceIds(), QList<qint64>{6});
    report::MemoryDataSource& inv = data.invoices();
    inv.first();
    EXPECT_EQ(inv.value("Terms").toString(), "Terms: 2% 10   Net 30");
    EXPECT_EQ(inv.value("AddressLine2P").toString(), "Blok B");
    // City and state are joined by a comma, and the postal code follows after five spaces.
    EXPECT_EQ(inv.value("AddressLine3P").toString(), "Bandung, Jabar     40111");
    EXPECT_EQ(inv.value("AddressLine4P").toString(), "Indonesia");
    EXPECT_EQ(inv.value("ShipAddress").toString(), "Blok B Bandung, Jabar     40111 Indonesia");
    // No second delivery line: the city line moves up.
    EXPECT_EQ(inv.value("ShiptoAddressLine2P").toString(), "Cimahi");
    EXPECT_EQ(inv.value("ShiptoAddressLine3P").toString(), "Indonesia");
    EXPECT_EQ(inv.value("ShiptoAddressLine4P").toString(), "");
    EXPECT_EQ(inv.value("Salesman").toString(), "Andi Wijaya");
    EXPECT_EQ(inv.value("Tax1DescriptionRate").toString(), "PPN 11% @ 10%");
    // 6,250,000 + 36,000 of lines, 10 % tax on them.
    EXPECT_EQ(inv.value("Tax1Amount").value<db::Money>(), db::Money::fromUnits(628600));
    // No second tax: nothing printed for it, not a bare 0.00.
    EXPECT_TRUE(inv.value("Tax2Amount").isNull());
    // An empty value formats to an empty string under the money mask.
    EXPECT_EQ(ui::formatValue(inv.value("Tax2Amount"), "#,###,##0.00#;(#,###,##0.00#)"), "");
    EXPECT_EQ(inv.value("Subtotal").value<db::Money>(), db::Money::fromUnits(6286000));

    const std::vector<receivables::PrintedInvoiceLine> lines = data.lines(6);
    ASSERT_EQ(lines.size(), 9u);
    // 2,500 kg is 50 sacks of 50 kg, and 50 × 125,000 = 6,250,000.
    EXPECT_EQ(ui::formatMoney(lines[0].extAmount, ui::MoneyFormat), "6,250,000.00");  // 50 sacks of 50 kg
    EXPECT_EQ(lines[0].applicableTaxCodes, "P");

    // Seeds each variable with "(file)" so that a name the callback leaves untouched shows up
    // unchanged.
    auto answer = [&](const QString& name) {
        QVariant value = QStringLiteral("(file)");
        data.answer(name, value);
        return value.toString();
    };
    EXPECT_EQ(answer("Phone"), "022-1,022-2");
    EXPECT_EQ(answer("Address"), "Jl. Asia 5 Bandung - Jawa Barat");
    EXPECT_EQ(answer("Admin"), "Andi Wijaya");
    EXPECT_EQ(answer("No1"), "1");
    EXPECT_EQ(answer("Item1"), "Tepung");
    EXPECT_EQ(answer("Tonnage1"), "2,500 Kg");
    EXPECT_EQ(answer("Prices1"), "125,000");
    EXPECT_EQ(answer("Subtotal1"), "6,250,000");
    EXPECT_EQ(answer("No7"), "7");
    // An item without a unit weight is counted in its own unit: its quantity alone, no "Kg".
    EXPECT_EQ(answer("Tonnage7"), "6");
    // Lines beyond the seventh, and names the callback does not know, keep the file's value.
    for (const char* kept : {"No8", "Item9", "Total", "Subtotal", "Catatan"}) EXPECT_EQ(answer(kept), "(file)") << kept;

    // The locale's grouping.
    report_test::SeparatorsGuard indonesian(report_test::indonesian());
    // The second guard switches to Indonesian separators for the rest of the test, so the grouping
    // becomes a dot.
    EXPECT_EQ(answer("Tonnage1"), "2.500 Kg");
}

TEST_F(InvoicePrintTest, FirstPrintConfirmedMarksTheInvoicesAndLeavesBalancesToThePosting)
{
    // The question answered No: nothing written.
    prompter.answers.push_back(services::mrNo);
    runPrint("mnuPrintAll", [](TfrmARInvoicesPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak Faktur Piutang");
        // Three invoices are counted: 1 to 3, since 4 is printed and 5 deleted.
        EXPECT_EQ(d.lblRecordCount->text(), "3 faktur yang akan dicetak");
        d.btnOK->click();
    });
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(invoiceNumbers(printers.jobs[0].document), (QStringList{"F-1", "F-2", "F-3"}));
    EXPECT_EQ(printers.jobs[0].request.copies, 1);  // as the report file says
    EXPECT_EQ(prompter.lastText(), "Apakah faktur tercetak tanpa masalah?");
    // After a No answer the job is still printed, yet the marks stay as the fixture left them.
    EXPECT_EQ(printedMarks(), "00010");

    prompter.answers.push_back(services::mrYes);
    runPrint("mnuPrintAll", [](TfrmARInvoicesPrint& d) { d.btnOK->click(); });
    EXPECT_EQ(printedMarks(), "11110");
    // Each invoice marked as printed has its UpdateNo raised from 1 to 2; invoices 4 and 5 keep 1.
    EXPECT_EQ(rows("SELECT group_concat(UpdateNo, '') FROM (SELECT UpdateNo FROM ARInv ORDER BY ARInvoiceID) AS marks"), QStringList{"22211"});
    // Without AutoCreateAR, marking posts nothing and no balance row is written.
    EXPECT_TRUE(balances().isEmpty());
    EXPECT_TRUE(rows("SELECT 1 FROM ARInv WHERE Posted = 1").isEmpty());

    // Nothing is left to print: "Cetak" closes without printing.
    runPrint("mnuPrintAll", [](TfrmARInvoicesPrint& d) {
        EXPECT_EQ(d.lblRecordCount->text(), "0 faktur yang akan dicetak");
        d.btnOK->click();
        EXPECT_FALSE(d.isVisible());
    });
    // The third run added no job.
    EXPECT_EQ(printers.jobs.size(), 2u);
}

TEST_F(InvoicePrintTest, AReprintAsksNothingAndChangesNothing)
{
    // AutoCreateAR is switched on, so the test also shows that a reprint does not post.
    db().exec("UPDATE Company SET AutoCreateAR = 1");
    core::Session::current().company().load(db());
    // Clears earlier messages so the later check sees only what the reprint produced.
    prompter.messages.clear();
    printInvoice(4, [](TfrmARInvoicesPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak Ulang Faktur Piutang F-4");
        EXPECT_EQ(d.lblRecordCount->text(), "1 faktur yang akan dicetak");
        d.btnOK->click();
    });
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(invoiceNumbers(printers.jobs[0].document), QStringList{"F-4"});
    EXPECT_TRUE(prompter.messages.empty());
    // Columns Printed, Posted and UpdateNo are unchanged.
    EXPECT_EQ(rows("SELECT Printed, Posted, UpdateNo FROM ARInv WHERE ARInvoiceID = 4"), QStringList{"1|0|1"});
    EXPECT_TRUE(balances().isEmpty());
}

TEST_F(InvoicePrintTest, AFirstPrintPostsTheInvoiceWhereTheCompanySaysSoAndTheBalanceRisesOnce)
{
    db().exec(
        "UPDATE Company SET DfltSalesGLAccountID = 4, DfltCOGSGLAccountID = 8, DfltInventoryGLAccountID = 9;"
        "UPDATE Company SET AutoCreateAR = 1");
    core::Session::current().company().load(db());
    prompter.answers.push_back(services::mrYes);
    printInvoice(2, [](TfrmARInvoicesPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak Faktur Piutang F-2");
        d.btnOK->click();
    });
    // On failure, the prompter's messages are printed to explain why the invoice was not posted.
    EXPECT_EQ(rows("SELECT Printed, Posted FROM ARInv WHERE ARInvoiceID = 2"), QStringList{"1|1"})
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(balances(), QStringList{"10000|11000"});
    // The list shows the posting.
    TfrmARInvoices* l = list();
    ASSERT_TRUE(l->query().locate("ARInvoiceID", 2));
    EXPECT_TRUE(l->query().asBool("Posted"));

    // Printed again: a reprint, posted nothing twice.
    printInvoice(2, [](TfrmARInvoicesPrint& d) { d.btnOK->click(); });
    // The balance stays at 11000 after the reprint.
    EXPECT_EQ(balances(), QStringList{"10000|11000"});

    // Without the company's switch a first print posts nothing.
    db().exec("UPDATE Company SET AutoCreateAR = 0");
    core::Session::current().company().load(db());
    prompter.answers.push_back(services::mrYes);
    printInvoice(3, [](TfrmARInvoicesPrint& d) { d.btnOK->click(); });
    EXPECT_EQ(rows("SELECT Printed, Posted FROM ARInv WHERE ARInvoiceID = 3"), QStringList{"1|0"});
    // The balance still holds only invoice 2's posting.
    EXPECT_EQ(balances(), QStringList{"10000|11000"});
}

TEST_F(InvoicePrintTest, AnInvoiceChangedMeanwhileIsSkippedAndTheOthersMarked)
{
    // A second connection to the same company file stands for another user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // When the print confirmation is asked, the other connection changes invoice 2 and raises its
    // UpdateNo, so its row no longer matches the number the list loaded and its mark fails.
    prompter.onMessage = [&](const services::MessageRequest& m) {
        if (m.kind == services::MsgKind::Confirmation)
            other->exec("UPDATE ARInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ARInvoiceID = 2");
        return m.kind == services::MsgKind::Confirmation ? int(services::mrYes) : int(services::mrOk);
    };
    runPrint("mnuPrintAll", [](TfrmARInvoicesPrint& d) { d.btnOK->click(); });
    // Invoices 1 and 3 are marked; invoice 2 keeps 0.
    EXPECT_EQ(printedMarks(), "10110");
    // The two messages are the confirmation and the warning about the changed invoice.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.lastText(),
              "Satu atau lebih faktur tidak dapat diubah (status sudah tercetak) karena data telah diubah atau "
              "dihapus sejak terakhir data ditampilkan.");
}

TEST_F(InvoicePrintTest, AMissingReportFileOrAnOpenEditorPrintsAndMarksNothing)
{
    ASSERT_TRUE(QFile::remove(reportFile()));
    runPrint("mnuPrintAll", [](TfrmARInvoicesPrint& d) { d.btnOK->click(); });
    EXPECT_EQ(prompter.lastText(), "File laporan tidak ditemukan:\n" + reportFile());
    EXPECT_TRUE(printers.jobs.empty());
    // Nothing was printed, so nothing is marked.
    EXPECT_EQ(printedMarks(), "00010");
    EXPECT_TRUE(balances().isEmpty());

    // With the entry window open the dialog brings it forward and closes.
    ASSERT_TRUE(QFile::copy(shippedInvoiceReport(), reportFile()));
    // An open invoice entry window makes the print dialog close on OK without printing or asking.
    auto editor = std::make_unique<TfrmARInvoice>(db());
    prompter.messages.clear();
    runPrint("mnuPrintAll", [](TfrmARInvoicesPrint& d) {
        d.btnOK->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(printedMarks(), "00010");
}

TEST_F(InvoicePrintTest, TheReportFileRunsOneInvoicePerPageAndExportsToPdf)
{
    report_test::SeparatorsGuard separators(report_test::english());
    receivables::InvoicePrintData data(db(), std::nullopt);
    std::unique_ptr<report::Report> report = TfrmARInvoicesPrint::loadInvoiceReport(data);
    const report::Document doc = report->render();
    // Three pages, one for each of the unprinted, undeleted invoices 1 to 3.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(invoiceNumbers(doc), (QStringList{"F-1", "F-2", "F-3"}));
    const report::Page& first = doc.pages[0];
    EXPECT_TRUE(first.hasText("Telp. 022-1,022-2"));
    EXPECT_EQ(first.texts("CompanyName"), QStringList{"PT Sumber Rejeki"});
    EXPECT_EQ(first.texts("Item").value(0), "Tepung");
    EXPECT_EQ(first.texts("Tonnage").value(0), "2,500 Kg");
    // The stored 62,500,000,000 divided by 10,000 gives 6,250,000.00.
    EXPECT_EQ(first.texts("InvoiceSubtotal"), QStringList{"6,250,000.00"});
    // Invoice 1's stored InvoiceAmount of 68,750,000,000 divided by 10,000 gives 6,875,000.
    EXPECT_TRUE(first.hasText("Rupiah 6,875,000.00"));

    const QString pdf = program.path() + QStringLiteral("/faktur.pdf");
    report::exportPdf(doc, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Each pattern needs a newline, carriage return, ">>" or space after "/Page", so "/Type
    // /Pages" is not counted, and the total must equal the three pages.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>>") +
                  bytes.count("/Type /Page "),
              3);
}

TEST_F(InvoicePrintTest, PrintSetupKeepsItsValuesOnOkOnly)
{
    // ARInvoiceStyle 1 is the style the setup shows as rbProfessional.
    db().exec("UPDATE Company SET ARInvoiceMessage = 'Terima kasih', ARInvoiceStyle = 1, ARInvoiceCopies = 1");
    const QString bmp = program.path() + QStringLiteral("/logo.bmp");
    // A 4 × 3 red bitmap gives a readable logo file; the text file below is one that is not a
    // picture.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    const QString notAPicture = program.path() + QStringLiteral("/logo.txt");
    {
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bukan gambar");
    }

    {
        TfrmARInvoiceSetup setup(db());
        EXPECT_EQ(setup.editMessage->text(), "Terima kasih");
        EXPECT_TRUE(setup.rbProfessional->isChecked());
        // Clicking the classic style button leaves the professional style checked.
        QTest::mouseClick(setup.rbClassic, Qt::LeftButton);
        EXPECT_TRUE(setup.rbProfessional->isChecked());
        EXPECT_EQ(setup.editCopies->maxLength(), 2);
        setup.editMessage->setText("Barang tidak dapat dikembalikan");
        setup.editCopies->setText("3");
        prompter.fileAnswers.push_back(bmp);
        setup.btnFind->click();
        EXPECT_EQ(prompter.fileRequests.back().title, "Select logo");
        EXPECT_FALSE(setup.imgLogo->pixmap().isNull());
        setup.btnCancel->click();
    }
    // Cancel wrote neither the message nor the copies, and no logo row exists.
    EXPECT_EQ(rows("SELECT ARInvoiceMessage, ARInvoiceCopies FROM Company"), QStringList{"Terima kasih|1"});
    EXPECT_TRUE(rows("SELECT LogoID FROM Logo").isEmpty());

    {
        TfrmARInvoiceSetup setup(db());
        setup.editMessage->setText("Barang tidak dapat dikembalikan");
        // At most ten copies, and at least one.
        for (const char* wrong : {"11", "0", ""}) {
            setup.editCopies->setText(wrong);
            setup.btnOK->click();
            EXPECT_EQ(prompter.lastText(), "Jumlah cetak harus antara 1 dan 10.") << wrong;
            EXPECT_NE(setup.result(), QDialog::Accepted);
        }
        setup.editCopies->setText("3");
        // A file that is no picture is refused and the logo stays as it was.
        prompter.fileAnswers.push_back(notAPicture);
        setup.btnFind->click();
        EXPECT_EQ(prompter.lastText(), "File '" + notAPicture + "' bukan gambar bitmap yang dapat dibaca.");
        // The refused file leaves the logo empty, as it was before.
        EXPECT_TRUE(setup.logo().isEmpty());
        prompter.fileAnswers.push_back(bmp);
        setup.btnFind->click();
        setup.btnOK->click();
        EXPECT_EQ(setup.result(), QDialog::Accepted);
    }
    EXPECT_EQ(rows("SELECT ARInvoiceMessage, ARInvoiceStyle, ARInvoiceCopies FROM Company"),
              QStringList{"Barang tidak dapat dikembalikan|1|3"});
    // After OK, the session's company has been reloaded and carries the new number of copies.
    EXPECT_EQ(core::Session::current().company().number("ARInvoiceCopies"), 3);
    EXPECT_EQ(rows("SELECT length(Logo) > 0 FROM Logo"), QStringList{"1"});

    // "Hapus" empties the one logo row.
    {
        TfrmARInvoiceSetup setup(db());
        EXPECT_FALSE(setup.logo().isEmpty());
        // Clearing and confirming keeps the logo row but sets its Logo to null, so COUNT(Logo) is
        // 0.
        setup.btnClear->click();
        setup.btnOK->click();
    }
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(Logo) FROM Logo"), QStringList{"1|0"});
}

}  // namespace
