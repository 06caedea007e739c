// Every report of production prints every amount and quantity whole, at 7 pt or more, up to
// the money bound and the largest quantity the editors take: the lists, the production
// reports and the printed bills of materials.

#include "manufacturing/BillofMtlReport.h"
#include "manufacturing/ManufacturingModule.h"
#include "support/ReportSweep.h"

namespace {

class ManufacturingReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        manufacturing::registerManufacturingWindows();
    }
};

TEST_F(ManufacturingReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    sweep({
        {.name = "Sumber Daya", .window = "frmResources", .count = 1},
        {.name = "Order Produksi", .window = "frmMfgOrders", .count = 1},
        {.name = "Penerimaan Produksi", .window = "frmMfgReceipts", .count = 1},
        // Order status, usage by receipt, quantity available, usage by receipt in detail and by
        // item; the small company's items need nothing, so quantity available prints no lines.
        {.name = "Laporan Produksi", .window = "frmMfgReports", .count = 5, .printsAmounts = false},
        {.name = "Bill of Material", .make = [] {
             return std::make_unique<TrptBillofMtl>(company(), manufacturing::BillSelection::ofReceipt(1), false);
         }},
    });
}

}  // namespace
