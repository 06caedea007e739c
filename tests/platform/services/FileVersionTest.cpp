/*
 * Tests the four-part version value. Create parses text into up to four unsigned parts of at most
 * 65535, fills the missing parts with zero, and returns an empty optional for anything it refuses.
 * ToString writes the parts back joined by dots, and the comparison operators order versions part
 * by part.
 */
#include <gtest/gtest.h>

#include "platform/services/FileVersion.h"

using services::TFileVersion;

TEST(FileVersionTest, TextsReadAsFourPartsOrAreRefused)
{
    struct Case {
        const char* text;
        std::optional<TFileVersion> expected;
    };
    // Accepted: one to four decimal parts, with leading zeros and surrounding spaces allowed.
    // Refused: empty text, a fifth part, empty parts, signs, hex, trailing words and any part
    // above 65535, including one too large for 32 bits.
    const Case cases[] = {
        {"1.2.3.4", TFileVersion{1, 2, 3, 4}},
        {"2020.1", TFileVersion{2020, 1, 0, 0}},
        {"7", TFileVersion{7, 0, 0, 0}},
        {" 1.0.0.10 ", TFileVersion{1, 0, 0, 10}},
        {"65535.65535.65535.65535", TFileVersion{65535, 65535, 65535, 65535}},
        {"007.0.0.1", TFileVersion{7, 0, 0, 1}},
        {"", std::nullopt},
        {"1.2.x.4", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..3.4", std::nullopt},
        {"1.2.3.", std::nullopt},
        {"65536.0.0.0", std::nullopt},
        {"-1.0.0.0", std::nullopt},
        {"+1.0.0.0", std::nullopt},
        {"1.2.3.4 beta", std::nullopt},
        {"0x10.0.0.0", std::nullopt},
        {"999999999999.0.0.0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TFileVersion::Create(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(FileVersionTest, WritesTheFourNumbersWithoutLeadingZeros)
{
    EXPECT_EQ((TFileVersion{2020, 1, 0, 1}).ToString(), "2020.1.0.1");
    // The leading zeros of the input are gone on output because the parts are held as numbers.
    EXPECT_EQ(TFileVersion::Create("007.08.0.65535")->ToString(), "7.8.0.65535");
}

TEST(FileVersionTest, ComparesPartByPartAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int order;   // -1 a < b, 0 equal, 1 a > b
    };
    // "2020.1" equals "2020.1.0.0" because the missing parts count as zero.
    const Case cases[] = {
        {"1.0.0.10", "1.0.0.9", 1},     // numbers, not texts
        {"2.0.0.0", "1.9.9.9", 1},      // the first part decides
        {"1.2.3.4", "1.2.3.4", 0},
        {"2020.1", "2020.1.0.0", 0},
        {"1.2.4.0", "1.2.3.65535", 1},
        {"0.0.0.1", "65535.0.0.0", -1},  // unsigned: 65535 is the largest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Every text in the table is one Create accepts, so the optional always holds a value
        // here.
        const TFileVersion a = *TFileVersion::Create(c.a);
        const TFileVersion b = *TFileVersion::Create(c.b);
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != b, c.order != 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(a >= b, c.order >= 0);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a <= b, c.order <= 0);
    }
}
