// The general ledger: chart of accounts, journal vouchers and their posting, totals, history,
// financial statements and the year-end close.
#include "ledger/LedgerModule.h"

#include "core/ModuleLinks.h"
#include "ledger/AccountPickers.h"
#include "ledger/CurrenciesForm.h"
#include "ledger/GLBalancesForm.h"
#include "ledger/GLBudgetForm.h"
#include "ledger/GLHistoryForm.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/GLReportsForm.h"
#include "ledger/JVsForm.h"
#include "ledger/YearEndForm.h"

namespace ledger {

void registerLedgerWindows()
{
    registerAccountWindows();
    registerCurrencyWindows();
    registerJournalWindows();
    registerPickerWindows();
    registerReportWindows();
    registerYearEnd();
    registerBalancesWindows();
    registerHistoryWindows();
    registerBudgetWindows();

    // The company settings' account and currency buttons.
    core::moduleLinks().openAccountsAt = [](std::optional<qint64> id) { openAccountsAt(id); };
    core::moduleLinks().openCurrenciesAt = [](std::optional<qint64> id) {
        openCurrenciesAt(id ? std::optional<int>(static_cast<int>(*id)) : std::nullopt);
    };
}

}  // namespace ledger
