#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/db/StoredRound.h"
#include "support/TestSupport.h"

using testing_support::TempDir;

// Whole numbers take a way around the engine, and the server's rounding is worked out in
// memory; every value must still come out with the bits of the engine's own round(x, 6), or a
// balance worked out in memory would differ from the one the per-line update stores.
TEST(StoredRound, GivesTheBitsOfTheEnginesRoundToSixDecimals)
{
    TempDir dir;
    auto db = testing_support::newDatabase(dir.file("round.abs"));
    db::StoredRound round(*db);
    db::Statement engine(*db, "SELECT round(:q, 6)");
    const double values[] = {1.0,
                             -1.0,
                             25.0,
                             -75.0,
                             1e6,
                             999999999999.0,
                             -999999999999.0,
                             1e12,
                             123456789012345.0,
                             4503599627370495.0,
                             4503599627370497.0,
                             -9007199254740993.0,
                             1e300,
                             0.0,
                             -0.0,
                             0.1 + 0.2,
                             2.0000004999,
                             -2.0000005,
                             1234.5678915,
                             1e-7,
                             5e-7,
                             -4.9999999e-7,
                             0.0000015,
                             2.675,
                             -1.0000005,
                             999999.9999995,
                             -0.9999996,
                             123456.1234565,
                             1.23456789012345678,
                             99999999.9999995,
                             1e15 + 0.5,
                             12345678901.234567,
                             std::numeric_limits<double>::denorm_min()};
    std::vector<double> all(std::begin(values), std::end(values));
    // Quantities with more decimals than are kept, of every size a balance takes.
    uint64_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double digits = double(seed >> 11) / double(1ULL << 53);
        all.push_back((i % 2 ? -1 : 1) * digits * std::pow(10.0, i % 13 - 3));
    }
    for (const double q : all) {
        engine.bind(":q", q);
        ASSERT_TRUE(engine.step());
        const double expected = engine.getDouble(0);
        engine.reset();
        const double got = round(q);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << q << ": " << got << " against " << expected;
    }
}
