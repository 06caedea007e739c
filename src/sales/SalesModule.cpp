// Sales orders and shipping: the shipment editor and the sales analysis.
#include "sales/SalesModule.h"

#include "sales/SalesReportsForm.h"
#include "sales/ShipmentForm.h"

namespace sales {

void registerSalesWindows()
{
    registerShipmentWindows();
    registerSalesReportWindows();
}

}  // namespace sales
