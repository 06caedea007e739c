// Every report of receivables prints every amount whole, at 7 pt or more, up to the money
// bound: the lists of customers, invoices, payments and opening balances, the masters' lists,
// the reports wizard's reports (statements, aged receivables and the customers' history) and
// the printed invoice of the shipped report file.

#include "platform/report/Report.h"
#include "receivables/ARInvoicesPrintForm.h"
#include "receivables/CusTypeForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/InvoicePrintData.h"
#include "receivables/PriceListForm.h"
#include "receivables/ReceivablesModule.h"
#include "receivables/SalesmanForm.h"
#include "support/ReportSweep.h"

namespace {

class ReceivablesReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        receivables::registerReceivablesWindows();
        // The customer takes statements, so that they print.
        company().exec("UPDATE Customer SET PrintStatement = 1");
    }
    std::unique_ptr<receivables::InvoicePrintData> invoiceData;
};

TEST_F(ReceivablesReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    sweep({
        // The masters' lists print no money; they are rendered all the same.
        {.name = "Konsumen",
         .make = [] {
             TfrmCustomers list(company());
             return std::make_unique<TrptCustomers>(company(), list.query().condition(), list.query().order(),
                                                    list.listParameters(), false);
         },
         .printsAmounts = false},
        {.name = "Salesman", .make = [] { return std::make_unique<TrptSalesmen>(company(), false); },
         .printsAmounts = false},
        {.name = "Tipe Konsumen", .make = [] { return std::make_unique<TrptCusTypes>(company(), false); },
         .printsAmounts = false},
        {.name = "Daftar Harga", .make = [] { return std::make_unique<TrptPriceLists>(company(), false); },
         .printsAmounts = false},
        {.name = "Faktur", .window = "frmARInvoices", .count = 1},
        {.name = "Pembayaran", .window = "frmARPayments", .count = 1},
        {.name = "Saldo Awal Piutang", .window = "frmARInvoiceBalances", .count = 1},
        {.name = "Pajak", .window = "frmTaxes", .count = 1, .printsAmounts = false},
        {.name = "Laporan Piutang", .window = "frmARReports", .count = 4},
        {.name = "Invoice.fr3", .make = [this] {
             invoiceData = std::make_unique<receivables::InvoicePrintData>(company(), 1);
             return TfrmARInvoicesPrint::loadInvoiceReport(*invoiceData);
         }},
    });
}

}  // namespace
