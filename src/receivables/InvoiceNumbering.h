#pragma once
// The numbers receivables documents take from the one-row counter `ARInvCtl`, each taken in a
// short transaction of its own so two users never get the same one. A number stays used when
// its document is abandoned.

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/Database.h"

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

// Invoices written inside a posting's transaction (those made from shipments): each takes the
// identifier and number the counter holds (the same rule as takeInvoice()); an identifier
// (`ARInvPK`) or number another user took a moment ago is stepped past, at most MaxRetries
// times, and the counter is stored past the ones written. A rolled-back run leaves it as it was.
class InvoiceCounter {
public:
    static constexpr int MaxRetries = 200;

    explicit InvoiceCounter(db::Database& db);
    // Runs `insert` with the numbers to try until it succeeds; returns the numbers written.
    DocumentNumbers write(const std::function<void(const DocumentNumbers&)>& insert);

    // The set form, for a run's chunk of invoices written by one statement: the numbers
    // `count` invoices take when written one after the other through write() and nothing is
    // in their way (the counter is not changed), then storePast() the last of them once they
    // are written. Where one runs into an invoice already there, write() each instead.
    std::vector<DocumentNumbers> next(size_t count);
    void storePast(const DocumentNumbers& last);

private:
    struct Stored {
        bool exists = false;
        int64_t id = 0, number = 0;  // the next invoice's, its number after the restart rule
    };
    Stored read();
    void store(bool exists, int64_t id, int64_t number);

    db::Statement read_, insert_, update_;
};

}  // namespace receivables
