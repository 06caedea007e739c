#pragma once
// The company-file schema and the procedure that creates it.

#include "platform/db/Database.h"
#include "platform/db/Schema.h"

namespace core {

// Every table of a company file, in creation order.
db::Schema companySchema();
// The one shared instance of it.
const db::Schema& schema();

class TDatabaseStructure {
public:
    explicit TDatabaseStructure(db::Database& db) : db_(db) {}
    // Creates every table of the schema that the file does not hold yet, in creation order,
    // in one transaction; existing tables are left exactly as they are. Writes no rows.
    void CreateDatabase();

private:
    db::Database& db_;
};

}  // namespace core
