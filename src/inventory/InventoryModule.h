#pragma once
// The inventory's windows, made openable from the main menu.

namespace inventory {

// Registers every window of the inventory with the window registry. Called once at start.
void registerInventoryWindows();

}  // namespace inventory
