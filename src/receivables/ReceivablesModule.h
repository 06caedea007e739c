#pragma once
// The receivables' windows, made openable from the main menu.

namespace receivables {

// Registers every window of the receivables with the window registry and plugs in the openers
// other modules call (the price lists of the prices window). Called once at start.
void registerReceivablesWindows();

}  // namespace receivables
