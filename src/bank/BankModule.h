#pragma once
// Bank and cash: the bank and cash accounts and the bank book, made openable from the main
// menu and from the windows of other modules.

namespace bank {

// Registers every window of the module with the window registry. Called once at start.
void registerBankWindows();

}  // namespace bank
