// The inventory: item types, warehouses, the item master and the selling prices.
#include "inventory/InventoryModule.h"

#include "inventory/ItemSearchForm.h"
#include "inventory/ItemTypesForm.h"
#include "inventory/ItemsForm.h"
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
}

}  // namespace inventory
