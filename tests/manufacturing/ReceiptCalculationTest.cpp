// The lines of a production receipt computed from a bill of materials.

#include <gtest/gtest.h>

#include "ManufacturingFixture.h"
#include "manufacturing/ReceiptCalculation.h"

using namespace manufacturing_test;

namespace {

// Wraps a raw fixed-point amount; the case comment below reads raw 25000 as 2.50, so one raw unit
// is a ten-thousandth.
db::Money money(int64_t raw) { return db::Money::fromRaw(raw); }

// Joins a line's fields with '|' in the order of the expected strings, with money as raw units, so
// a failed comparison shows which field differs.
QString describe(const manufacturing::ReceiptMaterialLine& l)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(l.materialItemId)
        .arg(l.warehouseId)
        .arg(l.qtyFormula)
        .arg(l.qtyUsed)
        .arg(l.unitCost.raw())
        .arg(l.unitFormulaPrice.raw())
        .arg(l.unitPrice.raw());
}

QStringList describe(const std::vector<manufacturing::ReceiptMaterialLine>& lines)
{
    QStringList out;
    for (const auto& l : lines) out << describe(l);
    return out;
}

TEST(ReceiptCalculationTest, TheBillGivesTheLinesForTheBatches)
{
    inventory::BillOfMaterials bill;
    // Only rows with a positive quantity give lines: the zero and negative formula rows and the
    // zero material row give none, while the resource with 0 hours still gives a line.
    bill.formula = {{1, 20, 2}, {2, 0, 0}, {3, -5, 0}};
    bill.materials = {{4, 4, 0}, {5, 0, 0}};
    bill.resources = {{1, 2, QStringLiteral("Mixing")}, {2, 0, QStringLiteral("Tunggu")}};
    // Costs are known only for items 1 and 4, the two items that make lines.
    const std::map<qint64, db::Money> costs{{1, money(25000)}, {4, money(12500)}};
    const struct {
        const char* name;
        double batches;
        double produced;
        QStringList formula, materials;  // item|warehouse|qtyFormula|qtyUsed|unitCost|unitFormulaPrice|unitPrice
        std::vector<double> hours;
    } cases[] = {
        // 3 × 50 = 150; 20 % at 2.50: 0.2, 30 used, 0.50 per unit, 75.00; 4 per batch at 1.25: 12 and 15.00.
        {"three batches", 3, 150, {"1|9|0.2|30|25000|5000|750000"}, {"4|9|4|12|12500|12500|150000"}, {6, 0}},
        {"four batches replace every line",
         4,
         200,
         {"1|9|0.2|40|25000|5000|1000000"},
         {"4|9|4|16|12500|12500|200000"},
         {8, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 50 is the quantity per batch and 9 the warehouse every line carries; for four batches 4
        // × 50 = 200 produced, 0.2 × 200 = 40 used, and 40 × 25000 = 1000000 raw as the line's
        // unitPrice.
        const auto lines = manufacturing::calculateReceipt(bill, costs, c.batches, 50, 9);
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->qtyProduced, c.produced);
        EXPECT_EQ(describe(lines->formula), c.formula);
        EXPECT_EQ(describe(lines->materials), c.materials);
        ASSERT_EQ(lines->resources.size(), c.hours.size());
        for (size_t i = 0; i < c.hours.size(); ++i) EXPECT_EQ(lines->resources[i].hoursUsed, c.hours[i]);
    }
    // Zero or negative batches give no result at all.
    for (double none : {0.0, -1.0}) EXPECT_FALSE(manufacturing::calculateReceipt(bill, costs, none, 50, 9));
}

class ReceiptCostsTest : public ManufacturingFixture {};

// A material costed at its standard cost is priced at it even when it has an average.
TEST_F(ReceiptCostsTest, AMaterialIsPricedByItsCostingMethod)
{
    // Item 10001 moves to a new type with costing method 2 while 10000 keeps its type; both get
    // the same average, so only the method separates their prices.
    db().exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Standar', 1, 2);"
        "UPDATE Item SET WgtAvgCost = 25000, StandardCost = 30000 WHERE ItemID = 10000;"
        "UPDATE Item SET ItemTypeID = 3, WgtAvgCost = 25000, StandardCost = 40000 WHERE ItemID = 10001;"
        "INSERT INTO ItemMtl2 (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES (10004, 1, 10002, 1, 0)");
    const inventory::BillOfMaterials bill = inventory::readBill(db(), 10004);
    ASSERT_EQ(bill.materials.size(), 1u);
    const auto costs = manufacturing::materialCosts(db(), bill);
    // The map holds 10000 and 10001 although the bill has one material line, so it covers more
    // than bill.materials; 10002 comes out 0.
    EXPECT_EQ(costs, (std::map<qint64, db::Money>{{10000, money(25000)}, {10001, money(40000)}, {10002, money(0)}}));
}

}  // namespace
