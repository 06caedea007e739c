// Sales orders and shipping: the shipment editor, the sales order editor and the bills of
// lading.
#include "sales/SalesModule.h"

#include "sales/BillOfLading.h"
#include "sales/SalesOrderForm.h"
#include "sales/ShipmentForm.h"

namespace sales {

void registerSalesWindows()
{
    registerShipmentWindows();
    registerSalesOrderWindows();
    registerBillOfLadingPrints();
}

}  // namespace sales
