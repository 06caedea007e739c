#pragma once
// The numbers a new master record (an item, a vendor, …) takes from its one-row counter table:
// its number, 1001 up to 10,000,000 and then 1001 again, as plain decimal text; and its
// identifier, from 10000.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace db {
class Database;
}

namespace core {

struct MasterNumbers {
    QString number;             // empty when the counter could not be taken
    std::optional<int64_t> id;  // none when the counter could not be taken
};

// Both numbers in one short transaction; they stay used whether or not the record is saved.
// A counter held too long by another user gives empty numbers (the user types a number and
// the save takes the identifier).
MasterNumbers takeMasterNumbers(db::Database& db, const std::string& counterTable, const std::string& numberColumn,
                                const std::string& idColumn);
// The identifier alone, for a record whose numbering failed when it was opened; throws.
int64_t takeMasterId(db::Database& db, const std::string& counterTable, const std::string& idColumn);

}  // namespace core
