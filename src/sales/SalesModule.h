#pragma once
// Sales orders and shipping: the shipment editor, the sales order editor and the bills of
// lading.

namespace sales {

void registerSalesWindows();

}  // namespace sales
