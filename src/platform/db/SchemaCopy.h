#pragma once
// Every row of a company copied into another company database: a file company moved to a
// server or back, and the file backup of a server company.

#include <functional>
#include <string>

namespace db {

class Database;
class Schema;

// Copies every row of every table of `schema` from `from` into `to`, which holds the tables
// and no rows yet. `from` is read inside one transaction, so the copy is one moment of it
// while other users go on working; `to` is written in one transaction, so a failure leaves it
// empty. Rows keep their keys and order, and the counters behind the keys go on after them.
// `progress` (may be empty) is told each table's name before its rows are copied.
void copyRows(Database& from, Database& to, const Schema& schema,
              const std::function<void(const std::string& table)>& progress = {});

}  // namespace db
