#pragma once
// The rules of a payment to a vendor as it is entered and listed: what a line may pay on an
// invoice, the reconciled mark, and when it is locked or may be deleted.

#include <QDate>
#include <QString>

#include <optional>
#include <string>

#include "platform/db/Database.h"

namespace payables {

// What a payment line reads of the invoice it pays.
struct PayableInvoice {
    qint64 id = 0;
    QString invoiceNo;
    bool posted = false;
    db::Money owing, discount;
    QDate discountDate;
    bool discountTaken = false;
};

// The invoice (any vendor's); nullopt when there is no such live invoice.
std::optional<PayableInvoice> payableInvoice(db::Database& db, qint64 apInvoiceId);

// What a line may pay on the invoice: the amount owing, less what other unposted payments (not
// `chequeId`) already apply to it, so two of them cannot pay it twice. The early-payment
// discount is the payer's option: paying in full is allowed.
db::Money paymentLimit(db::Database& db, const PayableInvoice& invoice, qint64 chequeId);

// What a new line proposes to pay by `chequeDate`: the limit, less the discount while it can
// still be taken.
db::Money paymentProposal(db::Database& db, const PayableInvoice& invoice, const QDate& chequeDate, qint64 chequeId);

// The refusal of a line paying `payment` on the invoice against `limit` (empty when accepted):
// a line pays between 0 and the limit, negative only on a credit invoice.
QString paymentLineRefusal(const PayableInvoice& invoice, db::Money limit, db::Money payment);

// The payment's amount rounded to cents, as a cheque prints it.
db::Money roundedToCents(db::Money amount);

// Sets the reconciled mark of a payment to `reconciled` where it was not already, raising
// UpdateNo; false when it already was (another user set it meanwhile).
bool setReconciled(db::Database& db, qint64 chequeId, bool reconciled);

// SQL over an `APCheq` row: its cheque is printed and it is not yet posted. What is printed is
// what posts: its amount, lines, bank, vendor and method stay as printed, and it is not deleted.
std::string printedChequeSql();
// Whether the payment's cheque is printed and the payment not yet posted.
bool chequePrinted(db::Database& db, qint64 chequeId);

// Deletes the payment (marks it deleted) as its list does. Refused with std::runtime_error and
// the reason, having changed nothing, when it is posted (what is booked stays booked) or its
// cheque is printed; also when another user did either since it was shown.
void deletePayment(db::Database& db, qint64 chequeId);

}  // namespace payables
