#pragma once
// The identifier and number a new production document takes from the counter row `ItemCtl`.

#include <QString>

#include <cstdint>

namespace db {
class Database;
}

namespace manufacturing {

struct ProductionNumbers {
    int64_t id = 0;  // from `idColumn`; 0 (or empty) there starts at 1
    QString number;  // from `numberColumn`, `firstNumber` up to 10,000,000, then `firstNumber` again
};

// Both numbers in one short transaction; they stay used whether or not the document is saved.
// Throws when another user holds the counter beyond the busy wait.
ProductionNumbers takeProductionNumbers(db::Database& db, const char* idColumn, const char* numberColumn,
                                        int64_t firstNumber);

}  // namespace manufacturing
