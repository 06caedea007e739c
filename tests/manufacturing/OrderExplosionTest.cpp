/*
 * Checks how an order is exploded into planned lines and how manufacturing orders are numbered,
 * read and deleted. explodeOrder is tested as a pure function on hand-built bills. Formula lines
 * take a percent of the ordered quantity, while material lines and resource hours scale with the
 * number of batches, and a bad batch size throws only when there is something to plan. The fixture
 * tests run against a seeded company file: readBill returns lines by sequence, and
 * takeMfgOrderNumbers hands out IDs and numbers from the ItemCtl counters, even to two connections
 * at once. deleteMfgOrder removes an order with its lines but refuses one that has receipts.
 */
#include <gtest/gtest.h>

#include "ManufacturingFixture.h"
#include "manufacturing/MfgOrderCommands.h"
#include "manufacturing/OrderExplosion.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "support/TestSupport.h"

namespace {

// Formula lines hold item, percent of the ordered quantity and waste percent. The material line
// holds item, quantity per batch and waste. The resource line holds resource, hours per batch and
// task.
inventory::BillOfMaterials kueBill()
{
    inventory::BillOfMaterials bill;
    bill.formula = {{10000, 40, 2}, {10001, 10, 0}};
    bill.materials = {{10002, 4, 1}};  // per batch
    bill.resources = {{1, 3, QStringLiteral("Mixing")}};
    return bill;
}

TEST(OrderExplosion, FormulaLinesArePercentsOfTheQuantityMaterialsAndHoursFollowTheBatches)
{
    struct Case {
        double qty;
        double batch;
        std::vector<double> materials;  // quantities; waste stays the line's
        std::vector<double> hours;
    };
    // 125 ordered in batches of 50 is 2.5 batches. The formula gives 40% and 10% of 125 (50 and
    // 12.5), the material 4 × 2.5 = 10, and Mixing 3 × 2.5 = 7.5 hours. With batches of 3, one
    // unit is a third of a batch, giving an unrounded 4/3. A zero or negative quantity plans no
    // lines at all.
    const Case cases[] = {
        {125, 50, {50, 12.5, 10}, {7.5}},  // 2.5 batches
        {50, 50, {20, 5, 4}, {3}},
        {1, 3, {0.4, 0.1, 4.0 / 3}, {1}},  // no rounding
        {0, 50, {}, {}},
        {-10, 50, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        const manufacturing::OrderLines lines = manufacturing::explodeOrder(kueBill(), c.qty, c.batch);
        ASSERT_EQ(lines.materials.size(), c.materials.size());
        for (size_t i = 0; i < c.materials.size(); ++i) EXPECT_DOUBLE_EQ(lines.materials[i].qtyOrdered, c.materials[i]);
        ASSERT_EQ(lines.resources.size(), c.hours.size());
        for (size_t i = 0; i < c.hours.size(); ++i) EXPECT_DOUBLE_EQ(lines.resources[i].hoursOrdered, c.hours[i]);
        // Fields other than quantities are checked only when lines exist. The waste percent 2 is
        // carried onto the line unchanged, and the quantity 50 shows it is not added.
        if (!lines.materials.empty()) {
            EXPECT_EQ(lines.materials[0].materialItemId, 10000);
            EXPECT_DOUBLE_EQ(lines.materials[0].wastePC, 2);
            EXPECT_EQ(lines.resources[0].task, "Mixing");
            EXPECT_EQ(lines.resources[0].resourceId, 1);
        }
    }
}

TEST(OrderExplosion, ABatchSizeOfZeroCannotCountBatches)
{
    // Zero and negative batch sizes both throw NoBatchSize rather than being divided by.
    EXPECT_THROW(manufacturing::explodeOrder(kueBill(), 125, 0), manufacturing::NoBatchSize);
    EXPECT_THROW(manufacturing::explodeOrder(kueBill(), 125, -1), manufacturing::NoBatchSize);
    // Nothing to plan needs no batches.
    EXPECT_TRUE(manufacturing::explodeOrder({}, 125, 0).materials.empty());
    // An order of 0 against a full bill returns nothing even with a batch of 0, so the batch size
    // is only checked when there is something to plan.
    EXPECT_TRUE(manufacturing::explodeOrder(kueBill(), 0, 0).materials.empty());
}

TEST(OrderExplosion, ABillOfMaterialTabLinesOnlyIsPlannedToo)
{
    // What the item editor's "Material" tab stores: 4 per batch, a batch of 1.
    inventory::BillOfMaterials bill;
    // A bill with only material lines is not empty. 3 ordered in batches of 1 is 3 batches, so 4
    // per batch gives 12.
    bill.materials = {{2001, 4, 0}};
    EXPECT_FALSE(bill.isEmpty());
    const manufacturing::OrderLines lines = manufacturing::explodeOrder(bill, 3, 1);
    ASSERT_EQ(lines.materials.size(), 1u);
    EXPECT_EQ(lines.materials[0].materialItemId, 2001);
    EXPECT_DOUBLE_EQ(lines.materials[0].qtyOrdered, 12);
}

class MfgOrderCommandsTest : public manufacturing_test::ManufacturingFixture {};

TEST_F(MfgOrderCommandsTest, TheBillIsReadInLineOrder)
{
    // The added line has Seq 0, lower than the seeded lines, so it must come first. readBill keeps
    // each line's stored Seq rather than renumbering.
    db().exec("INSERT INTO ItemMtl (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES (10004, 0, 10001, 5, 1)");
    const inventory::BillOfMaterials bill = inventory::readBill(db(), 10004);
    ASSERT_EQ(bill.formula.size(), 3u);
    EXPECT_DOUBLE_EQ(bill.formula[0].utopianQty, 5);
    EXPECT_DOUBLE_EQ(bill.formula[1].utopianQty, 40);
    EXPECT_EQ(bill.formula[0].seq, 0);
    EXPECT_EQ(bill.formula[2].seq, 2);  // the bill's own line numbers
    ASSERT_EQ(bill.resources.size(), 2u);
    EXPECT_EQ(bill.resources[1].task, "Panggang");
    EXPECT_EQ(bill.resources[1].seq, 2);
    // An item without bill lines gives an empty bill.
    EXPECT_TRUE(inventory::readBill(db(), 10002).isEmpty());
}

TEST_F(MfgOrderCommandsTest, OrderNumbersFollowTheCounterRules)
{
    struct Case {
        const char* counters;  // NextMfgOrderID, NextMfgOrderNo; nullptr = no counter row values
        int64_t id;
        const char* number;
        const char* after;
    };
    // A missing or 0 ID counter starts at 1. A number counter outside 10001 through 10000000
    // starts again at 10001, so 10000001 and 10000 both give 10001, while 10000000 and 12345 are
    // used as they are. Both counters are left one past what was handed out.
    const Case cases[] = {
        {nullptr, 1, "10001", "2|10002"},       {"0, 0", 1, "10001", "2|10002"},
        {"7, 10000001", 7, "10001", "8|10002"}, {"7, 10000000", 7, "10000000", "8|10000001"},
        {"9, 10000", 9, "10001", "10|10002"},   {"9, 12345", 9, "12345", "10|12346"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counters ? c.counters : "none");
        // Both counters are nulled first so a case that sets none starts from nothing, not from
        // the previous case's values.
        db().exec("UPDATE ItemCtl SET NextMfgOrderID = NULL, NextMfgOrderNo = NULL");
        if (c.counters)
            db().exec(std::string("UPDATE ItemCtl SET (NextMfgOrderID, NextMfgOrderNo) = (") + c.counters + ")");
        const manufacturing::MfgOrderNumbers n = manufacturing::takeMfgOrderNumbers(db());
        EXPECT_EQ(n.orderId, c.id);
        EXPECT_EQ(n.mfgOrderNo, c.number);
        EXPECT_EQ(rows("SELECT NextMfgOrderID, NextMfgOrderNo FROM ItemCtl"), QStringList({c.after}));
    }
    // A company without a counter row gets one.
    db().exec("DELETE FROM ItemCtl");
    // Even after the control row is deleted, a take succeeds and numbers from 10001.
    EXPECT_EQ(manufacturing::takeMfgOrderNumbers(db()).mfgOrderNo, "10001");
}

TEST_F(MfgOrderCommandsTest, TwoUsersTakingNumbersAtOnceNeverShareOne)
{
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    QSet<QString> numbers;
    QSet<int64_t> ids;
    for (int i = 0; i < 20; ++i) {
        // The two connections alternate on the same file, 20 takes each. 40 distinct numbers and
        // IDs show neither connection was handed a value the other had already taken.
        for (db::Database* d : {&db(), other.get()}) {
            const manufacturing::MfgOrderNumbers n = manufacturing::takeMfgOrderNumbers(*d);
            numbers.insert(n.mfgOrderNo);
            ids.insert(n.orderId);
        }
    }
    EXPECT_EQ(numbers.size(), 40);
    EXPECT_EQ(ids.size(), 40u);
}

TEST_F(MfgOrderCommandsTest, DeletingAnOrderTakesItsLinesAndRefusesOneWithReceipts)
{
    db().exec(
        "INSERT INTO MOrder (OrderID, MfgOrderNo, OrderStatus, ItemID, QtyOrdered, NumberOfReceipts) VALUES"
        " (1, '10001', 2, 10004, 50, NULL), (2, '10002', 2, 10004, 50, 1);"
        "INSERT INTO MOrdMtl (OrderID, Seq, MaterialItemID, QtyOrdered) VALUES (1, 1, 10000, 20), (2, 1, 10000, 20);"
        "INSERT INTO MOrdRes (OrderID, Seq, ResourceID, HoursOrdered) VALUES (1, 1, 1, 3), (2, 1, 1, 3)");
    // Order 1 has NumberOfReceipts NULL and goes with its material and resource lines. Order 2 has
    // one receipt and must be refused with the InputError carrying OrderWithReceiptsMessage,
    // keeping all its rows.
    manufacturing::deleteMfgOrder(db(), 1);
    try {
        manufacturing::deleteMfgOrder(db(), 2);
        ADD_FAILURE() << "an order with receipts was deleted";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.text(), manufacturing::OrderWithReceiptsMessage);
    }
    EXPECT_EQ(rows("SELECT OrderID FROM MOrder"), QStringList({"2"}));
    EXPECT_EQ(rows("SELECT OrderID FROM MOrdMtl UNION ALL SELECT OrderID FROM MOrdRes"), QStringList({"2", "2"}));
}

}  // namespace
