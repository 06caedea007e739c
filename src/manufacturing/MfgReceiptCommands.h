#pragma once
// What writes production receipts beside their editor and posting: the numbers a new receipt
// takes from the counter row `ItemCtl`, the receipt counts of the production orders a saved
// receipt names, and the printed mark of the bills of materials.

#include <QList>
#include <QString>

#include <cstdint>

#include "platform/db/RowWriter.h"
#include "platform/ui/ListWindow.h"

namespace db {
class Database;
}

namespace manufacturing {

struct MfgReceiptNumbers {
    int64_t receiptId = 0;
    QString receiptNo;
};

// The identifier from NextMfgReceiptID and the number from NextMfgReceiptNo, from 1001 (see
// takeProductionNumbers).
MfgReceiptNumbers takeMfgReceiptNumbers(db::Database& db);

// A production order a receipt names (0: none).
struct ReceiptOrder {
    int64_t orderId = 0;
    QString mfgOrderNo;
};

// What a receipt takes from the production order it is made from: the order's item and number,
// and batches = the quantity ordered ÷ the item's batch quantity (what one batch yields). An
// item whose batch quantity is 0 or empty cannot count batches and refuses the order
// (ui::InputError naming the item); so does an order that is gone.
struct OrderForReceipt {
    int64_t orderId = 0;
    QString mfgOrderNo;
    int64_t itemId = 0;
    double batches = 0;
};
OrderForReceipt orderForReceipt(db::Database& db, int64_t orderId);

// Inside the receipt's save transaction: the order the receipt now names counts one receipt
// more, the one it named when the editor opened one less. An order that is gone meanwhile
// refuses the save (ui::InputError naming it); the caller's transaction rolls back.
void moveReceiptToOrder(db::Database& db, const ReceiptOrder& from, const ReceiptOrder& to);

// The receipts list's filter: the item, the warehouse (0: not chosen) and the order number
// (empty: not chosen).
ui::FilterConditions mfgReceiptFilterConditions(qint64 itemId, qint64 warehouseId, const QString& mfgOrderNo);

// The receipts a bill-of-materials print is about to print, each as it was read, so that the
// marking can tell a receipt another user changed or deleted meanwhile.
struct ReadReceipt {
    qint64 receiptId = 0;
    db::Row row;  // every column as read
};

// Marks the receipts' bills of materials printed in one transaction; a receipt changed or
// deleted since it was read is skipped. Returns how many were skipped; any other failure rolls
// the marking back and is thrown. `step` runs once per receipt.
int markBillsPrinted(db::Database& db, const QList<ReadReceipt>& receipts, const std::function<void()>& step = {});

}  // namespace manufacturing

namespace manufacturing {

// Marks the receipt deleted and gives its production order the receipt back, in one
// transaction. A posted receipt is refused (ui::InputError): its stock and voucher stay, so
// the receipt stays listed with them. A receipt already gone deletes nothing.
void deleteMfgReceipt(db::Database& db, int64_t receiptId);

}  // namespace manufacturing
