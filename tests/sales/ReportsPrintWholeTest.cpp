// Every report of sales prints every amount and quantity whole, at 7 pt or more, up to the
// money bound: the lists, the sales history, the order and analysis reports in every layout,
// the invoice register, and the printed quote, picking slip, return and bills of lading (the
// layout and the shipped report file).

#include "sales/BillOfLading.h"
#include "sales/BillOfLadingWQReport.h"
#include "sales/SalesAnalysisReports.h"
#include "sales/SalesModule.h"
#include "sales/SalesOrderDocuments.h"
#include "sales/SalesOrderReports.h"
#include "support/ReportSweep.h"

namespace {

class SalesReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        sales::registerSalesWindows();
        // The invoice posted, so that the sales history lists it.
        company().exec("UPDATE ARInv SET Posted = 1 WHERE ARInvoiceID = 1");
    }
    std::unique_ptr<sales::BillOfLading> billOfLading;
};

TEST_F(SalesReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    std::vector<testing_support::SweptReport> table = {
        {.name = "Order Penjualan", .window = "frmSalesOrders", .count = 1},
        {.name = "Pengiriman", .window = "frmShipments", .count = 1, .printsAmounts = false},
        {.name = "Retur Penjualan", .window = "frmSOReturns", .count = 1, .printsAmounts = false},
        {.name = "Histori Penjualan", .window = "frmSalesHistory", .count = 1},
        {.name = "Ekspedisi", .window = "frmCarriers", .count = 1, .printsAmounts = false},
        {.name = "Laporan Order Penjualan", .window = "frmSOReports", .count = 2},
        {.name = "Retur Penjualan Rinci", .make = [] { return std::make_unique<TrptSOReturnDetail>(company(), sales::ShippingReportSelection{}, false); }},
        {.name = "Laporan Penjualan", .window = "frmSalesReports", .count = 9},
        {.name = "Quote", .make = [] { return std::make_unique<TrptQuote>(company(), 1); }},
        {.name = "Picking Slip",
         .make = [] { return std::make_unique<TrptPickingSlip>(company(), 1); }},
        {.name = "Retur", .make = [] { return std::make_unique<TrptSOReturn>(company(), 1); }},
        {.name = "Surat Jalan",
         .make = [] { return std::make_unique<TrptBillOfLadingWQ>(company()); },
         .printsAmounts = false},
        {.name = "BillsOfLanding.fr3", .make = [this] {
             billOfLading = std::make_unique<sales::BillOfLading>(company());
             return billOfLading->report(1);
         },
         .printsAmounts = false},
        {.name = "Register Faktur",
         .make = [] { return std::make_unique<TrptSalesInvoiceRegister>(company(), 4, 2025, false); }},
    };
    // Every layout of the analysis, whatever the wizard offers first.
    for (sales::SalesReport layout :
         {sales::SalesReport::ByType, sales::SalesReport::ByTypeItem, sales::SalesReport::ByTypeItemCust,
          sales::SalesReport::ByCustomer, sales::SalesReport::ByCustTypeItem, sales::SalesReport::BySalesman,
          sales::SalesReport::ByCusType, sales::SalesReport::ByCusTypeCustomer})
        table.push_back({.name = sales::analysisLayout(layout).title, .make = [layout] {
                             return std::make_unique<TrptSalesAnalysis>(
                                 company(), sales::SalesAnalysisQuery(layout, 4, 2025), false);
                         }});
    sweep(table);
}

}  // namespace
