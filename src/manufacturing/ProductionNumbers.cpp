/*
 * Takes a new production document's identifier and number from the ItemCtl counter row, both
 * inside one transaction.
 */
#include "manufacturing/ProductionNumbers.h"

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"

namespace manufacturing {

ProductionNumbers takeProductionNumbers(db::Database& db, const char* idColumn, const char* numberColumn,
                                        int64_t firstNumber)
{
    db::Transaction tx(db);
    ProductionNumbers taken;
    // A stored value of 0 or less is treated as 1.
    taken.id = db::takeCounter(db, "ItemCtl", idColumn, [](int64_t v) { return v <= 0 ? 1 : v; });
    // The number column counts from firstNumber and restarts outside the range from firstNumber to
    // 10,000,000.
    taken.number =
        QString::number(db::takeCounter(db, "ItemCtl", numberColumn, db::restartOutside(firstNumber, 10000000)));
    tx.commit();
    return taken;
}

}  // namespace manufacturing
