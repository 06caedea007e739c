/*
 * Checks that registering the inventory windows lets the window registry build the item types,
 * warehouses and prices lists by instance name. It also checks that the item editor's type button
 * opens the types list positioned on the item's own type.
 */
#include <QToolButton>

#include "InventoryFixture.h"
#include "core/ModuleOpener.h"
#include "inventory/InventoryModule.h"
#include "inventory/ItemForm.h"
#include "inventory/ItemTypesForm.h"
#include "inventory/PricesForm.h"
#include "inventory/WarehousesForm.h"

using namespace inventory_test;

namespace {

using InventoryModuleTest = InventoryFixture;

TEST_F(InventoryModuleTest, TheMenusInstanceNamesCreateTheirLists)
{
    // Registration must come first so that findOrCreate knows these instance names.
    inventory::registerInventoryWindows();
    auto& registry = ui::WindowRegistry::instance();
    EXPECT_NE(qobject_cast<TfrmItemTypes*>(registry.findOrCreate("frmItemTypes")), nullptr);
    EXPECT_NE(qobject_cast<TfrmWarehouses*>(registry.findOrCreate("frmWarehouses")), nullptr);
    // The prices list is created only after its menu entry is shown to be available to the module
    // opener.
    EXPECT_TRUE(core::ModuleOpener::available(*core::moduleEntry("mnuPricesClick")));
    EXPECT_NE(qobject_cast<TfrmPrices*>(registry.findOrCreate("frmPrices")), nullptr);
}

TEST_F(InventoryModuleTest, TheItemsTypeButtonOpensTheTypesAtTheItemsType)
{
    inventory::registerInventoryWindows();
    // Item 10003 has type 2 in the fixture, so the types list opened by the button must stand on
    // key 2.
    auto* item = qobject_cast<TfrmItem*>(inventory::openItemEditor(10003));   // a service, type "Jasa"
    ASSERT_NE(item, nullptr);
    item->btnItemType->click();
    auto* types = qobject_cast<TfrmItemTypes*>(ui::WindowRegistry::instance().find("frmItemTypes"));
    ASSERT_NE(types, nullptr);
    EXPECT_TRUE(types->isVisible());
    EXPECT_EQ(types->currentKey().toInt(), 2);
}

}  // namespace
