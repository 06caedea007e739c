// Every report of the stock prints every amount and quantity whole, at 7 pt or more, up to the
// money bound and the largest quantity the editors take: the lists and the stock reports.

#include "inventory/InvAdjustmentsReport.h"
#include "inventory/InventoryModule.h"
#include "inventory/ItemTypesForm.h"
#include "inventory/ItemsReport.h"
#include "support/ReportSweep.h"

namespace {

class InventoryReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        // The item is made from itself with a resource, so the materials list prints lines.
        company().exec(
            "UPDATE Item SET Manufactured = 1, QtyProducedPerBatch = 2 WHERE ItemID = 10000;"
            "INSERT INTO ItemMtl (ItemID, Seq, MaterialItemID, UtopianQty) VALUES (10000, 1, 10000, 1);"
            "INSERT INTO ItemRes (ItemID, Seq, ResourceID, Hours) VALUES (10000, 1, 1, 1)");
        inventory::registerInventoryWindows();
    }
};

TEST_F(InventoryReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    sweep({
        {.name = "Item", .make = [] {
             return std::make_unique<TrptItems>(company(), QStringLiteral("WHERE DeletedAt IS NULL"),
                                                QStringLiteral("ORDER BY ItemNo"), QVariantMap(), false);
         }},
        {.name = "Item - Material dan Sumber Daya",
         .make = [] { return std::make_unique<TrptItemsMtlRes>(company(), false); }},
        {.name = "Tipe Item",
         .make = [] { return std::make_unique<TrptItemTypes>(company(), false); },
         .printsAmounts = false},
        {.name = "Gudang", .window = "frmWarehouses", .count = 1, .printsAmounts = false},
        {.name = "Harga", .window = "frmPrices", .count = 1},
        {.name = "Histori Stok", .window = "frmInvHistory", .count = 1},
        {.name = "Total Stok", .window = "frmInvTotals", .count = 1},
        {.name = "Stok Opname", .window = "frmPhysicalCount", .count = 1},
        {.name = "Penyesuaian Stok", .window = "frmInvAdjustments", .count = 1, .printsAmounts = false},
        // The opening stock list (the company's opening document among its rows) offers no print:
        // its Cetak does nothing, so the entry is hidden rather than a silent no-op.
        {.name = "Saldo Awal Persediaan", .window = "frmInvAdjustmentsBalance", .count = 0},
        {.name = "Laporan Persediaan", .window = "frmInvReports", .count = 12},
    });
}

}  // namespace
