// The general ledger: chart of accounts, journal vouchers and their posting, totals, history,
// financial statements and the year-end close.
#include "ledger/LedgerModule.h"

#include "ledger/CurrenciesForm.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/JVsForm.h"

namespace ledger {

void registerLedgerWindows()
{
    registerAccountWindows();
    registerCurrencyWindows();
    registerJournalWindows();
}

}  // namespace ledger
