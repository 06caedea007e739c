// Sales orders and shipping: the shipment list with the shipment editor, and the carriers.
#include "sales/SalesModule.h"

#include "sales/ShipmentsForm.h"

namespace sales {

void registerSalesWindows() { registerShipmentWindows(); }

}  // namespace sales
