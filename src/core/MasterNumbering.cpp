/*
 * Takes a master record's number and identifier from its counter table through db::takeCounter.
 * When both are taken together, they are taken inside one transaction. The number is restarted
 * according to db::restartOutside(1001, 10000000), and an identifier counter of zero yields 10000.
 */
#include "core/MasterNumbering.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowWriter.h"

namespace core {

namespace {

// takeCounter applies this to the counter's value: 0 becomes 10000, and any other value is kept,
// such as 12345.
int64_t firstIdWhenUnset(int64_t v) { return v == 0 ? 10000 : v; }

}  // namespace

int64_t takeMasterId(db::Database& db, const std::string& counterTable, const std::string& idColumn)
{
    return db::takeCounter(db, counterTable, idColumn, firstIdWhenUnset);
}

MasterNumbers takeMasterNumbers(db::Database& db, const std::string& counterTable, const std::string& numberColumn,
                                const std::string& idColumn)
{
    MasterNumbers taken;
    try {
        db::Transaction tx(db);
        const int64_t no = db::takeCounter(db, counterTable, numberColumn, db::restartOutside(1001, 10000000));
        const int64_t id = takeMasterId(db, counterTable, idColumn);
        tx.commit();
        // Number and identifier are filled only after the commit, so a DbError from either take
        // leaves both empty.
        taken.number = QString::number(no);
        taken.id = id;
    } catch (const db::DbError&) {
        // Held by another user beyond the busy wait: the record starts without numbers.
    }
    return taken;
}

}  // namespace core
