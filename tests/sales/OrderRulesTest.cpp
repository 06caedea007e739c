// The plain rules of sales orders: their numbers from the counter (also from two connections at
// once), the amount of a line and its quantity on backorder.

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "SalesFixture.h"
#include "core/DatabaseStructure.h"
#include "platform/db/Database.h"
#include "receivables/InvoiceNumbering.h"
#include "sales/OrderLines.h"

using namespace sales_test;

namespace {

// Tests the order counter in ARInvCtl through InvoiceNumbering::takeOrder, which hands out an
// order identifier and number and advances both counters. It also covers sales::qtyOnBackorder,
// which decides whether a line owes a backorder quantity, and sales::hasPostedShipment. The
// fixture adds nothing to SalesFixture: each test uses its db() and scalar(). The concurrency test
// opens one connection per thread on the fixture's file path.
class OrderRulesTest : public SalesFixture {};

TEST_F(OrderRulesTest, OrderNumbersStartAt10001AndRestartOutsideTheirRange)
{
    using receivables::InvoiceNumbering;
    // No counter row: identifier 1 and number "10001", both one higher afterwards.
    auto first = InvoiceNumbering::takeOrder(db());
    // With no counter row, both counters are stored one past what was taken, as the next line
    // checks.
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.number, "10001");
    EXPECT_EQ(scalar("SELECT NextOrderID || '|' || NextOrderNo FROM ARInvCtl").toString(), "2|10002");

    // The taken identifier is the stored counter, except that 0 gives 1. The number is the stored
    // one while it lies from 10001 to 10000000; at 0, 9999, 10000001 or NULL it restarts at 10001.
    const struct {
        const char* id;
        const char* no;
        int64_t takenId;
        const char* number;
    } cases[] = {
        {"0", "0", 1, "10001"},            // both counters 0
        {"7", "10000000", 7, "10000000"},  // the last number in range, then from 10001 again
        {"8", "10000001", 8, "10001"},    {"9", "9999", 9, "10001"}, {"10", "NULL", 10, "10001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        // The values are pasted into the SQL as text, so "NULL" sets the column to NULL.
        db().exec(std::string("UPDATE ARInvCtl SET NextOrderID = ") + c.id + ", NextOrderNo = " + c.no);
        const auto taken = InvoiceNumbering::takeOrder(db());
        EXPECT_EQ(taken.id, c.takenId);
        EXPECT_EQ(taken.number, c.number);
        // The stored next number is always one past the taken one; after "10000000" it becomes
        // 10000001, out of range, which the following case then restarts.
        EXPECT_EQ(scalar("SELECT NextOrderNo FROM ARInvCtl").toLongLong(), taken.number.toLongLong() + 1);
    }
}

TEST_F(OrderRulesTest, TwoConnectionsTakingOrderNumbersAtOnceGetDistinctOnes)
{
    const std::string path = db().path();
    constexpr int perThread = 40;
    std::vector<QString> taken[2];
    // Each thread opens its own connection, so the two takes compete through the database rather
    // than through one shared connection.
    auto take = [&path](std::vector<QString>& out) {
        auto conn = db::Database::open(path);
        conn->setSchema(&core::schema());
        for (int i = 0; i < perThread; ++i) out.push_back(receivables::InvoiceNumbering::takeOrder(*conn).number);
    };
    std::thread a(take, std::ref(taken[0])), b(take, std::ref(taken[1]));
    a.join();
    b.join();
    std::set<QString> numbers(taken[0].begin(), taken[0].end());
    numbers.insert(taken[1].begin(), taken[1].end());
    // 80 distinct numbers across both threads means no number was handed out twice.
    EXPECT_EQ(numbers.size(), size_t(2 * perThread));
    // The identifier counter ends at 81, one past 80 takes starting from 1, so no take was lost.
    EXPECT_EQ(scalar("SELECT NextOrderID FROM ARInvCtl").toInt(), 2 * perThread + 1);
}

TEST_F(OrderRulesTest, ABackorderIsOwedOnlyUnderEveryCondition)
{
    const sales::BackorderTerms owing{1, 2, true, true};
    // `with` copies the owing terms and changes one field, so each refusing case differs from an
    // owing case in exactly one term.
    const auto with = [&](auto change) {
        sales::BackorderTerms t = owing;
        change(t);
        return t;
    };
    // The amount owed is ordered minus shipped, rounded to two places with halves to even: 0.125
    // gives 0.12 and 0.375 gives 0.38. Shipping as much as or more than ordered owes nothing.
    const struct {
        const char* what;
        sales::BackorderTerms terms;
        double ordered, shipped;
        bool completed, backorderable;
        std::optional<double> owed;
    } cases[] = {
        {"owed", owing, 10, 4, false, true, 6.0},
        {"halves to even", owing, 0.125, 0, false, true, 0.12},
        {"halves to even, up", owing, 0.375, 0, false, true, 0.38},
        {"all shipped", owing, 10, 10, false, true, std::nullopt},
        {"shipped more", owing, 10, 12, false, true, std::nullopt},
        {"no posted shipment", with([](auto& t) { t.hasPostedShipment = false; }), 10, 4, false, true, std::nullopt},
        {"no shipments", with([](auto& t) { t.numberOfShipments = 0; }), 10, 4, false, true, std::nullopt},
        {"completed order", with([](auto& t) { t.orderStatus = 3; }), 10, 4, false, true, std::nullopt},
        {"customer takes none", with([](auto& t) { t.allowBackorders = false; }), 10, 4, false, true, std::nullopt},
        {"line completed", owing, 10, 4, true, true, std::nullopt},
        {"item not backorderable", owing, 10, 4, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> owed =
            sales::qtyOnBackorder(c.terms, c.ordered, c.shipped, c.completed, c.backorderable);
        // Whether anything is owed must match first, since the amounts are compared only when one
        // is owed.
        ASSERT_EQ(owed.has_value(), c.owed.has_value());
        if (owed) {
            EXPECT_DOUBLE_EQ(*owed, *c.owed);
        }
    }
}

TEST_F(OrderRulesTest, APostedShipmentOfTheOrderIsFound)
{
    // Order 5 has only an unposted shipment, order 6 a posted one, and order 7 none.
    db().exec(
        "INSERT INTO Shipment (ShipmentID, OrderNo, OrderID, CustomerID, ShippedDate, WarehouseID, CarrierID,"
        " GLPeriod, GLYear, Posted, BillOfLadingPrinted) VALUES"
        " (1, '1', 5, 10000, '2024-03-01', 2, 1, 3, 2024, 0, 0), (2, '2', 6, 10000, '2024-03-01', 2, 1, 3, 2024, 1, "
        "0)");
    EXPECT_FALSE(sales::hasPostedShipment(db(), 5));
    EXPECT_TRUE(sales::hasPostedShipment(db(), 6));
    EXPECT_FALSE(sales::hasPostedShipment(db(), 7));
}

}  // namespace
