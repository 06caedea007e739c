#pragma once
// Sales orders and shipping: the shipment list with the shipment editor, and the carriers.

namespace sales {

void registerSalesWindows();

}  // namespace sales
