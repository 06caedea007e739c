/*
 * Checks the vendor item cost arithmetic, the preference stepping and the shared identifier
 * counter. The cost takes a vendor price in money's raw form, converts it by the exchange rate,
 * divides it by the quantity per vendor unit and rounds to four places, sending ties to the even
 * digit. vendorItemCostValue wraps that arithmetic for field values, so an empty price or quantity
 * gives an empty value. The counter test opens two connections on the same company file and takes
 * identifiers from each in turn.
 */
#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "purchasing/VendorItemCost.h"
#include "purchasing/VendorItemRules.h"
#include "support/TestSupport.h"

namespace {

using db::Money;

TEST(VendorItemCost, ConvertsDividesAndRoundsTiesToEven)
{
    // Each case gives a raw vendor price (four implied decimals, so 1000000 is 100), a rate and a
    // quantity, then the expected raw cost; nullopt means no cost can be shown, as with a zero or
    // negative quantity.
    const struct {
        int64_t vCostRaw;
        double rate, qty;
        std::optional<int64_t> costRaw;
    } cases[] = {
        {1000000, 15000, 12, 1250000000},  // 100 at 15,000 for 12 units: 125,000
        {1000000, 1, 12, 83333},           // 8.3333
        {1000000, 0, 12, 83333},           // a rate of 0 converts nothing
        {10000, 1, 3, 3333},               // 0.3333
        {10000, 1, 0, std::nullopt},
        {10000, 1, -1, std::nullopt},
        {1, 1, 2, 0},  // 0.00005: the tie goes to the even 0.0000
        {3, 1, 2, 2},  // 0.00015 to 0.0002
        {5, 1, 2, 2},  // 0.00025 to 0.0002, not 0.0003
        {-5, 1, 2, -2},
        {1, 1.5, 1, 2},  // converted first: 0.00015 to 0.0002
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vCostRaw << " " << c.rate << " " << c.qty);
        const std::optional<Money> cost = purchasing::VendorItemCost(Money::fromRaw(c.vCostRaw), c.rate, c.qty);
        // ASSERT rather than EXPECT, so a missing cost is never dereferenced below when the case
        // expected one.
        ASSERT_EQ(cost.has_value(), c.costRaw.has_value());
        if (cost) {
            EXPECT_EQ(cost->raw(), *c.costRaw);
        }
    }
    // An amount beyond what money holds is shown empty, never wrapped.
    EXPECT_FALSE(purchasing::VendorItemCost(Money::fromUnits(10'000'000'000'000), 15000, 1));
    // Field values: an empty price or quantity shows no cost.
    EXPECT_TRUE(purchasing::vendorItemCostValue(QVariant(), 1.0, 3.0).isNull());
    EXPECT_TRUE(purchasing::vendorItemCostValue(db::moneyValue(Money::fromUnits(1)), 1.0, QVariant()).isNull());
    // A missing rate behaves like no conversion: 1 unit over 3 gives 0.3333, which is raw 3333.
    EXPECT_EQ(db::variantToMoney(purchasing::vendorItemCostValue(db::moneyValue(Money::fromUnits(1)), QVariant(), 3.0)),
              Money::fromRaw(3333));
}

TEST(VendorItemRules, PreferenceStepsStayBetweenOneAndNinetyNine)
{
    // Text that is not a number ("abc" or "") gives 3 whatever the step; a number above the range
    // ("150") is clamped to 99, and 1 stepped down stays 1.
    const struct {
        const char* text;
        int step, result;
    } cases[] = {{"3", 1, 4}, {"99", 1, 99}, {"1", -1, 1}, {"2", -1, 1}, {"abc", 1, 3}, {"", -1, 3}, {"150", 1, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(purchasing::steppedPreference(QString::fromLatin1(c.text), c.step), c.result);
    }
}

class VendorItemCounterTest : public purchasing_test::PurchasingFixture {};

TEST_F(VendorItemCounterTest, ACounterOfZeroGivesOneAndTwoUsersNeverShareAnIdentifier)
{
    // With the stored counter at 0, the first identifier handed out is 1 and the counter moves to
    // 2, so zero is never issued.
    db().exec("UPDATE ItemCtl SET NextVItemID = 0");
    EXPECT_EQ(purchasing::takeVendorItemId(db()), 1);
    EXPECT_EQ(scalar("SELECT NextVItemID FROM ItemCtl").toInt(), 2);
    // A second connection on the same file stands in for another user taking identifiers at the
    // same time.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    std::set<int64_t> taken;
    for (int i = 0; i < 20; ++i) {
        taken.insert(purchasing::takeVendorItemId(db()));
        taken.insert(purchasing::takeVendorItemId(*other));
    }
    // Twenty interleaved takes on each connection give 40 distinct values, so neither connection
    // ever reused a number the other had taken.
    EXPECT_EQ(taken.size(), 40u);
    // The counter stood at 2 before the loop and 40 were taken, so it now reads 42.
    EXPECT_EQ(scalar("SELECT NextVItemID FROM ItemCtl").toInt(), 42);
}

}  // namespace
