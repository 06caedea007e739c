// Sales orders and shipping: the shipment editor and the sales order editor.
#include "sales/SalesModule.h"

#include "sales/SOReturnsPostForm.h"
#include "sales/SalesOrderForm.h"
#include "sales/ShipmentForm.h"

namespace sales {

void registerSalesWindows()
{
    registerShipmentWindows();
    registerSalesOrderWindows();
    registerSalesReturnWindows();
}

}  // namespace sales
