#pragma once
// Sales orders and shipping: the shipments with their list and carriers, the invoice creation
// from shipments, the bills of lading and the sales order editor.

namespace sales {

void registerSalesWindows();

}  // namespace sales
