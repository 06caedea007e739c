#pragma once
// A quantity rounded to six decimals with the very bits SQLite's round(x, 6) gives, so that a
// balance worked out in memory stores exactly what the per-line UPDATE … round(…, 6) stores.

#include <optional>

#include "platform/db/Database.h"

namespace db {

class StoredRound {
public:
    explicit StoredRound(Database& db) : db_(db) {}

    double operator()(double q);

private:
    Database& db_;
    std::optional<Statement> round_;  // prepared on the first value that needs SQLite's own
};

}  // namespace db
