// Sales orders and shipping: the shipment editor.
#include "sales/SalesModule.h"

#include "sales/ShipmentForm.h"

namespace sales {

void registerSalesWindows() { registerShipmentWindows(); }

}  // namespace sales
