// Bills of lading: the report-file print of one shipment (its header and every line through
// the shipped file, the number formats, the missing file) and the batch print of the
// shipments not printed yet with its copies, its layout and the flag it sets.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/ModalScript.h"
#include "platform/report/Export.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/services/AppPaths.h"
#include "sales/BillOfLading.h"
#include "sales/BillOfLadingWQReport.h"
#include "sales/BillsOfLadingPrintForm.h"
#include "sales/SalesModule.h"
#include "sales/ShipmentForm.h"
#include "sales/ShipmentsForm.h"
#include "support/TestSupport.h"

using namespace sales_test;
using report_test::SeparatorsGuard;

namespace {

class BillOfLadingTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        services::AppPaths::setBaseFolder(dir.path());
        reportFile = dir.path() + "/Reports/BillsOfLanding.fr3";
        testing_support::writeFileBytes(
            reportFile, testing_support::fileBytes(testing_support::shippedReport("BillsOfLanding.fr3")));
        db().exec(
            "UPDATE Company SET CompanyName = 'PT Maju', AddressLine1 = 'Jl. Merdeka 10', AddressLine2 = 'Bandung',"
            " AddressLine3 = 'Jawa Barat', Phone = '022-1', Phone1 = '022-2', Phone2 = NULL, Phone3 = '022-4';"
            "UPDATE Carrier SET Description = 'D 1234 AB' WHERE CarrierID = 1;"
            "UPDATE Customer SET AddressLine1 = 'Jl. Pasar 1', City = 'Bogor' WHERE CustomerID = 10000;");
    }
    void TearDown() override
    {
        sales::shipmentFollowUp() = {};
        services::AppPaths::setBaseFolder({});
        SalesFixture::TearDown();
    }

    // A shipment with its lines (item, quantity, sacks, note), stored in reverse line order.
    void addShipment(int id, const char* number, int customer, const char* shipto,
                     const std::vector<std::tuple<int, double, double, const char*>>& lines)
    {
        db().exec(QStringLiteral("INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShiptoID, ShippedDate,"
                                 " WarehouseID, CarrierID, Salesman1ID, Salesman2ID, Posted, BillOfLadingPrinted,"
                                 " UpdateNo, Description) VALUES (%1, '%2', %3, %4, '2024-03-05', 2, 1, 1, 2, 0, 0, 1,"
                                 " 'Hati-hati')")
                      .arg(id)
                      .arg(QLatin1String(number))
                      .arg(customer)
                      .arg(QLatin1String(shipto))
                      .toStdString());
        for (size_t k = lines.size(); k-- > 0;) {
            const auto& [item, qty, sacks, note] = lines[k];
            auto st = db().prepare(
                "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, QtyLot1, Notes)"
                " VALUES (:id, :seq, :item, :qty, :sacks, :note)");
            st.bind(":id", int64_t(id)).bind(":seq", int64_t(k + 1)).bind(":item", int64_t(item));
            st.bind(":qty", qty).bind(":sacks", sacks).bind(":note", QString::fromLatin1(note));
            st.exec();
        }
    }

    const report::Page& printedPage(qint64 shipmentId)
    {
        EXPECT_TRUE(sales::BillOfLading(db()).print(shipmentId));
        if (printers.jobs.empty()) throw std::runtime_error("nothing printed");
        return printers.jobs.back().document.pages.at(0);
    }

    testing_support::TempDir dir;
    QString reportFile;
};

TEST_F(BillOfLadingTest, EveryLinePrintsInLineOrderAndTheFlagStays)
{
    std::vector<std::tuple<int, double, double, const char*>> lines;
    for (int k = 1; k <= 9; ++k) lines.emplace_back(k % 2 ? 10000 : 10001, 100.0 * k, k, "");
    addShipment(50, "00012024", 10000, "2", lines);

    const report::Page& page = printedPage(50);
    EXPECT_EQ(page.texts("No"), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(page.texts("Item"),
              QStringList({"Tepung", "Gula", "Tepung", "Gula", "Tepung", "Gula", "Tepung", "Gula", "Tepung"}));
    EXPECT_EQ(page.texts("Tonnage").at(8), "900 Kg");
    EXPECT_EQ(page.texts("OrderNo"), QStringList({": 00012024"}));
    EXPECT_EQ(page.texts("CustomerName"), QStringList({": Toko Makmur"}));
    EXPECT_EQ(page.texts("ShipToName"), QStringList({": Toko"}));
    EXPECT_EQ(page.texts("ShipAddress"), QStringList({"Jl. Pasar 2 Depok"}));  // no blank for the empty line 2
    EXPECT_EQ(page.texts("Vehicle"), QStringList({"Dengan Kendaraan Truk B 1234 No. POL D 1234 AB"}));
    EXPECT_EQ(page.texts("Admin"), QStringList({"( Andi Wijaya )"}));
    // The driver has only a last name: no doubled blank before it.
    EXPECT_EQ(page.texts("Driver"), QStringList({"( Sutrisno )"}));
    // The letterhead is the company's own, from its record.
    EXPECT_EQ(page.texts("CompanyName"), QStringList({"PT Maju"}));
    EXPECT_EQ(page.texts("CompanyAddress"), QStringList({"Jl. Merdeka 10 Bandung - Jawa Barat"}));
    EXPECT_EQ(page.texts("CompanyPhone"), QStringList({"Telp. 022-1,022-2,022-4"}));
    const QString pdf = dir.path() + "/surat-jalan.pdf";
    report::exportPdf(printers.jobs.back().document, pdf);
    EXPECT_TRUE(testing_support::fileBytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(scalar("SELECT BillOfLadingPrinted FROM Shipment WHERE ShipmentID = 50").toInt(), 0);
}

// Goods sold in sacks are counted in kilograms: 500 kg of Tepung (50 kg a sack, 10 sacks) weigh
// 500 kg on the batch bill of lading as on the report file's, not 25,000; Gula, which has no unit
// weight, prints no weight.
TEST_F(BillOfLadingTest, ASackItemWeighsItsKilogramsOnBothBillsAndAnItemWithoutAWeightPrintsNone)
{
    SeparatorsGuard separators(report_test::english());
    addShipment(52, "S2", 10000, "NULL", {{10000, 500, 10, ""}, {10000, 1250, 25, ""}, {10001, 4, 0, ""}});

    const report::Document batch = TrptBillOfLadingWQ(db()).render();
    EXPECT_EQ(batch.texts("QtyShipped"), QStringList({"500", "1,250", "4"}));
    EXPECT_EQ(batch.texts("ExtWeight"), QStringList({"500", "1,250", ""}));
    EXPECT_EQ(batch.texts("totSExtWeight"), QStringList({"1,750"}));

    const report::Page& page = printedPage(52);
    EXPECT_EQ(page.texts("Tonnage"), QStringList({"500 Kg", "1,250 Kg", "4", "", "", "", ""}));
}

TEST_F(BillOfLadingTest, AShipmentPrintsItsOwnLinesWithGroupedWeightsAndEmptySlots)
{
    SeparatorsGuard separators(report_test::english());
    addShipment(50, "00012024", 10000, "NULL", {{10000, 300, 6, "lain"}});
    addShipment(51, "00012024", 10000, "NULL", {{10000, 1234.6, 24.692, "pecah 1"}, {10001, 500, 10, ""}});

    const report::Page& page = printedPage(51);
    // Gula has no unit weight: its quantity prints alone, without "Kg".
    EXPECT_EQ(page.texts("Tonnage"), QStringList({"1,235 Kg", "500", "", "", "", "", ""}));
    EXPECT_EQ(page.texts("Prices"), QStringList({"25 ZK", "10 ZK", "", "", "", "", ""}));
    EXPECT_EQ(page.texts("Note"), QStringList({"pecah 1", "", "", "", "", "", ""}));
    // Without a delivery address the goods go to the customer, at the customer's address.
    EXPECT_EQ(page.texts("ShipToName"), QStringList({": Toko Makmur"}));
    EXPECT_EQ(page.texts("ShipAddress"), QStringList({"Jl. Pasar 1 Bogor"}));
}

TEST_F(BillOfLadingTest, AShipmentWithoutItsCustomerPrintsEmptyValues)
{
    addShipment(52, "00022024", 99999, "NULL", {{10000, 300, 6, "x"}});
    const report::Page& page = printedPage(52);
    EXPECT_EQ(page.texts("OrderNo"), QStringList({": "}));
    EXPECT_EQ(page.texts("Item"), QStringList({"", "", "", "", "", "", ""}));
}

TEST_F(BillOfLadingTest, AMissingOrBrokenReportFileIsAnErrorAndNothingPrints)
{
    addShipment(50, "00012024", 10000, "NULL", {{10000, 300, 6, ""}});
    for (const QByteArray& content : {QByteArray(), QByteArray("<report><band type=\"title\">")}) {
        QFile::remove(reportFile);
        if (!content.isEmpty()) testing_support::writeFileBytes(reportFile, content);
        try {
            sales::printBillOfLading(db(), 50);
            ADD_FAILURE() << "printed without a report file";
        } catch (const report::ReportError& e) {
            EXPECT_TRUE(e.message().contains(content.isEmpty() ? "tidak ditemukan" : "rusak"))
                << e.message().toStdString();
        }
    }
    EXPECT_TRUE(printers.jobs.empty());

    // Without a default printer nothing is tried.
    printers.printerPresent = false;
    EXPECT_THROW(sales::printBillOfLading(db(), 50), std::runtime_error);
    EXPECT_THROW(TfrmBillsOfLadingPrint::printBatch(db(), nullptr), std::runtime_error);
}

TEST_F(BillOfLadingTest, TheShipmentListPrintsOneAndTheBatchThroughThePluggedPrints)
{
    addShipment(50, "00012024", 10000, "NULL", {{10000, 300, 6, ""}});
    addShipment(51, "00022024", 10000, "NULL", {{10000, 200, 4, ""}});
    sales::registerSalesWindows();
    TfrmShipments list(db());
    list.show();
    ASSERT_TRUE(list.query().locate("ShipmentID", 50));
    list.enableRowEntries();
    ASSERT_TRUE(list.mnuPrintBillOfLading->isEnabled());
    list.mnuPrintBillOfLadingClick();
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].document.pages.at(0).texts("OrderNo"), QStringList({": 00012024"}));

    prompter.answers.push_back(services::mrYes);
    testing_support::ModalScript script;
    script.then<TfrmBillsOfLadingPrint>(TfrmBillsOfLadingPrint::InstanceName, [](TfrmBillsOfLadingPrint& d) {
        EXPECT_EQ(d.lblRecordCount->text(), "2 surat jalan yang akan dicetak");
        d.btnOK->click();
        if (d.isVisible()) d.reject();
    });
    list.mnuPrintBillsOfLadingClick();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Shipment WHERE BillOfLadingPrinted = 1").toInt(), 2);
    EXPECT_TRUE(list.query().asBool("BillOfLadingPrinted"));
}

// With the windows plugged in, a new shipment saved where the company invoices shipments at
// once is printed as its bill of lading and invoiced; without that setting it stays unposted.
TEST_F(BillOfLadingTest, ANewShipmentSavedIsPrintedAndInvoicedThroughThePluggedWindows)
{
    sales::registerSalesWindows();
    for (const bool autoInvoice : {true, false}) {
        SCOPED_TRACE(autoInvoice);
        db().exec(std::string("UPDATE Company SET AutoCreateInvoice = ") + (autoInvoice ? "1" : "0"));
        const size_t jobs = printers.jobs.size();
        auto* w = new TfrmShipment(db());
        w->openNew();
        w->show();
        const qint64 id = w->header().asInt("ShipmentID");
        db::Query& h = w->header();
        if (!h.isEditing()) h.edit();
        h.setValue("CustomerID", 10000);
        h.setValue("CarrierID", 1);
        db::Query& l = *w->lines();
        l.append();
        l.setValue("ItemID", 10000);
        l.setValue("QtyShipped", 50);
        l.post();
        QPointer<TfrmShipment> alive(w);
        w->findChild<QPushButton*>("btnOK")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(printers.jobs.size(), jobs + 1);
        const std::string sid = std::to_string(id);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInv WHERE ShipmentID = " + sid).toInt(), autoInvoice ? 1 : 0);
        EXPECT_EQ(scalar("SELECT InvoiceNo IS NOT NULL FROM Shipment WHERE ShipmentID = " + sid).toInt(),
                  autoInvoice ? 1 : 0);
        delete alive.data();
    }
}

// The batch print over three unprinted shipments: SJ-01 with only a freight line, SJ-02 long
// and without a delivery address, SJ-03 with one; a deleted and a printed one stay out.
class BillsOfLadingPrintTest : public BillOfLadingTest {
protected:
    void SetUp() override
    {
        BillOfLadingTest::SetUp();
        addShipment(61, "SJ-01", 10000, "2", {{10003, 1, 0, ""}});
        std::vector<std::tuple<int, double, double, const char*>> many(40, {10000, 1.5, 0, ""});
        addShipment(62, "SJ-02", 10000, "NULL", many);
        addShipment(60, "SJ-03", 10000, "1", {{10000, 2, 0, ""}, {10003, 1, 0, ""}, {10001, 3, 0, ""}});
        addShipment(63, "SJ-00", 10000, "1", {{10000, 2, 0, ""}});
        addShipment(64, "SJ-04", 10000, "1", {{10000, 2, 0, ""}});
        db().exec(
            "UPDATE Shipment SET DeletedAt = '2024-03-06 08:00:00' WHERE ShipmentID = 63;"
            "UPDATE Shipment SET BillOfLadingPrinted = 1 WHERE ShipmentID = 64;"
            "UPDATE Item SET UnitWgtGross = 0.25 WHERE ItemID = 10001");
    }
    QStringList flagged()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT OrderNo FROM Shipment WHERE BillOfLadingPrinted = 1 ORDER BY OrderNo"});
    }
};

TEST_F(BillsOfLadingPrintTest, TwoCopiesAreTwoCompleteRunsAndYesMarksThem)
{
    SeparatorsGuard separators(report_test::english());
    TfrmBillsOfLadingPrint dialog(db());
    EXPECT_EQ(dialog.windowTitle(), "Cetak Daftar Muatan/Surat Jalan");
    EXPECT_EQ(dialog.lblRecordCount->text(), "3 surat jalan yang akan dicetak");
    prompter.answers.push_back(services::mrYes);
    dialog.btnOK->click();

    ASSERT_EQ(printers.dialogs.size(), 1u);
    EXPECT_EQ(printers.dialogs[0].copies, 2);
    EXPECT_FALSE(printers.dialogs[0].collate);
    ASSERT_EQ(printers.jobs.size(), 1u);
    const report::Document& doc = printers.jobs[0].document;
    EXPECT_EQ(doc.landscape, true);
    using report_test::textsOf;
    // SJ-02 continues under the page header on three more pages.
    const QStringList run = {"SJ-01", "SJ-02", "SJ-02", "SJ-02", "SJ-02", "SJ-03"};
    EXPECT_EQ(textsOf(doc, "OrderNo"), run + run);
    // The first run is the original; every shipment of the second is a copy.
    EXPECT_EQ(textsOf(doc, "lblCopy"), QStringList({"", "", "", "-COPY-", "-COPY-", "-COPY-"}));
    // SJ-01 has no stocked line: its heading only. SJ-03 prints its stocked lines in order.
    // The quantity of an item with a unit weight is its weight: 40 lines of 1.5 kg, then 2 kg of
    // Tepung and 3 kg of Gula (0.25 kg a pack).
    EXPECT_EQ(textsOf(doc, "totSExtWeight"), QStringList({"60", "5", "60", "5"}));
    const int pagesPerRun = int(doc.pages.size()) / 2;
    EXPECT_EQ(doc.pages[pagesPerRun - 1].texts("ItemDescription"), QStringList({"Tepung", "Gula"}));
    EXPECT_EQ(doc.pages[pagesPerRun - 1].texts("ExtWeight"), QStringList({"2", "3"}));
    EXPECT_EQ(doc.pages[pagesPerRun - 1].texts("ShipToName"), QStringList({"Gudang"}));
    // SJ-02 runs over its first page; no delivery address shows on any of its pages.
    EXPECT_TRUE(doc.pages[1].texts("lblPageNumber").isEmpty());
    EXPECT_EQ(doc.pages[2].texts("lblPageNumber"), QStringList({"Page 2"}));
    for (int p = 1; p < pagesPerRun - 1; ++p) EXPECT_TRUE(doc.pages[p].texts("ShipToName").isEmpty()) << p;
    EXPECT_FALSE(doc.pages[2].texts("CustomerName").isEmpty());
    EXPECT_EQ(doc.pages[0].texts("companyPhone"), QStringList({"Tlp. 022-1 / 022-2 / 022-4"}));
    EXPECT_EQ(doc.pages[0].texts("companyAddress"), QStringList({"Jl. Merdeka 10, Bandung, Jawa Barat"}));
    EXPECT_EQ(doc.pages[0].texts("blessing"),
              QStringList({"Alhamdulillahirabbil `alamin", "Barokallahu Lana Wa lakum"}));

    EXPECT_EQ(prompter.lastText(), "Apakah surat jalan telah dicetak tanpa masalah?");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(flagged(), QStringList({"SJ-01", "SJ-02", "SJ-03", "SJ-04"}));

    // Nothing left: the count is 0 and "Cetak" closes without printing.
    TfrmBillsOfLadingPrint empty(db());
    EXPECT_EQ(empty.lblRecordCount->text(), "0 surat jalan yang akan dicetak");
    empty.btnOK->click();
    EXPECT_EQ(printers.dialogs.size(), 1u);
    EXPECT_EQ(empty.result(), QDialog::Rejected);
    EXPECT_TRUE(TrptBillOfLadingWQ(db()).render().pages.empty());
}

TEST_F(BillsOfLadingPrintTest, NoMarksNothingAndAChangedShipmentIsSkippedWithOneMessage)
{
    TfrmBillsOfLadingPrint first(db());
    prompter.answers.push_back(services::mrNo);
    first.btnOK->click();
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(first.result(), QDialog::Rejected);
    EXPECT_EQ(flagged(), QStringList({"SJ-04"}));

    TfrmBillsOfLadingPrint second(db());
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    prompter.onMessage = [&](const services::MessageRequest& m) {
        // Another user saves SJ-02 while the question is open.
        if (m.kind == services::MsgKind::Confirmation)
            other->exec("UPDATE Shipment SET UpdateNo = 7 WHERE ShipmentID = 62");
        return m.kind == services::MsgKind::Confirmation ? int(services::mrYes) : int(services::mrOk);
    };
    second.btnOK->click();
    prompter.onMessage = {};
    EXPECT_EQ(prompter.lastText(),
              "Satu atau lebih pengiriman tidak dapat diperbaharui, karena telah diubah atau dihapus sejak data "
              "terakhir ditampilkan.");
    EXPECT_EQ(flagged(), QStringList({"SJ-01", "SJ-03", "SJ-04"}));
    EXPECT_EQ(second.result(), QDialog::Accepted);
}

TEST_F(BillsOfLadingPrintTest, AFailingWriteMarksNone)
{
    testing_support::runScript(db(), 
        "CREATE TRIGGER failMark BEFORE UPDATE OF BillOfLadingPrinted ON Shipment WHEN NEW.ShipmentID = 62"
        " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    TfrmBillsOfLadingPrint dialog(db());
    prompter.answers.push_back(services::mrYes);
    dialog.btnOK->click();
    EXPECT_EQ(flagged(), QStringList({"SJ-04"}));
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_TRUE(prompter.lastText().contains("disk full")) << prompter.lastText().toStdString();
}

}  // namespace
