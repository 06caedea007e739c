#pragma once

namespace purchasing {

// Makes every window of the purchasing known to the window registry.
void registerPurchasingWindows();

}  // namespace purchasing
