#pragma once
// Deleting a receivables invoice from its list. Only an unposted invoice is deleted (a posted
// one keeps its voucher, stock and balance), and never one a posted return lowered (the
// return's goods came back on it). An invoice made from a shipment gives the shipment back
// with it: the shipment is unposted again without an invoice number, so it can be invoiced
// anew, the "shipped, not invoiced" figures its invoicing raised drop again, and the sales
// order it completed is on order again (its goods have not moved). All in one
// transaction; the tests and the mark are one statement, so another user's posting or return
// in between cannot slip through, and `UpdateNo` rises so that an editor opened before cannot
// save the invoice back.

#include <cstdint>

#include <QString>

namespace db {
class Database;
}

namespace receivables {

// Throws std::runtime_error with the reason, having changed nothing, when the invoice is
// posted, carries a posted return, or is gone.
void deleteInvoice(db::Database& db, int64_t invoiceId, const QString& invoiceNo);

}  // namespace receivables
