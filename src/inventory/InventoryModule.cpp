// The inventory: item types, warehouses, the item master, the selling prices and the stock
// adjustments with opening stock, the stock totals and the stock history, and the inventory reports.
#include "inventory/InventoryModule.h"

#include "inventory/InvAdjustmentsForm.h"
#include "inventory/InvHistoryForm.h"
#include "inventory/InvReportsForm.h"
#include "inventory/InvTotalsForm.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemTypesForm.h"
#include "inventory/ItemsForm.h"
#include "inventory/PhysicalCountForm.h"
#include "inventory/PricesForm.h"
#include "inventory/WarehousesForm.h"

namespace inventory {

void registerInventoryWindows()
{
    registerItemTypeWindows();
    registerWarehouseWindows();
    registerItemsWindows();
    registerItemSearchWindow();
    registerPricesWindows();
    registerAdjustmentWindows();
    registerReportWindows();
    registerInvTotalsWindows();
    registerInvHistoryWindows();
    registerPhysicalCountWindows();
}

}  // namespace inventory
