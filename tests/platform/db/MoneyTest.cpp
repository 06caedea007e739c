/*
 * Tests db::Money, a signed 64-bit count of ten-thousandths. The tests cover parsing and printing,
 * rounding, storage in a database column and overflow-checked arithmetic. raw() is that integer,
 * so "-0.5" is -5000, and toString always prints four decimals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/Money.h"
#include "support/TestSupport.h"

using db::Money;

TEST(Money, ParsesAndPrintsExactly)
{
    // Each case gives the input text, the raw value it must parse to and how that value prints.
    // The comma in "1,234.50" is taken as a thousands separator, and the last case parses to
    // -INT64_MAX.
    struct Case { const char* text; int64_t raw; const char* printed; };
    const Case cases[] = {
        {"123456789012.3456", 1234567890123456, "123456789012.3456"},
        {"-0.5", -5000, "-0.5000"},
        {"1,234.50", 12345000, "1234.5000"},
        {"0", 0, "0.0000"},
        {"-922337203685477.5807", -9223372036854775807LL, "-922337203685477.5807"},
    };
    for (const auto& c : cases) {
        const auto m = Money::parse(c.text);
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->raw(), c.raw) << c.text;
        EXPECT_EQ(m->toString(), c.printed) << c.text;
    }
    // These are refused: empty or non-numeric text, a fifth decimal, a second point or sign,
    // trailing letters, a value past 64 bits, and exponent notation.
    for (const char* bad : {"", "abc", "1.23456", "1.2.3", "--1", "12x", "99999999999999999999", "1e5"}) EXPECT_FALSE(Money::parse(bad)) << bad;
}

TEST(Money, RoundsHalfAwayFromZero)
{
    // Rounding looks at the two dropped digits. 1.2345 drops 45 and goes down to 1.23, while
    // 1.2350 goes up to 1.24 and -1.2350 goes to -1.24.
    EXPECT_EQ(Money::fromRaw(12345).roundedToCents().raw(), 12300);
    EXPECT_EQ(Money::fromRaw(12350).roundedToCents().raw(), 12400);
    EXPECT_EQ(Money::fromRaw(-12350).roundedToCents().raw(), -12400);
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).raw(), 3000);
    EXPECT_EQ(Money::fromDouble(1.00005).raw(), 10001);
    EXPECT_EQ(Money::fromDouble(-1.00005).raw(), -10001);
}

TEST(Money, RoundTripsThroughTheFile)
{
    testing_support::TempDir dir;
    auto db = db::Database::create(dir.file("m.db"));
    db->exec("CREATE TABLE T (Amount INT) STRICT");
    const Money big = *Money::parse("123456789012.3456");
    db->prepare("INSERT INTO T VALUES (:a)").bind(":a", big).exec();
    db->prepare("INSERT INTO T VALUES (:a)").bind(":a", -big).exec();
    auto st = db->prepare("SELECT Amount, SUM(Amount) OVER () FROM T ORDER BY Amount");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getMoney(0), -big);
    EXPECT_TRUE(st.getMoney(1).isZero());
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getMoney(0).toString(), "123456789012.3456");
}

// Money never wraps: a result beyond 64 bits throws instead of turning into a wrong amount,
// while sums of amounts inside the accepted range are exact.
TEST(Money, ArithmeticIsCheckedAndAllowedAmountsSumExactly)
{
    const Money top = Money::fromRaw(INT64_MAX);
    const Money bottom = Money::fromRaw(INT64_MIN);
    const Money tenth = Money::fromRaw(1);
    EXPECT_THROW(top + tenth, db::MoneyOverflow);
    EXPECT_THROW(bottom - tenth, db::MoneyOverflow);
    EXPECT_THROW(-bottom, db::MoneyOverflow);
    Money sum = top;
    EXPECT_THROW(sum += tenth, db::MoneyOverflow);
    EXPECT_EQ(sum, top);   // a refused sum leaves the total as it was
    EXPECT_THROW(sum -= -tenth, db::MoneyOverflow);
    // Whole units are multiplied by 10000, and 922337203685478 units would be 9223372036854780000
    // raw, past INT64_MAX.
    EXPECT_THROW(Money::fromUnits(922'337'203'685'478), db::MoneyOverflow);
    EXPECT_THROW(Money::fromDouble(1e15 * 10000.0), db::MoneyOverflow);
    EXPECT_THROW(Money::fromDouble(std::nan("")), db::MoneyOverflow);
    // Each step stays in range: 0, then INT64_MIN, then INT64_MIN + INT64_MAX = -1.
    EXPECT_EQ((top - top + bottom + top).raw(), -1);

    const Money limit = Money::fromUnits(Money::LimitUnits);
    EXPECT_TRUE(limit.withinLimit());
    EXPECT_TRUE((-limit).withinLimit());
    EXPECT_FALSE((limit + tenth).withinLimit());
    EXPECT_FALSE((-limit - tenth).withinLimit());
    Money debits, credits;
    // Nine limits make 900000000000000 units, 9e18 raw, still under INT64_MAX of about 9.22e18.
    for (int i = 0; i < 9; ++i) {
        debits += limit;
        credits -= limit;
    }
    EXPECT_EQ(debits.toString(), "900000000000000.0000");
    EXPECT_TRUE((debits + credits).isZero());
}
