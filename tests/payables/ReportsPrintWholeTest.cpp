// Every report of payables prints every amount whole, at 7 pt or more, up to the money bound:
// the lists of vendors, invoices, payments and opening balances, the reports wizard's reports
// (open payables, histories, aged payables) and the printed cheque, negative amounts too.

#include "payables/APChequeReport.h"
#include "payables/ChequeNumbering.h"
#include "payables/PayablesModule.h"
#include "support/ReportSweep.h"

namespace {

class PayablesReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        payables::registerPayablesWindows();
        // The invoice and the payment in the period the reports choose first; the payment a
        // cheque still to be numbered, which the cheque run prints.
        company().exec(
            "UPDATE APInv SET GLYear = 2025, GLPeriod = 4;"
            "UPDATE APCheq SET GLYear = 2025, GLPeriod = 4, ChequeNo = NULL");
    }
    std::unique_ptr<payables::ChequeNumbering> run;
};

TEST_F(PayablesReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    sweep({
        {.name = "Supplier", .window = "frmVendors", .count = 1, .printsAmounts = false},
        {.name = "Invoice Pembelian", .window = "frmAPInvoices", .count = 1},
        {.name = "Pembayaran", .window = "frmAPCheques", .count = 1},
        {.name = "Saldo Awal Hutang", .window = "frmAPInvoiceBalances", .count = 1},
        {.name = "Tipe Supplier", .window = "frmVendorTypes", .count = 1, .printsAmounts = false},
        {.name = "Laporan Hutang", .window = "frmAPReports", .count = 4},
        {.name = "Cek", .make = [this]() -> std::unique_ptr<report::Report> {
             run = std::make_unique<payables::ChequeNumbering>(company(), 1);
             run->load();
             auto cheque = std::make_unique<TrptAPCheque>(*run);
             EXPECT_EQ(run->number(500, cheque->stubLinesPerPage()), QString());
             return cheque;
         }},
    });
}

}  // namespace
