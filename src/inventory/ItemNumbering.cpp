#include "inventory/ItemNumbering.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowWriter.h"

namespace inventory {

namespace {

int64_t firstItemIdWhenUnset(int64_t v) { return v == 0 ? 10000 : v; }

}  // namespace

int64_t takeItemId(db::Database& db) { return db::takeCounter(db, "ItemCtl", "NextItemID", firstItemIdWhenUnset); }

ItemNumbers takeItemNumbers(db::Database& db)
{
    ItemNumbers taken;
    try {
        db::Transaction tx(db);
        const int64_t no = db::takeCounter(db, "ItemCtl", "NextItemNo", db::restartOutside(1001, 10000000));
        const int64_t id = takeItemId(db);
        tx.commit();
        taken.itemNo = QString::number(no);
        taken.itemId = id;
    } catch (const db::DbError&) {
        // Held by another user beyond the busy wait: the item starts without numbers.
    }
    return taken;
}

}  // namespace inventory
