#pragma once
// Sales orders and shipping: the shipment editor.

namespace sales {

void registerSalesWindows();

}  // namespace sales
