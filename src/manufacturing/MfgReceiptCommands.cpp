/*
 * Runs the database commands for production receipts outside their editor. It covers a new
 * receipt's identifier and number, the order a receipt is made from, the moving of a receipt count
 * between orders, the receipt list's filter, the printed mark of bills and the soft deletion of a
 * receipt. countReceipt is the step shared by moveReceiptToOrder and deleteMfgReceipt that keeps
 * MOrder.NumberOfReceipts in step with the receipts naming each order. The functions that open a
 * db::Transaction commit only at their end. moveReceiptToOrder opens none and relies on its
 * caller's.
 */
#include "manufacturing/MfgReceiptCommands.h"

#include "manufacturing/ProductionNumbers.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

namespace manufacturing {

namespace {

// The \r is the line break these messages use inside the text.
const QString SavePrefix = QStringLiteral("Tidak bisa menambah atau mengubah penerimaan...\r");
const QString ChangedMeanwhile = QStringLiteral(" Data telah diubah atau dihapus sejak data terakhir ditampilkan");

// Adds `delta` to the order's receipt count; false when the order is gone.
bool countReceipt(db::Database& db, int64_t orderId, int delta)
{
    // COALESCE treats a null count as 0, so an order's first receipt sets it to 1. exec returns
    // the rows changed, which is 0 when no MOrder row has this ID.
    auto st =
        db.prepare("UPDATE MOrder SET NumberOfReceipts = COALESCE(NumberOfReceipts, 0) + :delta WHERE OrderID = :id");
    st.bind(":delta", delta).bind(":id", orderId);
    return st.exec() > 0;
}

}  // namespace

MfgReceiptNumbers takeMfgReceiptNumbers(db::Database& db)
{
    // The two counter names and the starting number go to takeProductionNumbers, which hands back
    // both values.
    const ProductionNumbers taken = takeProductionNumbers(db, "NextMfgReceiptID", "NextMfgReceiptNo", 1001);
    return {taken.id, taken.number};
}

OrderForReceipt orderForReceipt(db::Database& db, int64_t orderId)
{
    // The LEFT JOIN keeps an order whose item row is gone; its per-batch quantity then reads as
    // null, and the check below refuses it.
    auto st = db.prepare(
        "SELECT O.OrderID, O.MfgOrderNo, O.ItemID, O.QtyOrdered, I.QtyProducedPerBatch, I.ItemNo, I.ItemDescription\n"
        "FROM MOrder O\n"
        "LEFT JOIN Item I ON I.ItemID = O.ItemID\n"
        "WHERE O.OrderID = :OrderID");
    st.bind(":OrderID", orderId);
    // No row means no order has this ID.
    if (!st.step()) throw ui::InputError(QStringLiteral("Order produksi tidak ditemukan."));
    OrderForReceipt order;
    order.orderId = st.getInt64(0);
    order.mfgOrderNo = st.getText(1);
    // Nulls read as 0. An order without an item gives itemId 0, and one without a quantity gives 0
    // batches.
    order.itemId = st.isNull(2) ? 0 : st.getInt64(2);
    const double ordered = st.isNull(3) ? 0.0 : st.getDouble(3);
    const double perBatch = st.isNull(4) ? 0.0 : st.getDouble(4);
    // Written as !(perBatch > 0) so that zero, negative and NaN all refuse.
    if (!(perBatch > 0))
        throw ui::InputError(QStringLiteral("Jumlah per batch item '") + st.getText(5) + QStringLiteral(": ") +
                             st.getText(6) +
                             QStringLiteral("' adalah 0.\rIsi 'Jumlah per Batch' pada data item sebelum memilih "
                                            "order ") +
                             order.mfgOrderNo + QStringLiteral("."));
    // Example: 500 ordered at 200 per batch gives 2.5 batches; the fraction is kept.
    order.batches = ordered / perBatch;
    return order;
}

void moveReceiptToOrder(db::Database& db, const ReceiptOrder& from, const ReceiptOrder& to)
{
    // The same order before and after, including 0 and 0, changes no count.
    if (from.orderId == to.orderId) return;
    // The new order is counted first, so if it is gone nothing has been written yet.
    if (to.orderId > 0 && !countReceipt(db, to.orderId, +1))
        throw ui::InputError(SavePrefix + QStringLiteral("Order '") + to.mfgOrderNo + QStringLiteral("'") +
                             ChangedMeanwhile);
    // If the old order is gone, the increment above is already written, and only the caller's
    // transaction undoes it when this throws.
    if (from.orderId > 0 && !countReceipt(db, from.orderId, -1))
        throw ui::InputError(SavePrefix + QStringLiteral("No Order '") + from.mfgOrderNo + QStringLiteral("'") +
                             ChangedMeanwhile);
}

// Each chosen value adds one bound condition on the receipt alias M. With none chosen the list is
// unfiltered.
ui::FilterConditions mfgReceiptFilterConditions(qint64 itemId, qint64 warehouseId, const QString& mfgOrderNo)
{
    ui::FilterConditions c;
    if (itemId > 0) c.add(QStringLiteral("(M.ItemID = :fItemID)"), {{QStringLiteral("fItemID"), itemId}});
    if (warehouseId > 0)
        c.add(QStringLiteral("(M.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouseId}});
    if (!mfgOrderNo.isEmpty())
        c.add(QStringLiteral("(M.MfgOrderNo = :fMfgOrderNo)"), {{QStringLiteral("fMfgOrderNo"), mfgOrderNo}});
    return c;
}

int markBillsPrinted(db::Database& db, const QList<ReadReceipt>& receipts, const std::function<void()>& step)
{
    int skipped = 0;
    // One transaction covers every receipt. db::updateRow gets the row as it was read along with
    // the new value.
    db::Transaction tx(db);
    for (const ReadReceipt& r : receipts) {
        try {
            db::updateRow(db, "MReceipt", {{"ReceiptID", r.receiptId}}, r.row, {{"BillofMtlPrinted", 1}});
        } catch (const db::DbError& e) {
            // Only native codes -4 and -6 count as skipped, and the loop goes on. Any other
            // DbError leaves before the commit.
            if (e.nativeCode() != -4 && e.nativeCode() != -6) throw;
            ++skipped;
        }
        // Runs for skipped receipts too, so step is called exactly once per receipt.
        if (step) step();
    }
    tx.commit();
    return skipped;
}

}  // namespace manufacturing

namespace manufacturing {

// Soft deletion: the row is kept with DeletedAt set. The receipt count of its order goes down in
// the same transaction.
void deleteMfgReceipt(db::Database& db, int64_t receiptId)
{
    db::Transaction tx(db);
    auto read = db.prepare(
        "SELECT ReceiptNo, COALESCE(Posted, 0), COALESCE(OrderID, 0), MfgOrderNo FROM MReceipt"
        " WHERE ReceiptID = :id AND DeletedAt IS NULL");
    read.bind(":id", receiptId);
    // An unknown or already deleted receipt returns here without committing, and nothing has been
    // written.
    if (!read.step()) return;
    if (read.getBool(1))
        throw ui::InputError(QStringLiteral("Penerimaan '") + read.getText(0) +
                             QStringLiteral("' sudah diposting dan tidak dapat dihapus."));
    // The order is read before the update, so its count can be given back afterwards.
    const ReceiptOrder order{read.getInt64(2), read.getText(3)};
    // The read statement is reset before the same transaction writes.
    read.reset();
    // The DeletedAt IS NULL condition makes a second delete of the same receipt change nothing.
    auto del = db.prepare("UPDATE MReceipt SET DeletedAt = :now WHERE ReceiptID = :id AND DeletedAt IS NULL");
    del.bind(":now", db::Clock::instance().now()).bind(":id", receiptId);
    del.exec();
    // An order deleted meanwhile has no count to give back.
    if (order.orderId > 0) countReceipt(db, order.orderId, -1);
    tx.commit();
}

}  // namespace manufacturing
