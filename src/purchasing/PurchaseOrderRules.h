#pragma once
// The rules of a purchase order that need no window: the numbers a new order takes from the
// counter row `ItemCtl`, the status box's entries and refusals, a line's back-order quantity
// and whether the order has a posted receipt.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace db {
class Database;
}

namespace purchasing {

struct PurchaseOrderNumbers {
    int64_t orderId = 0;  // from NextPurchaseOrderID; an empty counter gives 1
    QString orderNo;      // from NextPurchaseOrderNo, 10001 up to 10,000,000, then 10001 again
};

// Both numbers in one short transaction; they stay used whether or not the order is saved.
PurchaseOrderNumbers takePurchaseOrderNumbers(db::Database& db);

// The statuses the editor's box offers: 1 "Work Sheet" to 4 "Cancelled" (5 "Return" is only
// shown by the lists).
constexpr int WorkSheet = 1, OnOrder = 2, Completed = 3, Cancelled = 4;

// Why an order with `numberOfReceipts` receipts may not take `status`; empty when it may.
QString statusRefusal(int status, int numberOfReceipts);

// A line's quantity still to come: only on an order with receipts, on order, for a line not
// completed and with a posted receipt; the quantity ordered less the quantity received, to two
// decimals (ties to even), kept only above zero.
struct BackOrderInput {
    int numberOfReceipts = 0;
    int orderStatus = 0;
    bool lineCompleted = false;
    QVariant qtyOrdered;
    QVariant qtyReceived;
    bool hasPostedReceipt = false;
};
std::optional<double> backOrderQty(const BackOrderInput& in);

// The order has a posted receipt linked to it.
bool hasPostedReceipt(db::Database& db, int64_t orderId);

}  // namespace purchasing
