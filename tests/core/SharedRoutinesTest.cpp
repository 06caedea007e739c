/*
 * Checks shared helpers used by the forms: rounding, dates with two-digit years, zero-padded
 * document numbers and the last day of the previous month. Each test runs a table of inputs with
 * their expected results.
 */
#include <gtest/gtest.h>

#include "core/BS1Form.h"
#include "core/SharedRoutines.h"

// 0.4999999996 rounds to 1 and 2.49999999996 to 3, so a fraction within about 1e-7 below .5 counts
// as a half; 0.49999 and 1234.4999 round down.
TEST(RoundIt, RoundsHalfAwayFromZeroAfterTheSeventhDecimal)
{
    struct Case { long double in; long double out; };
    const Case cases[] = {
        {2.5L, 3}, {-2.5L, -3}, {0.4999999996L, 1}, {0.49999L, 0}, {-0.5L, -1}, {0, 0},
        {2.49999999996L, 3}, {1234.4999L, 1234}, {-1234.5000001L, -1235},
    };
    for (const auto& c : cases) EXPECT_EQ(TfrmBS1::RoundIt(c.in), c.out) << static_cast<double>(c.in);

    // Callers scale: cents and whole hundredths of a tax.
    EXPECT_DOUBLE_EQ(static_cast<double>(core::RoundIt(12.345 * 100) / 100), 12.35);
    // 1.005 * 3 * 100 rounds to 302, so 3.02.
    EXPECT_DOUBLE_EQ(static_cast<double>(core::RoundIt(1.005 * 3 * 100) / 100), 3.02);
    // 10 * 1234.565 is 12345.65, which rounds to 12346; divided by 100 that gives 123.46. The
    // scale is the caller's choice.
    EXPECT_DOUBLE_EQ(static_cast<double>(core::RoundIt(10.0 * 1234.565) / 100), 123.46);
}

// Years 00 to 50 become 20xx and 51 to 99 become 19xx. Likewise 1949 becomes 2049 and 2051 becomes
// 1951, while 1899 is kept. A missing year takes today's year.
TEST(Date2000, AppliesTheCenturyRules)
{
    const QDate today(2026, 12, 13);
    struct Case { const char* text; QDate expected; };
    const Case cases[] = {
        {"5/1/20", {2020, 1, 5}},   {"5/1/50", {2050, 1, 5}},   {"5/1/51", {1951, 1, 5}},
        {"5/1/99", {1999, 1, 5}},   {"5/1/00", {2000, 1, 5}},   {"5/1/1949", {2049, 1, 5}},
        {"5/1/2051", {1951, 1, 5}}, {"5/1/1899", {1899, 1, 5}}, {"29/02/00", {2000, 2, 29}},
        {"31/12/2050", {2050, 12, 31}}, {"5/1", {2026, 1, 5}},
    };
    for (const auto& c : cases) EXPECT_EQ(core::Date2000(c.text, today), c.expected) << c.text;

    // An impossible day or month, empty or non-numeric text, an empty part or too many parts all
    // throw.
    for (const char* bad : {"31/02/20", "", "abc", "1/13/20", "29/02/01", "1//20", "1/2/3/4"})
        EXPECT_THROW(core::Date2000(bad, today), core::DateConvertError) << bad;

    // A DateFormat holds the letter of the first part and the separator, so year-first and
    // month-first text parse the same way.
    const core::DateFormat ymd{QLatin1Char('Y'), QLatin1Char('-')};
    EXPECT_EQ(core::Date2000("1930-06-15", today, ymd), QDate(2030, 6, 15));
    EXPECT_EQ(core::Date2000("02-29-00", today, {QLatin1Char('M'), QLatin1Char('-')}), QDate(2000, 2, 29));
}

TEST(DocumentNumbers, ArePaddedWithZeros)
{
    EXPECT_EQ(core::EncodeCounter(42), "000042");
    EXPECT_EQ(core::EncodeCounter(123456), "123456");
    EXPECT_EQ(core::EncodeCounter(1234567), "1234567");
    // The padding counts the minus sign: -42 fills six characters as "000-42".
    EXPECT_EQ(core::EncodeCounter(-42), "000-42");
    EXPECT_EQ(core::AddNol(7), "007");
    EXPECT_EQ(core::AddNol(1000), "1000");
}

TEST(LDOM, IsTheLastDayOfThePreviousMonth)
{
    // A leap year gives 29 February.
    EXPECT_EQ(core::LDOM(QDate(2024, 3, 15)), QDate(2024, 2, 29));
    EXPECT_EQ(core::LDOM(QDate(2024, 1, 1)), QDate(2023, 12, 31));
    EXPECT_EQ(core::LDOM(QDate(2024, 5, 31)), QDate(2024, 4, 30));
}
