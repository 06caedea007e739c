#pragma once
// The vendor item's rules that need no window: its identifier from the counter and the
// preference step of its editor.

#include <QString>

#include <cstdint>

namespace db {
class Database;
}

namespace purchasing {

// A new vendor item's identifier from `ItemCtl.NextVItemID`, taken at once in a short
// transaction of its own (an abandoned vendor item still uses it up); a counter of 0 gives 1.
// Throws when another user holds the counter beyond the busy wait.
int64_t takeVendorItemId(db::Database& db);

// The preference after "+" (step 1) or "-" (step -1): kept between 1 (the highest) and 99;
// a text that is not a number gives 3.
int steppedPreference(const QString& text, int step);

}  // namespace purchasing
