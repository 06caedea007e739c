// The weighted average cost an item takes as stock comes in.

#include <gtest/gtest.h>

#include <optional>

#include "inventory/AverageCost.h"

namespace {

// Converts each case's plain numbers to Money in the same way for inputs and expectations, so
// equal results compare equal.
db::Money money(double units) { return db::Money::fromDouble(units); }

TEST(AverageCostTest, RollsTheOldAndTheIncomingValueOverTheNewQuantity)
{
    const struct {
        const char* name;
        double oldQty;
        double oldCost;
        double qtyIn;
        double costIn;
        std::optional<double> expected;  // none: the average stays
    } cases[] = {
        {"10 at 5 and 10 at 7", 10, 5, 10, 7, 6},
        {"nothing on hand takes the cost received", 0, 5, 3, 7.1234, 7.1234},
        {"a negative quantity on hand too", -4, 5, 10, 7, 7},
        {"no average yet", 10, 0, 10, 7, 7},
        {"on hand plus received 0", -10, 5, 10, 7, std::nullopt},
        {"a value of 0 or less keeps the average", 10, 5, -5, 20, std::nullopt},
        {"rounded half away from zero to four decimals", 3, 1, 0, 0, 1},
        {"a third", 2, 1, 1, 0, 0.6667},
        {"a price below the average", 1, 1, 2, 0.5, 0.6667},
        {"taking stock out at a cost", 10, 5, -2, 10, 3.75},
    };
    // The first case traces as (10 x 5 + 10 x 7) / (10 + 10) = 120 / 20 = 6, and the last as (10 x
    // 5 + -2 x 10) / (10 - 2) = 30 / 8 = 3.75.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<db::Money> got =
            inventory::rollAverageCost(c.oldQty, money(c.oldCost), c.qtyIn, money(c.costIn));
        // A case that returns a value where none is expected, or the reverse, ends the test here,
        // before the value is read.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, money(*c.expected));
        }
    }
}

TEST(AverageCostTest, AnAverageBeyondAnyAmountIsRefused)
{
    // Receiving -9.9999 against 10 on hand leaves 0.0001, and spreading an old cost at the Money
    // limit over that tiny quantity cannot be held, so MoneyOverflow is expected instead of a
    // result.
    EXPECT_THROW(inventory::rollAverageCost(10, db::Money::fromRaw(db::Money::LimitRaw), -9.9999, db::Money()),
                 db::MoneyOverflow);
}

}  // namespace
