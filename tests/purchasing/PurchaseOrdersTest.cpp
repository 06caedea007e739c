// The purchase order list: the Outstanding and Work Sheets marks with their captions, the
// vendor and warehouse filter as bound conditions, the find inside the list only, the delete
// of an order with its lines, the vendor's contacts and the order's receipts.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "core/ModalScript.h"
#include "ledger/PickerFixture.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/InvReceiptsForm.h"
#include "purchasing/PurchaseOrdersForm.h"
#include "purchasing/PurchaseOrdersReport.h"
#include "support/TestDoubles.h"

using namespace purchasing_test;

namespace {

// Fixture orders: 10001 and 10002 are On Order (status 2) for vendor 7 at warehouses 1 and 3,
// 10003 is a Work Sheet (status 1) for vendor 10007, and 10004 is Completed (status 3) with one
// receipt. The report check at the end of the first test maps these codes to names.
class PurchaseOrdersTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Only orders 1 and 4 get a line. This lets the delete test see lines removed for one
        // order and kept for the other.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (3, 'Cabang');"
            "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderDate, VendorID, WarehouseID, OrderStatus,"
            " NumberOfReceipts) VALUES"
            " (1, '10001', '2024-03-01', 7, 1, 2, 0), (2, '10002', '2024-03-01', 7, 3, 2, 0),"
            " (3, '10003', '2024-03-02', 10007, 3, 1, 0), (4, '10004', '2024-03-03', 7, 3, 3, 1);"
            "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered) VALUES (1, 1, 2, 1), (4, 1, 2, 1)");
    }
    TfrmPurchaseOrders* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmPurchaseOrders>("frmPurchaseOrders");
        l->show();
        return l;
    }
    // Reads the order numbers in the query's current row order, so each comparison also checks the
    // sort order as well as which rows are present.
    static QStringList shown(TfrmPurchaseOrders* l)
    {
        QStringList numbers;
        for (int row = 0; row < l->query().recordCount(); ++row)
            numbers << l->query().record(row).asString("PurchaseOrderNo");
        return numbers;
    }
    // Finds an action by its object name among the widget's children.
    static QAction* action(QWidget* w, const char* name) { return w->findChild<QAction*>(name); }
};

TEST_F(PurchaseOrdersTest, MarksAndFilterSelectTheRows)
{
    TfrmPurchaseOrders* l = list();
    EXPECT_EQ(l->windowTitle(), "Order Pembelian (Outstanding)");
    EXPECT_EQ(shown(l), (QStringList{"10002", "10001"}));  // newest date first, then the highest number
    // After the second trigger the caption has no mark and all four orders show. So switching Work
    // Sheets on had already switched Outstanding off, and switching it off leaves neither mark
    // set.
    action(l, "mnuWorkSheets")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Pembelian (Work Sheets)");
    EXPECT_EQ(shown(l), QStringList{"10003"});
    action(l, "mnuWorkSheets")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Pembelian");
    EXPECT_EQ(shown(l).size(), 4);

    // A vendor or warehouse of 0 means no choice; the third case lists every vendor's orders at
    // warehouse 3. In the second case, vendor 7 at warehouse 3 while outstanding keeps only 10002:
    // 10001 is at warehouse 1 and 10004 is completed.
    const struct {
        int vendor, warehouse;
        bool outstanding;
        const char* title;
        QStringList rows;
    } cases[] = {
        {7, 0, true, "Order Pembelian (Outstanding, Filter)", {"10002", "10001"}},
        {7, 3, true, "Order Pembelian (Outstanding, Filter)", {"10002"}},
        {0, 3, false, "Order Pembelian (Filter)", {"10004", "10003", "10002"}},
    };
    auto* filter = ui::WindowRegistry::instance().findOrCreate<TfrmPurchaseOrdersFilter>("frmPurchaseOrdersFilter");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Triggering flips the mark, so it is triggered only when its state differs from the case.
        if (action(l, "mnuOutstanding")->isChecked() != c.outstanding) action(l, "mnuOutstanding")->trigger();
        // The first lambda runs while the filter dialog opened by the second is modal. btnOKClick
        // applies both choices and closes the dialog, so control returns to the checks.
        ledger_test::inModal(
            [&](QDialog&) {
                ui::chooseKey(filter->cboVendor, c.vendor);
                ui::chooseKey(filter->cboWarehouse, c.warehouse);
                filter->btnOKClick();
            },
            [&] { return filter->showOver(l); });
        // When both are present, the caption joins the mark and "Filter" with a comma inside the
        // parentheses.
        EXPECT_EQ(l->windowTitle(), c.title);
        EXPECT_EQ(shown(l), c.rows);
    }
    // The printed list takes the rows shown.
    TrptPurchaseOrders report(db(), l->listStatement(), l->listParameters(), l->reportTitle(), false);
    const report::Page page = report.render().pages.at(0);
    EXPECT_EQ(page.texts("PurchaseOrderNo"), (QStringList{"10004", "10003", "10002"}));
    EXPECT_EQ(page.texts("StatusName"), (QStringList{"Completed", "Work Sheet", "On Order"}));
}

TEST_F(PurchaseOrdersTest, DeleteTakesTheLinesAndRefusesAnOrderWithReceipts)
{
    // Order 1 has no receipts, so both its line and its header row are removed.
    purchasing::deletePurchaseOrder(db(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POrdDet WHERE OrderID = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POrder WHERE OrderID = 1").toInt(), 0);
    // Order 4 has NumberOfReceipts 1, so the call throws InputError. Its line still exists
    // afterwards, which shows the refusal comes before any line is deleted.
    EXPECT_THROW(purchasing::deletePurchaseOrder(db(), 4), ui::InputError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POrdDet WHERE OrderID = 4").toInt(), 1);
}

TEST_F(PurchaseOrdersTest, FindLooksOnlyAmongTheListedOrders)
{
    TfrmPurchaseOrders* l = list();  // outstanding: 10001 and 10002 of Sinar
    const struct {
        const char* vendorNo;
        const char* orderNo;
        const char* found;  // nullptr: refused
        const char* message;
    } cases[] = {
        {"S-07", "10001", "10001", ""},
        {"", "10002", "10002", ""},
        {"S-07", "", "10002", ""},  // the vendor's first order in the list's order
        {"K-07", "10001", nullptr, "Order '10001' tidak ditemukan untuk 'Karya D'Jaya'"},
        {"", "10003", nullptr, "Order '10003' tidak ditemukan"},  // a work sheet, not listed
        {"K-07", "", nullptr, "Tidak ada order yang ditemukan untuk 'Karya D'Jaya'"},
        {"ZZ", "", nullptr, "No. Supplier 'ZZ' tidak ditemukan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vendorNo) + "/" + c.orderNo);
        // Starting from the last row means a found order must come from the find moving the
        // cursor. Clearing messages lets successful cases compare lastText to an empty string.
        l->query().last();
        prompter.messages.clear();
        testing_support::ModalScript script;
        // On a refused find, OK leaves the window open, so reject closes it and the triggered
        // action can return.
        script.then<TfrmPurchaseOrdersFind>("frmPurchaseOrdersFind", [&](TfrmPurchaseOrdersFind& f) {
            QTest::keyClicks(f.editVendor, QString::fromLatin1(c.vendorNo));
            f.editOrder->setText(QString::fromLatin1(c.orderNo));
            f.btnOK->click();
            if (f.isVisible()) f.reject();
        });
        action(l, "mnuFind")->trigger();
        // Fails if the find window never appeared and the scripted handler never ran.
        ASSERT_TRUE(script.done());
        EXPECT_EQ(prompter.lastText(), QString::fromLatin1(c.message));
        if (c.found) {
            EXPECT_EQ(l->query().asString("PurchaseOrderNo"), c.found);
        }
    }

    // Delete in the names clears the vendor and its number.
    testing_support::ModalScript script;
    // Typing the vendor number selects Sinar in the name box. Delete in that box must clear both
    // the selection and the typed number.
    script.then<TfrmPurchaseOrdersFind>("frmPurchaseOrdersFind", [&](TfrmPurchaseOrdersFind& f) {
        QTest::keyClicks(f.editVendor, "S-07");
        EXPECT_EQ(f.cboVendor->currentText(), "Sinar");
        QTest::keyClick(f.cboVendor, Qt::Key_Delete);
        EXPECT_EQ(f.cboVendor->currentIndex(), -1);
        EXPECT_EQ(f.editVendor->text(), "");
        f.reject();
    });
    action(l, "mnuFind")->trigger();
    EXPECT_TRUE(script.done());
}

TEST_F(PurchaseOrdersTest, TheVendorsContactsAndTheOrdersReceipts)
{
    // Records each URL the code asks the shell to open, so the e-mail action is checked without a
    // mail program.
    services::RecordingShell shell;
    db().exec(
        "INSERT INTO IReceipt (ReceiptID, ReceiptNo, ReceiptDate, VendorID, WarehouseID, PurchaseOrderNo, Posted,"
        " Printed, UpdateNo) VALUES (1, 'R-1', '2024-03-05', 7, 3, '10004', 0, 0, 1),"
        " (2, 'R-2', '2024-03-06', 7, 3, '10001', 0, 0, 1)");
    TfrmPurchaseOrders* l = list();
    // Turns off the default Outstanding mark, which brings the work sheet 10003 and the completed
    // 10004 into the list.
    action(l, "mnuOutstanding")->trigger();  // every order
    const auto popup = [&](const char* orderNo) {
        EXPECT_TRUE(l->query().locate("PurchaseOrderNo", QString::fromLatin1(orderNo)));
        // Calling aboutToShow directly runs the popup's enabling code without showing the menu.
        QMetaObject::invokeMethod(l->findChild<QMenu*>("popupGrid"), "aboutToShow");
    };
    popup("10003");  // Karya D'Jaya: an e-mail address, no phone
    EXPECT_FALSE(l->mnuPhone->isEnabled());
    ASSERT_TRUE(l->mnuEMail->isEnabled());
    l->mnuEMail->trigger();
    EXPECT_EQ(shell.opened, QStringList({"mailto:k@d.id"}));
    // Order 10003 has NumberOfReceipts 0 and no receipt rows, so the popup receipts entry is off.
    // The main-menu receipts entry stays on.
    EXPECT_FALSE(l->mnuPopupReceipts->isEnabled());
    EXPECT_TRUE(l->mnuReceipts->isEnabled());
    popup("10004");  // Sinar: a phone; the order has receipts
    EXPECT_TRUE(l->mnuPhone->isEnabled());
    EXPECT_FALSE(l->mnuEMail->isEnabled());
    ASSERT_TRUE(l->mnuPopupReceipts->isEnabled());

    // The receipts list opens filtered on order number 10004. Only R-1 carries that number, since
    // R-2 belongs to 10001.
    l->mnuPopupReceipts->trigger();
    auto* receipts = ui::WindowRegistry::instance().findOrCreate<TfrmInvReceipts>("frmInvReceipts");
    ASSERT_TRUE(receipts && receipts->isVisible());
    EXPECT_EQ(receipts->windowTitle(), "Penerimaan Inventori (Filter)");
    ASSERT_EQ(receipts->query().recordCount(), 1);
    EXPECT_EQ(receipts->query().asString("ReceiptNo"), "R-1");
    auto* filter = ui::WindowRegistry::instance().findOrCreate<TfrmInvReceiptsFilter>("frmInvReceiptsFilter");
    EXPECT_EQ(filter->editOrderNo->text(), "10004");
    // An order number is a value, never SQL.
    db().exec("UPDATE POrder SET PurchaseOrderNo = '1'' OR 1=1' WHERE OrderID = 1");
    l->rerunQuery();
    ASSERT_TRUE(l->query().locate("OrderID", 1));
    l->mnuReceipts->trigger();
    EXPECT_EQ(receipts->query().recordCount(), 0);
}

}  // namespace
