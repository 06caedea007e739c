// Sales orders and shipping: the shipment editor and the bills of lading.
#include "sales/SalesModule.h"

#include "core/Session.h"
#include "sales/BillOfLading.h"
#include "sales/ShipmentForm.h"

namespace sales {

void registerSalesWindows()
{
    registerShipmentWindows();
    shipmentFollowUp().printBillOfLading = [](qint64 shipmentId) {
        if (db::Database* db = core::Session::current().database()) BillOfLading(*db).print(shipmentId);
    };
}

}  // namespace sales
