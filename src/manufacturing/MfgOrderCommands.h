#pragma once
// What writes production orders beside their editor: the numbers a new order takes from the
// counter row `ItemCtl`, and the deletion of an order with its lines.

#include <QString>

#include <cstdint>

namespace db {
class Database;
}

namespace manufacturing {

struct MfgOrderNumbers {
    int64_t orderId = 0;
    QString mfgOrderNo;
};

// The identifier from NextMfgOrderID and the number from NextMfgOrderNo, from 10001 (see
// takeProductionNumbers).
MfgOrderNumbers takeMfgOrderNumbers(db::Database& db);

// The refusal of deleting an order that production receipts name.
extern const QString OrderWithReceiptsMessage;

// Deletes the order and its material and resource lines in one transaction. An order that
// receipts name (NumberOfReceipts > 0 in the file) is refused with OrderWithReceiptsMessage
// (ui::InputError) and nothing is deleted; an order that is gone already deletes nothing.
void deleteMfgOrder(db::Database& db, int64_t orderId);

}  // namespace manufacturing
