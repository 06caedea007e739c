/*
 * Holds the vendor item rules that need no window. The identifier comes from the shared counter
 * helper, and the preference step clamps the parsed text.
 */
#include "purchasing/VendorItemRules.h"

#include <algorithm>

#include "platform/db/RowWriter.h"

namespace purchasing {

int64_t takeVendorItemId(db::Database& db)
{
    return db::takeCounter(db, "ItemCtl", "NextVItemID", [](int64_t v) { return v == 0 ? int64_t(1) : v; });
}

int steppedPreference(const QString& text, int step)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return 3;
    // Example: "99" stepped by 1 gives 100, clamped to 99; " 5 " stepped by -1 gives 4.
    return std::clamp(value + step, 1, 99);
}

}  // namespace purchasing
