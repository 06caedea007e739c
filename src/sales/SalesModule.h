#pragma once
// Sales orders and shipping: the shipment editor and the invoice creation from shipments.

namespace sales {

void registerSalesWindows();

}  // namespace sales
