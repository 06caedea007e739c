#pragma once
// The numbers receivables documents take from the one-row counter `ARInvCtl`, each taken in a
// short transaction of its own so two users never get the same one. A number stays used when
// its document is abandoned.

#include <QDate>
#include <QString>

#include <cstdint>

namespace db {
class Database;
}

namespace receivables {

struct DocumentNumbers {
    int64_t id = 0;
    QString number;
};

class InvoiceNumbering {
public:
    // A typed invoice: the identifier as the counter holds it (0 from an empty counter), and
    // the number, restarting at 10001 when the counter is below 1001 or above 10,000,000.
    static DocumentNumbers takeInvoice(db::Database& db);
    // A sales order or a sales return: identifier from 1, number restarting at 10001 below
    // 10001 or above 10,000,000.
    static DocumentNumbers takeOrder(db::Database& db);
    static DocumentNumbers takeReturn(db::Database& db);
    // A shipment: identifier from 1; the running number 1 to 999 padded to three digits,
    // then the month and the four-digit year of `date` ("0071" "2026" for the 7th in January).
    static DocumentNumbers takeShipment(db::Database& db, const QDate& date);
};

}  // namespace receivables
