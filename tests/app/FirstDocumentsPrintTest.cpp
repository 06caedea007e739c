// The first document of every kind a company makes has the identifier 0 (the counters start
// there): on a company file the wizard made, each one's print dialog names it and counts it,
// it prints, its layout renders it and it exports to PDF, just as a later document does.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/CompanyFixture.h"
#include "core/DocumentPrintDialog.h"
#include "core/Session.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/services/AppPaths.h"
#include "purchasing/InvReceiptWQReport.h"
#include "purchasing/InvReceiptsPrintForm.h"
#include "purchasing/PurchaseOrderReport.h"
#include "purchasing/PurchaseOrdersPrintForm.h"
#include "receivables/ARInvoicesPrintForm.h"
#include "receivables/InvoicePrintData.h"
#include "sales/SOReturnPrintForm.h"
#include "sales/SalesOrderDocuments.h"
#include "sales/SalesOrdersPrintForm.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Finds the Invoice.fr3 layout kept with the sources, so the test copies that real layout into the
// company's reports folder instead of building one.
QString shippedInvoiceReport()
{
    // Under a shared compiler cache the file name is relative to the build folder, one above
    // the test programs.
    QFileInfo source(QStringLiteral(__FILE__));
    if (source.isRelative()) source.setFile(QDir(testing_support::testBinDir() + "/..").filePath(source.filePath()));
    // The source sits in tests/app, so ../../reports reaches the reports folder two levels above
    // it.
    return source.dir().absoluteFilePath(QStringLiteral("../../reports/Invoice.fr3"));
}

// Each test gets a wizard-made company holding one seeded document of each kind, every one with
// identifier 0 and not yet printed.
class FirstDocumentsPrintTest : public testing_support::CompanyFixture {
protected:
    // Each kind's jobs count is read before and after its OK click, so a print shows up as growth
    // of this list.
    services::RecordingPrinterService printers;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        openWizardCompany(QStringLiteral("Pertama.abs"), QStringLiteral("PT Pertama"));
        // The reports folder may not exist on a fresh company. ASSERT ends SetUp if it cannot be
        // made, since the copy below would fail.
        ASSERT_TRUE(QDir().mkpath(services::AppPaths::reportsFolder()));
        const QString invoiceReport = services::AppPaths::reportsFolder() + QStringLiteral("/Invoice.fr3");
        // QFile::copy does not overwrite an existing file, so any layout left from an earlier run
        // is removed first.
        QFile::remove(invoiceReport);
        ASSERT_TRUE(QFile::copy(shippedInvoiceReport(), invoiceReport));
        // One document of each kind, each the first: identifier 0, unprinted.
        db().exec(
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID) VALUES"
            " (10000, '1001', 'Toko Makmur', (SELECT MIN(CurrencyID) FROM Currency));"
            "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Suspended) VALUES"
            " (10000, '1001', 'Sinar', (SELECT MIN(CurrencyID) FROM Currency), 0);"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, Sold, Purchased, SalesGLAccountID) VALUES (10000, '1001', 'Tepung',"
            " 1, 1, 0);"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem, Suspended)"
            " VALUES (1, 'T-1', 'Tepung karung', 10000, 10000, 10000, 1, 0);"
            "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, WarehouseID, InvoiceDate, InvoiceAmount, Owing,"
            " GLYear, GLPeriod, Printed, Posted, CurrencyID, UpdateNo) VALUES (0, 10000, '10001',"
            " (SELECT MIN(WarehouseID) FROM Warehse), '2024-03-01', 20000 * 10000, 20000 * 10000, 2024, 3, 0, 0,"
            " (SELECT MIN(CurrencyID) FROM Currency), 1);"
            "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice) VALUES (0, 1, 10000, 2, 10000 * 10000);"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID, Posted,"
            " Printed, UpdateNo) VALUES (0, '1001', 2024, 3, '2024-03-01', 10000, (SELECT MIN(WarehouseID) FROM Warehse),"
            " 0, 0, 1);"
            "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES (0, 1, 1, 5, 10000);"
            "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderDate, VendorID, WarehouseID, FrtPaymentMethod,"
            " OrderStatus, Printed, NumberOfReceipts, UpdateNo, OrderAmount) VALUES (0, '10001', '2024-03-01', 10000,"
            " (SELECT MIN(WarehouseID) FROM Warehse), 1, 2, 0, 0, 1, 10000);"
            "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, UnitCost) VALUES (0, 1, 1, 1, 10000);"
            "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, RequestedShipDate, CustomerID, FrtPaymentMethod,"
            " OrderStatus, PkSlipPrinted, NumberOfShipments, UpdateNo, OrderAmount) VALUES (0, '10001', '2024-03-01',"
            " '2024-03-05', 10000, 1, 2, 0, 0, 1, 10000 * 10000);"
            "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, UnitPrice, Completed) VALUES"
            " (0, 1, 10000, 1, 0, 10000 * 10000, 0);"
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate) VALUES (0, '001', 10000, '2024-03-02');"
            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate, WarehouseID,"
            " Posted, BillOfLadingPrinted, UpdateNo) VALUES (0, '10001', 0, '001', 10000, '2024-03-10',"
            " (SELECT MIN(WarehouseID) FROM Warehse), 0, 0, 1);"
            "INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, ItemID, QtyShipped, QtyReturn) VALUES"
            " (0, 1, 0, 10000, 1, 1)");
    }

    // The session's current database, which is the company opened in SetUp. Because it is static,
    // the lambdas in the test can call it without capturing the fixture.
    static db::Database& db() { return *core::Session::current().database(); }
};

TEST_F(FirstDocumentsPrintTest, EveryKindPrintsPreviewsAndExportsItsFirstDocument)
{
    // An optional that holds 0 is a present identifier, not "none". This is how each dialog and
    // layout is asked for the first document; the quote entry passes a plain 0 instead.
    const std::optional<qint64> first = 0;
    // One row per kind. The name labels the trace and the PDF file, and the factories build a
    // fresh dialog and layout. A null title or count text skips that check for the kind.
    const struct {
        const char* kind;
        std::function<std::unique_ptr<core::DocumentPrintDialog>()> dialog;
        std::function<std::unique_ptr<report::Report>()> layout;
        const char* title;
        const char* counted;
    } kinds[] = {
        {"invoice", [&] { return std::make_unique<TfrmARInvoicesPrint>(db(), first); },
         [&]() -> std::unique_ptr<report::Report> {
             // The print data is kept in a static so it lives on after the lambda returns, while
             // the report built from it is rendered. Each call replaces the data of the previous
             // call.
             static std::unique_ptr<receivables::InvoicePrintData> data;
             data = std::make_unique<receivables::InvoicePrintData>(db(), first);
             return TfrmARInvoicesPrint::loadInvoiceReport(*data);
         },
         nullptr, "1 faktur yang akan dicetak"},
        {"receipt", [&] { return std::make_unique<TfrmInvReceiptsPrint>(db(), first); },
         [&] { return std::make_unique<TrptInvReceiptWQ>(db(), first); }, nullptr,
         "1 penerimaan pembelian yang akan dicetak."},
        {"purchase order", [&] { return std::make_unique<TfrmPurchaseOrdersPrint>(db(), first); },
         [&] { return std::make_unique<TrptPurchaseOrder>(db(), first); }, "Cetak Order Pembelian 10001",
         "1 order pembelian yang akan dicetak."},
        {"picking slip", [&] { return std::make_unique<TfrmPickingSlipsPrint>(db(), first); },
         [&] { return std::make_unique<TrptPickingSlip>(db(), first); }, nullptr, nullptr},
        {"quote", [&] { return std::make_unique<TfrmQuotesPrint>(db(), 0); },
         [&] { return std::make_unique<TrptQuote>(db(), 0); }, nullptr, nullptr},
        {"sales return", [&] { return std::make_unique<TfrmSOReturnPrint>(db(), first); },
         [&] { return std::make_unique<TrptSOReturn>(db(), first); }, nullptr, nullptr},
    };
    // One temporary folder takes the PDF of every kind, each under its own file name.
    testing_support::TempDir out;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        std::unique_ptr<core::DocumentPrintDialog> dialog = k.dialog();
        // A count of 1 shows that identifier 0 was counted as a document. If 0 were taken as "no
        // document", the count would differ.
        EXPECT_EQ(dialog->recordCount(), 1);
        if (k.title) {
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(k.title));
        }
        if (k.counted) {
            EXPECT_EQ(dialog->lblRecordCount->text(), QString::fromUtf8(k.counted));
        }
        // Checked for every kind, including those with no expected title.
        EXPECT_FALSE(dialog->windowTitle().endsWith(' ')) << dialog->windowTitle().toStdString();

        // The preview and the export draw the layout's pages.
        const report::Document document = k.layout()->render();
        // An ASSERT returns from the whole test, so a layout with no pages leaves the later kinds
        // unchecked too.
        ASSERT_FALSE(document.pages.empty());
        // The PDF is named after the kind, for example "purchase order.pdf" in the temporary
        // folder.
        const QString pdf = out.path() + QLatin1Char('/') + QLatin1String(k.kind) + QStringLiteral(".pdf");
        report::exportPdf(document, pdf);
        // A size above 0 shows that the export wrote something for the rendered pages.
        EXPECT_GT(QFileInfo(pdf).size(), 0);

        // Printed, and the print is said to have come out.
        const size_t jobs = printers.jobs.size();
        // Queued before the click, so the dialog's question about the print coming out finds a yes
        // waiting.
        prompter.answers.push_back(services::mrYes);
        dialog->btnOK->click();
        // Compared with the count taken just before, so jobs from earlier kinds cannot satisfy
        // this kind's check.
        EXPECT_GT(printers.jobs.size(), jobs);
    }
    // The invoice and the receipt were seeded with Printed 0, so a 1 here shows their print
    // dialogs marked them printed.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT Printed FROM ARInv WHERE ARInvoiceID = 0"}),
              QStringList{"1"});
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT Printed FROM IReceipt WHERE ReceiptID = 0"}),
              QStringList{"1"});
}

}  // namespace
