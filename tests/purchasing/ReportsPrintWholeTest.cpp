// Every report of purchasing prints every amount and quantity whole, at 7 pt or more, up to
// the money bound: the lists of orders, receipts, returns and vendor items, the purchase
// reports (order status and detail, receipt and return detail) and the printed order and
// receipt.

#include "purchasing/InvReceiptWQReport.h"
#include "purchasing/PurchaseOrderReport.h"
#include "purchasing/PurchasingModule.h"
#include "support/ReportSweep.h"

namespace {

class PurchasingReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        purchasing::registerPurchasingWindows();
        // The order has a vendor, a line still to receive and its amount; the item is of an
        // inventory type, so that the quantities available print.
        company().exec(
            "UPDATE POrder SET VendorID = 10000, OrderAmount = 10000;"
            "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, QtyReceived, UnitCost) VALUES (1, 1, 1, 2, 1, 10000);"
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory) VALUES (1, 'Bahan', 1);"
            "UPDATE Item SET ItemTypeID = 1");
    }
};

TEST_F(PurchasingReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    sweep({
        {.name = "Order Pembelian", .window = "frmPurchaseOrders", .count = 1},
        {.name = "Penerimaan", .window = "frmInvReceipts", .count = 1, .printsAmounts = false},
        {.name = "Retur Pembelian", .window = "frmPOReturns", .count = 1, .printsAmounts = false},
        {.name = "Item Supplier", .window = "frmVendorItems", .count = 1},
        {.name = "Laporan Pembelian", .window = "frmPOReports", .count = 4},
        {.name = "Cetak Order Pembelian",
         .make = [] { return std::make_unique<TrptPurchaseOrder>(company(), std::optional<qint64>(1)); }},
        {.name = "Cetak Penerimaan",
         .make = [] { return std::make_unique<TrptInvReceiptWQ>(company(), std::optional<qint64>(1)); }},
    });
}

}  // namespace
