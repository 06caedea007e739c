#pragma once
// The general ledger's windows, made openable from the main menu.

namespace ledger {

// Registers every window of the ledger with the window registry. Called once at start.
void registerLedgerWindows();

}  // namespace ledger
