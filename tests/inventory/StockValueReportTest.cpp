// The stock value reports on a real company file: the valuation of a line, the groups and
// totals of the six layouts, and every selection each of them offers.

#include <gtest/gtest.h>

#include "inventory/StockReportFixture.h"
#include "inventory/StockValueReport.h"

namespace {

using inventory_test::Cabang;
using inventory_test::Pusat;

using db::Money;

// Shared fixture for the layout tests. Its render builds a TrptStockValue for one layout and an
// optional selection, and returns the page document that the tests read back through texts().
class StockValueReportTest : public inventory_test::StockReportFixture {
protected:
    // The default empty selection restricts nothing. The fixture's first offered selection shows
    // this: both stocked items pass, with an empty label.
    static report::Document render(TrptStockValue::Layout layout, const inventory::StockSelection& selection = {})
    {
        TrptStockValue report(db(), layout, false);
        report.setSelection(selection);
        return report.render();
    }
};

// Uses no fixture and no company file. The choice of cost and its rounding are plain functions of
// a costing method, the two costs and a quantity.
TEST(StockValuationTest, TheUnitCostFollowsTheCostingMethodAndTheValueIsRoundedOnce)
{
    // Money raw values carry four decimal places, so 10050 is 1.005 and 20000 is 2. The two costs
    // differ so that each case shows which one was picked.
    const Money standard = Money::fromRaw(10050), average = Money::fromRaw(20000);  // 1.005 and 2
    // Method 2 takes the standard cost, while 1, a null method and the unlisted 7 all fall to the
    // average. The value is the unrounded product rounded once to two places, so -3 × 1.005 =
    // -3.015 gives -3.02, mirroring the positive case.
    const struct {
        QVariant method;
        double quantity;
        Money unitCost;
        Money value;
    } cases[] = {
        {2, 3, standard, Money::fromRaw(30200)},  // 3.015 rounds away from zero to 3.02
        {2, -3, standard, Money::fromRaw(-30200)},       {1, 3, average, Money::fromRaw(60000)},
        {QVariant(), 3, average, Money::fromRaw(60000)}, {7, 0.3333, average, Money::fromRaw(6700)},  // 0.6666 → 0.67
    };
    for (const auto& c : cases) {
        // A null method traces as an empty string.
        SCOPED_TRACE(c.method.toString().toStdString());
        const Money unitCost = inventory::stockUnitCost(c.method, standard, average);
        EXPECT_EQ(unitCost, c.unitCost);
        EXPECT_EQ(inventory::stockValue(unitCost, c.quantity), c.value);
    }
}

TEST_F(StockValueReportTest, LinesAreValuedAtTheirTypesCostAndTotalledPerGroup)
{
    // Item 10001 moves to a type costed by standard, and its average is set far off (9999) so a
    // wrong pick would show. Item 10000 keeps its type, and its lines must show its average 2.50,
    // not its standard 5.
    db().exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Standar', 1, 2);"
        "UPDATE Item SET StandardCost = 10050, WgtAvgCost = 99990000 WHERE ItemID = 10001;"  // 1.005 / 9999
        "UPDATE Item SET ItemTypeID = 3 WHERE ItemID = 10001;"
        "UPDATE Item SET StandardCost = 50000, WgtAvgCost = 25000 WHERE ItemID = 10000;");  // 5 / 2.5
    // Item 10000 sits in two warehouses: (4 + 2) × 2.50 = 15.00. Item 10001 gives 3 × 1.005 =
    // 3.015, shown as 3.02. The report total 18.02 is the sum of the already rounded values.
    onHand(10000, Pusat, 4);
    onHand(10000, Cabang, 2);
    onHand(10001, Pusat, 3);

    const report::Document byItem = render(TrptStockValue::ByItem);
    EXPECT_EQ(texts(byItem, "ItemNo"), (QStringList{"1001", "1002"}));
    EXPECT_EQ(texts(byItem, "Quantity"), (QStringList{"6.00", "3.00"}));
    // The unit cost keeps its third decimal (1.005) where the other costs show two.
    EXPECT_EQ(texts(byItem, "UnitCost"), (QStringList{"2.50", "1.005"}));
    EXPECT_EQ(texts(byItem, "ItemValue"), (QStringList{"15.00", "3.02"}));
    EXPECT_EQ(texts(byItem, "Total"), QStringList{"18.02"});
    EXPECT_EQ(texts(byItem, "lblTotal"), QStringList{"Total:"});

    // Per warehouse: the item's heading on its first line, its total only after two lines.
    const report::Document byWarehouse = render(TrptStockValue::ByItemWhse);
    // Within an item, warehouses run by name, so Cabang precedes Pusat. Only 1001 has two lines (2
    // × 2.50 = 5.00 and 4 × 2.50 = 10.00), so it alone gets a total line.
    EXPECT_EQ(texts(byWarehouse, "ItemNo"), (QStringList{"1001", "1002"}));
    EXPECT_EQ(texts(byWarehouse, "WarehouseName"), (QStringList{"Cabang", "Pusat", "Pusat"}));
    EXPECT_EQ(texts(byWarehouse, "ItemWhseValue"), (QStringList{"5.00", "10.00", "3.02"}));
    EXPECT_EQ(texts(byWarehouse, "lblItemTotal"), QStringList{"Total Item:"});
    EXPECT_EQ(texts(byWarehouse, "ItemTotalQuantity"), QStringList{"6.00"});
    EXPECT_EQ(texts(byWarehouse, "ItemTotalValue"), QStringList{"15.00"});
    EXPECT_EQ(texts(byWarehouse, "Total"), QStringList{"18.02"});

    // The type layout prints only one total per type and no item lines. Its grand-total label
    // differs from the item layout's.
    const report::Document byType = render(TrptStockValue::ByType);
    EXPECT_EQ(texts(byType, "TypeName"), (QStringList{"Barang Dagang", "Standar"}));
    EXPECT_EQ(texts(byType, "TypeTotal"), (QStringList{"15.00", "3.02"}));
    EXPECT_TRUE(texts(byType, "ItemNo").isEmpty());
    EXPECT_EQ(texts(byType, "lblTotal"), QStringList{"Report Total:"});

    // Both layouts nested under the type share the same type totals and grand total. Only the
    // first type-total label is checked.
    for (TrptStockValue::Layout layout : {TrptStockValue::ByTypeItem, TrptStockValue::ByTypeItemWhse}) {
        const report::Document doc = render(layout);
        EXPECT_EQ(texts(doc, "TypeName"), (QStringList{"Barang Dagang", "Standar"}));
        EXPECT_EQ(texts(doc, "TypeTotal"), (QStringList{"15.00", "3.02"}));
        EXPECT_EQ(texts(doc, "lblTypeTotal").value(0), "Total Tipe:");
        EXPECT_EQ(texts(doc, "Total"), QStringList{"18.02"});
    }
}

// The account report groups by the account the postings take: the item's own, else the
// company's default.
TEST_F(StockValueReportTest, TheAccountReportGroupsByTheInventoryAccountThePostingsUse)
{
    // Item 10000 has its own account 1. Item 10001's 0 and item 10002's NULL both fall to the
    // company's default 2. The account totals are therefore 1 × 1.00 and 1 × 2.00 + 1 × 3.00 =
    // 5.00.
    db().exec(
        "UPDATE Company SET DfltInventoryGLAccountID = 2;"
        "UPDATE Item SET InventoryGLAccountID = 1, WgtAvgCost = 10000 WHERE ItemID = 10000;"
        "UPDATE Item SET InventoryGLAccountID = 0, WgtAvgCost = 20000 WHERE ItemID = 10001;"
        "UPDATE Item SET InventoryGLAccountID = NULL, WgtAvgCost = 30000 WHERE ItemID = 10002;");
    onHand(10000, Pusat, 1);
    onHand(10001, Pusat, 1);
    onHand(10002, Cabang, 1);
    const report::Document doc = render(TrptStockValue::ByGLAccountItem);
    EXPECT_EQ(texts(doc, "GLAccount"), (QStringList{"1100", "1200"}));
    EXPECT_EQ(texts(doc, "AccountName"), (QStringList{"Kas", "Bank"}));
    EXPECT_EQ(texts(doc, "ItemNo"), (QStringList{"1001", "1002", "1003"}));
    EXPECT_EQ(texts(doc, "AccountTotal"), (QStringList{"1.00", "5.00"}));
    EXPECT_EQ(texts(doc, "Total"), QStringList{"6.00"});
}

// Every selection each report offers runs against its query; deleted items never show, and
// shipped quantities are not taken off.
TEST_F(StockValueReportTest, EverySelectionRunsAndDeletedItemsNeverShow)
{
    // Stocks 1001 and 1004 in Pusat and 1002 in Cabang, then deletes 1002.
    const std::vector<Selection> selections = offeredSelections();
    // Six of item 1001's ten in Pusat are marked shipped. The final check shows they are still
    // counted.
    inventory::StockLedger(db()).changeShipped(10000, Pusat, 6);
    // Gives the account layout a default account to group items under that have none of their own.
    db().exec("UPDATE Company SET DfltInventoryGLAccountID = 1");
    for (const Selection& s : selections) {
        SCOPED_TRACE(s.label.toStdString());
        // Walks the layout values from ByItem to ByGLAccountItem as a contiguous range of
        // integers.
        for (int layout = TrptStockValue::ByItem; layout <= TrptStockValue::ByGLAccountItem; ++layout) {
            SCOPED_TRACE(layout);
            const report::Document doc = render(static_cast<TrptStockValue::Layout>(layout), s.selection);
            // The type layout prints no item numbers, so only its selection label is checked.
            if (layout != TrptStockValue::ByType) {
                EXPECT_EQ(texts(doc, "ItemNo"), s.items);
            }
            // The type-item-warehouse layout prints an empty selection label whatever was chosen.
            EXPECT_EQ(texts(doc, "lblSelection"),
                      QStringList{layout == TrptStockValue::ByTypeItemWhse ? QString() : s.label});
        }
    }
    // 1001 still shows 10.00 with six shipped. The deleted 1002 is absent even with no selection.
    EXPECT_EQ(texts(render(TrptStockValue::ByItem), "Quantity"), (QStringList{"10.00", "4.00"}));
}

}  // namespace
