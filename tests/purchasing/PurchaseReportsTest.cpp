// The purchasing reports and their wizard on a real company file: which receipts, receipt
// lines and return lines each selection lists, the labels under the title, the line amounts
// and totals, and the wizard's pages, printer check and preview.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "core/MainMenu.h"
#include "core/ModuleOpener.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/POReportsForm.h"
#include "purchasing/PurchaseReports.h"
#include "purchasing/PurchasingFixture.h"
#include "support/TestDoubles.h"

namespace {

using purchasing::PurchaseReportSelection;

// Vendor and item ids are separate ranges, so Abadi (a vendor) and Tepung (an item) can share
// 10000.
constexpr int Abadi = 10000, Sinar = 7, Karya = 10007, Tepung = 10000, Gula = 10001;

class PurchaseReportsTest : public purchasing_test::PurchasingFixture {
protected:
    // Receipt 1004 names warehouse 9, which has no Warehse row. Return 2002 is deleted, so only
    // return 2001 is live.
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Receipt 1003 is deleted; 1002 is not posted; its second line has its own description.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, ReceiptDate, VendorID, WarehouseID, OrderAmount, Posted,"
            " DeletedAt) VALUES"
            " (1, '1001', '2024-03-01', 10000, 1, 1000000, 1, NULL),"
            " (2, '1002', '2024-03-02', 7, 1, 500000, 0, NULL),"
            " (3, '1003', '2024-03-03', 7, 1, 700000, 1, '2024-03-04 10:00:00'),"
            " (4, '1004', '2024-03-04', 10007, 9, 200000, 1, NULL);"
            "INSERT INTO IRecDet (ReceiptID, Seq, QtyReceived, VItemID, UnitCost, ItemOvDesc) VALUES"
            " (1, 1, 4, 1, 250000, NULL),"
            " (2, 1, 2.5, 2, 123450, NULL), (2, 2, 1, 2, 10000, 'Gula khusus'),"
            " (3, 1, 7, 1, 100000, NULL),"
            " (4, 1, 1, 5, 200000, NULL);"
            "INSERT INTO POReturn (ReturnID, ReturnNo, ReturnDate, ReceiptID, ReceiptNo, VendorID, Posted, DeletedAt)"
            " VALUES (1, '2001', '2024-04-01', 2, '1002', 7, 1, NULL), (2, '2002', '2024-04-02', 1, '1001', 10000, 0,"
            " '2024-04-03 08:00:00');"
            "INSERT INTO PORetDet (ReturnID, Seq, VItemID, QtyReturn, UnitCost, ItemOvDesc) VALUES"
            " (1, 1, 2, 1.5, 123450, NULL), (2, 1, 1, 1, 250000, NULL);");
    }

    // Collects a named item's texts from every page in order, so a report running past one page
    // still compares as one list.
    static QStringList texts(const report::Document& doc, const char* item)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }
    // A vendor or item of 0 means none chosen. The names are only the text the report prints under
    // its title.
    static PurchaseReportSelection chosen(int vendor, const char* vendorName, int item, const char* itemText)
    {
        return {vendor, QString::fromUtf8(vendorName), item, QString::fromUtf8(itemText)};
    }
};

TEST_F(PurchaseReportsTest, TheReceiptsReportListsTheChosenVendorsAndItemsLiveReceipts)
{
    // Stored amounts are 10,000 times the printed value. Receipt 1001's 1000000 prints as 100.00,
    // and the unfiltered total 100 + 50 + 20 = 170.00 leaves out deleted receipt 1003's 700000.
    const struct {
        PurchaseReportSelection selection;
        QStringList receipts;
        QString label, total;
    } cases[] = {
        {chosen(0, "", 0, ""), {"1001", "1002", "1004"}, "", "170.00"},
        {chosen(Sinar, "Sinar", 0, ""), {"1002"}, "Vendor: Sinar", "50.00"},
        {chosen(0, "", Tepung, "Tepung"), {"1001"}, "Item: Tepung", "100.00"},
        {chosen(Abadi, "Abadi Jaya", Tepung, "Tepung"), {"1001"}, "Vendor: Abadi Jaya     Item: Tepung", "100.00"},
        {chosen(Karya, "Karya D'Jaya", 0, ""), {"1004"}, "Vendor: Karya D'Jaya", "20.00"},
        {chosen(Karya, "Karya D'Jaya", Tepung, "Tepung"), {}, "Vendor: Karya D'Jaya     Item: Tepung", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const report::Document doc = TrptPurchaseOrderStatus(db(), c.selection, false).render();
        EXPECT_EQ(texts(doc, "ReceiptNo"), c.receipts);
        EXPECT_EQ(texts(doc, "lblSelection"), QStringList{c.label});
        if (!c.total.isEmpty()) {
            EXPECT_EQ(texts(doc, "totOrderAmount"), QStringList{c.total});
        }
    }
    // The columns of one receipt; a warehouse that is gone prints empty.
    const report::Document doc = TrptPurchaseOrderStatus(db(), chosen(Karya, "Karya D'Jaya", 0, ""), false).render();
    EXPECT_EQ(texts(doc, "VendorName"), QStringList{"Karya D'Jaya"});
    // The receipt still lists although its warehouse row is missing; only the warehouse name is
    // empty.
    EXPECT_EQ(texts(doc, "WarehouseName"), QStringList{""});
    EXPECT_EQ(texts(doc, "ReceiptDate"), QStringList{"04 Mar 24"});
    EXPECT_EQ(texts(doc, "OrderAmount"), QStringList{"20.00"});
}

TEST_F(PurchaseReportsTest, TheLineReportsAmountEachLineInCentsAndBlankTheDescriptionALineOverrides)
{
    const report::Document lines = TrptPurchaseOrderDetail(db(), chosen(Sinar, "Sinar", 0, ""), false).render();
    // This report labels the vendor "Supplier:", where the receipts report says "Vendor:".
    EXPECT_EQ(texts(lines, "lblSelection"), QStringList{"Supplier: Sinar"});
    EXPECT_EQ(texts(lines, "ReceiptNo"), (QStringList{"1002", "1002"}));
    // The second line has its own ItemOvDesc, so the item's description column is blank for it.
    EXPECT_EQ(texts(lines, "VItemDescription"), (QStringList{"Gula Pasir", ""}));
    EXPECT_EQ(texts(lines, "QtyReceived"), (QStringList{"2.50", "1.00"}));
    EXPECT_EQ(texts(lines, "UnitCost"), (QStringList{"12.345", "1.00"}));
    // 2.5 x 12.345 = 30.8625, kept in cents as the receipt keeps it.
    EXPECT_EQ(texts(lines, "ExtAmount"), (QStringList{"30.86", "1.00"}));
    // The total is the sum of the rounded line amounts: 30.86 + 1.00.
    EXPECT_EQ(texts(lines, "totExtAmount"), QStringList{"31.86"});

    // With only an item: that item's lines of live receipts.
    const report::Document tepung = TrptPurchaseOrderDetail(db(), chosen(0, "", Tepung, "Tepung"), false).render();
    EXPECT_EQ(texts(tepung, "ReceiptNo"), QStringList{"1001"});
    EXPECT_EQ(texts(tepung, "lblSelection"), QStringList{"Item: Tepung"});
    // Tepung's only live line is 4 × 250000 = 1000000, printed as 100.00. Deleted receipt 1003's
    // line of 7 is left out.
    EXPECT_EQ(texts(tepung, "totExtAmount"), QStringList{"100.00"});

    // Returns: live ones only, with their date.
    const report::Document returns = TrptPOReturnDetail(db(), chosen(0, "", 0, ""), false).render();
    EXPECT_EQ(texts(returns, "ReturnNo"), QStringList{"2001"});
    EXPECT_EQ(texts(returns, "ReturnDate"), QStringList{"01 Apr 24"});
    // 1.5 × 123450 = 185175, which is 18.5175 and prints rounded as 18.52.
    EXPECT_EQ(texts(returns, "ExtAmount"), QStringList{"18.52"});
    EXPECT_EQ(texts(returns, "totExtAmount"), QStringList{"18.52"});
    const report::Document gula = TrptPOReturnDetail(db(), chosen(Sinar, "Sinar", Gula, "Gula"), false).render();
    EXPECT_EQ(texts(gula, "lblSelection"), QStringList{"Supplier: Sinar     Item: Gula"});
    EXPECT_EQ(texts(gula, "ReturnNo"), QStringList{"2001"});
}

// The printers member's printerPresent flag is what the wizard's printer check sees in these
// tests.
class POReportsFormTest : public PurchaseReportsTest {
protected:
    void SetUp() override
    {
        PurchaseReportsTest::SetUp();
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmPOReports>("frmPOReports");
        ASSERT_TRUE(wizard);
        wizard->show();
        QApplication::setActiveWindow(wizard);
    }
    void TearDown() override
    {
        // Closes previews and runs their deferred deletes, so one test's preview windows are not
        // found by the next test's previews().
        TfrmPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PurchaseReportsTest::TearDown();
    }
    // Selecting a list row and pressing Next moves the wizard from the list page to that report's
    // choices page.
    void choose(int report)
    {
        wizard->lboReports->setCurrentRow(report);
        wizard->btnNext->click();
    }
    // Only visible previews count, so a preview that is closed but not yet deleted is skipped.
    static std::vector<TfrmPreview*> previews()
    {
        std::vector<TfrmPreview*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) out.push_back(p);
        return out;
    }

    services::ScriptedPrompter prompter;
    services::RecordingPrinterService printers;
    TfrmPOReports* wizard = nullptr;
};

TEST_F(POReportsFormTest, EachReportOffersItsChoicesAndThePreviewGoesBackToTheListKeepingThem)
{
    EXPECT_EQ(wizard->windowTitle(), "Laporan Order pembelian");
    ASSERT_EQ(wizard->lboReports->count(), 4);
    EXPECT_EQ(wizard->lboReports->currentRow(), 0);
    EXPECT_FALSE(wizard->btnBack->isEnabled());

    const struct {
        int report;
        bool vendor, itemType, belowMin;
    } offers[] = {{TfrmPOReports::Receipts, true, false, false},
                  {TfrmPOReports::ReceiptLines, true, false, false},
                  {TfrmPOReports::ReturnLines, true, false, false},
                  {TfrmPOReports::StockItems, false, true, true}};
    // The three purchasing reports offer a vendor; stock items offers an item type and a
    // below-minimum box instead. Every report offers an item, and focus lands on the first box
    // offered.
    for (const auto& o : offers) {
        SCOPED_TRACE(o.report);
        choose(o.report);
        EXPECT_EQ(wizard->lblReportTitle->text(), wizard->lboReports->item(o.report)->text());
        EXPECT_EQ(wizard->btnNext->text(), "&Preview");
        EXPECT_EQ(wizard->cboVendor->isVisible(), o.vendor);
        EXPECT_EQ(wizard->cboItemType->isVisible(), o.itemType);
        EXPECT_EQ(wizard->chkBelowMin->isVisible(), o.belowMin);
        EXPECT_TRUE(wizard->cboItem->isVisible());
        EXPECT_EQ(wizard->focusWidget(), o.vendor ? wizard->cboVendor : wizard->cboItemType);
        wizard->btnBack->click();
        EXPECT_TRUE(wizard->PanelReports->isVisible());
    }

    // Without a printer the choices page stays and nothing opens.
    choose(TfrmPOReports::Receipts);
    ui::chooseKey(wizard->cboVendor, Sinar);
    // With no printer, Next shows a message, stays on the choices page and opens no preview. With
    // the printer back, the same Next opens a preview and returns to the list.
    printers.printerPresent = false;
    wizard->btnNext->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Default printer tidak ditemukan."));
    EXPECT_TRUE(wizard->PanelOptions->isVisible());
    EXPECT_TRUE(previews().empty());
    printers.printerPresent = true;

    wizard->btnNext->click();
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    ASSERT_EQ(previews().size(), 1u);
    const report::Document& doc = previews().front()->document();
    EXPECT_EQ(doc.title, "Penerimaan Pembelian");
    EXPECT_EQ(texts(doc, "ReceiptNo"), QStringList{"1002"});
    EXPECT_EQ(texts(doc, "lblSelection"), QStringList{"Vendor: Sinar"});
    // The choices are kept for the next report.
    EXPECT_EQ(ui::chosenKey(wizard->cboVendor), Sinar);

    // The menu entry checks its right and shows the one wizard again, on its list, emptied.
    QString right;
    // The right check records which right was asked for and grants it.
    core::ModuleOpener opener([&](const QString& asked, const QString&) {
        right = asked;
        return true;
    });
    wizard->btnCancel->click();
    EXPECT_FALSE(wizard->isVisible());
    // The menu returns the same wizard, on its list page with the vendor reset to 0. Returning
    // from a preview, by contrast, kept the vendor.
    EXPECT_EQ(opener.open(*core::moduleEntry("mnuPOReportsClick")), wizard);
    EXPECT_EQ(right, "POReports");
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    EXPECT_EQ(ui::chosenKey(wizard->cboVendor), 0);
}

TEST_F(POReportsFormTest, StockItemsOpensTheQuantityAvailableReportWithTheTypeItemAndBelowMinimum)
{
    // Adds one inventory item type and sets every item's minimum to 5. The lookup table is
    // refreshed if open, so the type box can offer type 1.
    db().exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory) VALUES (1, 'Bahan', 1);"
        "UPDATE Item SET ItemTypeID = 1, MinimumQty = 5");
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblItemType"));
    wizard->hide();
    wizard->show();
    choose(TfrmPOReports::StockItems);
    ui::chooseKey(wizard->cboItemType, 1);
    ui::chooseKey(wizard->cboItem, Tepung);
    wizard->chkBelowMin->setChecked(true);
    wizard->btnNext->click();
    ASSERT_EQ(previews().size(), 1u);
    const report::Document& doc = previews().front()->document();
    // Type, item and the below-minimum note are joined by five spaces. Item 1001 is the stock
    // number Tepung is sold under, and its row carries the "***" mark.
    EXPECT_EQ(texts(doc, "lblSelection"), QStringList{"Tipe: Bahan     Item: Tepung     Dibawah stok min"});
    EXPECT_EQ(texts(doc, "ItemNo"), QStringList{"1001"});
    EXPECT_EQ(texts(doc, "StartMark"), QStringList{"***"});
}

}  // namespace
