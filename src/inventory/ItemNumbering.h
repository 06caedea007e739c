#pragma once
// The numbers a new item takes from the counter row ItemCtl: its item number (1001 up to
// 10,000,000, then 1001 again, as plain decimal text) and its identifier (from 10000).

#include <QString>

#include <cstdint>
#include <optional>

namespace db {
class Database;
}

namespace inventory {

struct ItemNumbers {
    QString itemNo;                  // empty when the counter could not be taken
    std::optional<int64_t> itemId;   // none when the counter could not be taken
};

// Both numbers in one short transaction; they stay used whether or not the item is saved.
// A counter held too long by another user gives empty numbers (the save then asks for a
// number and takes the identifier itself).
ItemNumbers takeItemNumbers(db::Database& db);

// The identifier alone, for an item whose numbering failed when it was opened; throws.
int64_t takeItemId(db::Database& db);

}  // namespace inventory
