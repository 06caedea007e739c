#pragma once
// The rules of a receipt of goods that need no window: the numbers a new receipt takes from
// the counter row `ItemCtl`, a line's amount, the purchase order a receipt fulfils and the
// delete of an unposted receipt.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace db {
class Database;
}

namespace purchasing {

struct ReceiptNumbers {
    int64_t receiptId = 0;  // from NextInvReceiptID; an empty counter gives 0
    QString receiptNo;      // from NextInvReceiptNo, 1001 up to 10,000,000, then 1001 again
};

// Both numbers in one short transaction; they stay used whether or not the receipt is saved.
// Throws when another user holds the counter beyond the busy wait.
ReceiptNumbers takeReceiptNumbers(db::Database& db);

// A line's amount (`ExtAmount`): the quantity received times the price, in cents, half away
// from zero; empty while either is empty, or when it is beyond the amounts accepted.
QVariant receiptLineAmount(const QVariant& qtyReceived, const QVariant& unitCost);

// A purchase order a receipt may name, with its lines still open (ordered less received, not
// marked complete), in `Seq` order.
struct OpenOrderLine {
    int seq = 0;
    qint64 vendorItemId = 0;
    double open = 0;
    QVariant unitCost;
};
struct OpenPurchaseOrder {
    qint64 orderId = 0;
    QString number;
    qint64 vendorId = 0;
    QVariant warehouseId;
    std::vector<OpenOrderLine> lines;
};
// The order `orderId` for a receipt of `vendorId` (0: the receipt has no vendor yet). Refused
// with ui::InputError when it does not exist, is another vendor's or is not on order.
OpenPurchaseOrder openPurchaseOrder(db::Database& db, qint64 orderId, qint64 vendorId);

// Marks an unposted receipt deleted and gives its purchase order back what the receipt held,
// in one transaction. A posted receipt is refused (ui::InputError); one already gone deletes
// nothing.
void deleteReceipt(db::Database& db, int64_t receiptId);

}  // namespace purchasing
