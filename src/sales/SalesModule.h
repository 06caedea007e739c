#pragma once
// Sales orders and shipping: the shipment editor, the invoice creation from shipments and the
// sales order editor.

namespace sales {

void registerSalesWindows();

}  // namespace sales
