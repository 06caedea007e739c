#pragma once
// The trial balance ("Neraca Saldo") of one period: one line per combination of account and
// sub-accounts that has ledger totals or a live budget in the year, with the actual change of
// the period and balance at its end beside the budgeted ones, and their totals.
//
// Item names, for the page model: "GLAccountwSubs", "AccountNamewSubs", "AccountTypeName",
// "ActualChange", "ActualBalance", "BudgetChange", "BudgetBalance" per line, "tot" + the four
// amount names on the "Total:" line, "lblPeriod" under the title.

#include <memory>

#include "platform/report/ListReport.h"

namespace ledger {

// The lines of the trial balance, one per combination in the order of account number and
// sub-account codes, the sums exact in money.
std::unique_ptr<report::MemoryDataSource> trialBalanceLines(db::Database& db, int glPeriod, int glYear);

// "Periode: 07/2024".
QString periodCaption(int glPeriod, int glYear);

// The type's name as the trial balance prints it (type 4 is "Biaya" here).
QString trialBalanceTypeName(int accountType);

}  // namespace ledger

class TrptTrialBalance : public report::ListReport {
public:
    TrptTrialBalance(db::Database& db, int glPeriod, int glYear, bool quickReportA4);

    int GLPeriod;
};
