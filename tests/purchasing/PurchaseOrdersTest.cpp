// The purchase order list: the Outstanding and Work Sheets marks with their captions, the
// vendor and warehouse filter as bound conditions, the find inside the list only, and the
// delete of an order with its lines.

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "ledger/PickerFixture.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/PurchaseOrdersForm.h"
#include "purchasing/PurchaseOrdersReport.h"

using namespace purchasing_test;

namespace {

class PurchaseOrdersTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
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
    static QStringList shown(TfrmPurchaseOrders* l)
    {
        QStringList numbers;
        for (int row = 0; row < l->query().recordCount(); ++row)
            numbers << l->query().record(row).asString("PurchaseOrderNo");
        return numbers;
    }
    static QAction* action(QWidget* w, const char* name) { return w->findChild<QAction*>(name); }
};

TEST_F(PurchaseOrdersTest, MarksAndFilterSelectTheRows)
{
    TfrmPurchaseOrders* l = list();
    EXPECT_EQ(l->windowTitle(), "Order Pembelian (Outstanding)");
    EXPECT_EQ(shown(l), (QStringList{"10002", "10001"}));  // newest date first, then the highest number
    action(l, "mnuWorkSheets")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Pembelian (Work Sheets)");
    EXPECT_EQ(shown(l), QStringList{"10003"});
    action(l, "mnuWorkSheets")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Pembelian");
    EXPECT_EQ(shown(l).size(), 4);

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
        if (action(l, "mnuOutstanding")->isChecked() != c.outstanding) action(l, "mnuOutstanding")->trigger();
        ledger_test::inModal(
            [&](QDialog&) {
                ui::chooseKey(filter->cboVendor, c.vendor);
                ui::chooseKey(filter->cboWarehouse, c.warehouse);
                filter->btnOKClick();
            },
            [&] { return filter->showOver(l); });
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
    purchasing::deletePurchaseOrder(db(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POrdDet WHERE OrderID = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POrder WHERE OrderID = 1").toInt(), 0);
    EXPECT_THROW(purchasing::deletePurchaseOrder(db(), 4), ui::InputError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POrdDet WHERE OrderID = 4").toInt(), 1);
}

}  // namespace
