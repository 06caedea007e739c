#pragma once
// Writes that must notice another user's work: optimistic updates and deletes of one row,
// and the atomic take of a number from a one-row counter table. Table and column names are
// checked against the schema, so nothing typed by a user can reach the SQL text.

#include <QVariant>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Database.h"

namespace db {

using Row = std::vector<std::pair<std::string, QVariant>>;

// UPDATE table SET changes WHERE key AND the row is as it was read: `UpdateNo` equals the
// read one when the table has that column (and is raised by one), else every original value.
// `refusedWhen`: values that stop the write whatever the guard compares (a document saved
// from an editor must not be posted meanwhile: {"Posted", 1}).
// When no row changes: -6 if the row is gone or soft-deleted, -4 otherwise.
void updateRow(Database& db, const std::string& table, const Row& key, const Row& original, const Row& changes,
               const Row& refusedWhen = {});
// DELETE with the same guard.
void deleteRow(Database& db, const std::string& table, const Row& key, const Row& original,
               const Row& refusedWhen = {});
// After a guarded write changed no row: throws -6 or -4 as the row's state says.
[[noreturn]] void raiseConflict(Database& db, const std::string& table, const Row& key);

// Takes a number from a one-row counter table inside a short BEGIN IMMEDIATE transaction:
// reads `column` (0 when the row or value is missing), lets `normalize` apply the document
// kind's restart rule, stores the result + 1 and returns the result. Two users never get
// the same number.
int64_t takeCounter(Database& db, const std::string& table, const std::string& column,
                    const std::function<int64_t(int64_t)>& normalize);

// The numbering rule shared by most documents: below `low` or above `high`, start at `low`.
std::function<int64_t(int64_t)> restartOutside(int64_t low, int64_t high);

// Inserts a document numbered from a counter that another user may have read a moment ago:
// `insert` runs with `id` and `number`; on a duplicate key it runs again with the identifier
// stepped past when `primaryIndex` collided, else the number (a step from -1 goes to 1), at
// most `retries` times more, after which the error goes on. `id` and `number` end as written.
void insertNumbered(int64_t& id, int64_t& number, const std::string& primaryIndex, int retries,
                    const std::function<void(int64_t id, int64_t number)>& insert);

}  // namespace db
