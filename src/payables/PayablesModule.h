#pragma once

namespace payables {

// Makes every window of the payables known to the window registry.
void registerPayablesWindows();

}  // namespace payables
