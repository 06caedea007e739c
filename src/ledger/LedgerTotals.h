#pragma once
// The yearly ledger totals (`GLActual`) follow the history (`GLHist`): whatever lines a run
// writes into the history or takes out of it move the totals by their amounts, in one go.

#include <functional>
#include <string>

#include "platform/db/Database.h"

namespace ledger {

enum class TotalsDirection { Add, TakeOut };

// Moves the totals by the history lines `condition` selects (a fixed condition of the
// caller over `GLHist`; `bind` binds its parameters). Lines of a period outside 1 … 12 have
// no total and change nothing. The totals keep one row per account and year: the first row
// found for the pair, whatever sub-accounts it carries, takes the amounts; a missing one is
// created with empty sub-accounts, marked "A", holding only the periods that received an
// amount. Runs inside the caller's transaction.
void moveTotalsByHistory(db::Database& db, const std::string& condition, TotalsDirection direction,
                         const std::function<void(db::Statement&)>& bind = {});

}  // namespace ledger
