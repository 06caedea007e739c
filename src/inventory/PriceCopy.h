#pragma once
// The price copy: the prices of one price list derived from another (or from itself) by a
// percentage, rounded to a number of decimals, for every item, the items of one type or one
// item. The whole run is one write transaction: another user sees none of the new prices
// before it commits, and any failure leaves the target list as it was.

#include <QString>

#include <functional>

#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace inventory {

// The new price of a copy: `source` × (100 + `percent`) / 100, rounded half away from zero to
// `decimals` (0 to 4) after the noise below the seventh decimal is removed, as RoundIt does; a
// percentage within ±0.0000001 counts as none. The percentage is taken as its shortest decimal
// text and the product is formed exactly, so no float ever stands between the two prices.
// Throws db::MoneyOverflow when the result leaves the amounts the program accepts.
db::Money copiedPrice(db::Money source, double percent, int decimals);

class PriceCopy {
public:
    explicit PriceCopy(db::Database& db) : db_(&db) {}

    // The choices: 0 where none is chosen. A type wins over an item; neither selects every
    // item, deleted and unsold ones included.
    int PriceListIDFrom = 0;
    int PriceListIDTo = 0;
    int ItemID = 0;
    int ItemTypeID = 0;
    double ChangePercent = 0;
    int DecimalPlaces = 2;

    static constexpr double MinPercent = -90;
    static constexpr double MaxPercent = 300;
    static constexpr int MaxDecimals = 4;

    // What keeps the copy from running, in the order it is checked.
    enum class Refusal { None, NoSource, NoTarget, NoChangeOnSameList };
    Refusal refusal() const;
    static QString refusalText(Refusal refusal);

    // The question before the copy, naming the two lists.
    QString confirmation(const QString& sourceName, const QString& targetName) const;

    // Runs the copy in one transaction on the connection. An item without a price in the
    // source list is left as it is in the target list (no row is made for it). `progress`
    // hears the number of selected rows, then each row done. Returns the number of selected
    // items: 0 means nothing was selected and nothing written.
    struct Result {
        int selected = 0;
        int written = 0;
    };
    Result run(const std::function<void(int done, int total)>& progress = {}) const;

private:
    db::Database* db_;
};

// The percentage as the copy dialog shows it: the shortest decimal text of the value.
QString percentText(double percent);

}  // namespace inventory
