/*
 * Takes a new item's identifier, or its number and identifier together, from the ItemCtl counter
 * row through the shared master numbering.
 */
#include "inventory/ItemNumbering.h"

#include "core/MasterNumbering.h"

namespace inventory {

int64_t takeItemId(db::Database& db) { return core::takeMasterId(db, "ItemCtl", "NextItemID"); }

ItemNumbers takeItemNumbers(db::Database& db)
{
    const core::MasterNumbers taken = core::takeMasterNumbers(db, "ItemCtl", "NextItemNo", "NextItemID");
    return {taken.number, taken.id};
}

}  // namespace inventory
