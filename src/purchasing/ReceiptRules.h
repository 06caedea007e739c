#pragma once
// The rules of a receipt of goods that need no window: the numbers a new receipt takes from
// the counter row `ItemCtl`, and a line's amount.

#include <QString>
#include <QVariant>

#include <cstdint>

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

}  // namespace purchasing
