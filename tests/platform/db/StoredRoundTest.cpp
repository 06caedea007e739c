#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/db/StoredRound.h"
#include "support/TestSupport.h"

using testing_support::TempDir;

// Whole numbers take a way around SQLite; every value must still come out with SQLite's bits,
// or a balance worked out in memory would differ from the one the per-line update stores.
TEST(StoredRound, GivesTheBitsOfSqliteRoundToSixDecimals)
{
    TempDir dir;
    auto db = db::Database::create(dir.file("round.abs"));
    db::StoredRound round(*db);
    db::Statement sqlite(*db, "SELECT round(:q, 6)");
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
                             99999999.9999995,
                             std::numeric_limits<double>::denorm_min()};
    for (const double q : values) {
        sqlite.bind(":q", q);
        ASSERT_TRUE(sqlite.step());
        const double expected = sqlite.getDouble(0);
        sqlite.reset();
        const double got = round(q);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << q << ": " << got << " against " << expected;
    }
}
