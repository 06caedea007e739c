// Every report of the bank prints every amount whole, at 7 pt or more, up to the money bound:
// the lists of banks, receipts, payments and transfers and the printed vouchers and transfer.

#include "bank/BankModule.h"
#include "bank/BanksReport.h"
#include "support/ReportSweep.h"

namespace {

class BankReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        bank::registerBankWindows();
    }
};

TEST_F(BankReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    sweep({
        // The banks' list prints from code only (its menu does not offer it).
        {.name = "Bank & Kas",
         .make = [] { return std::make_unique<TrptBanks>(company(), false); },
         .printsAmounts = false},
        {.name = "Bank Masuk", .window = "frmBankIns", .count = 2},
        {.name = "Bank Keluar", .window = "frmBankOuts", .count = 2},
        {.name = "Transfer Bank", .window = "frmBankTransfers", .count = 2},
    });
}

}  // namespace
