/*
 * Takes new production order numbers from their counters, and deletes an order with all its lines
 * unless receipts already name it.
 */
#include "manufacturing/MfgOrderCommands.h"

#include "manufacturing/ProductionNumbers.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Messages.h"

namespace manufacturing {

const QString OrderWithReceiptsMessage =
    QStringLiteral("Order tidak bisa dihapus... \rPenerimaan item telah dilakukan.");

MfgOrderNumbers takeMfgOrderNumbers(db::Database& db)
{
    const ProductionNumbers taken = takeProductionNumbers(db, "NextMfgOrderID", "NextMfgOrderNo", 10001);
    return {taken.id, taken.number};
}

void deleteMfgOrder(db::Database& db, int64_t orderId)
{
    db::Transaction tx(db);
    auto receipts = db.prepare("SELECT COALESCE(NumberOfReceipts, 0) FROM MOrder WHERE OrderID = :id");
    receipts.bind(":id", orderId);
    // A missing order makes step() return false and falls through to deletes that match nothing; a
    // null count counts as 0.
    if (receipts.step() && receipts.getInt64(0) > 0) throw ui::InputError(OrderWithReceiptsMessage);
    receipts.reset();
    // Lines are deleted before the order row itself, all inside the one transaction that is
    // committed at the end.
    for (const char* table : {"MOrdMtl", "MOrdMtl2", "MOrdRes", "MOrder"}) {
        auto del = db.prepare(std::string("DELETE FROM ") + table + " WHERE OrderID = :id");
        del.bind(":id", orderId);
        del.exec();
    }
    tx.commit();
}

}  // namespace manufacturing
