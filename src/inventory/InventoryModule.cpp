// The inventory: item types, warehouses and the item master.
#include "inventory/InventoryModule.h"

#include "inventory/ItemSearchForm.h"
#include "inventory/ItemTypesForm.h"
#include "inventory/ItemsForm.h"
#include "inventory/WarehousesForm.h"

namespace inventory {

void registerInventoryWindows()
{
    registerItemTypeWindows();
    registerWarehouseWindows();
    registerItemsWindows();
    registerItemSearchWindow();
}

}  // namespace inventory
