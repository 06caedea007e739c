#pragma once

namespace manufacturing {

// Makes every window of manufacturing known to the window registry. Called once at start.
void registerManufacturingWindows();

}  // namespace manufacturing
