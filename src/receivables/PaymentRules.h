#pragma once
// The rules of a customer's payment line as it is entered: the invoice's early-payment
// discount, the amounts a line proposes, and what a line may hold.

#include <QDate>
#include <QString>

#include <optional>

#include "platform/db/Database.h"

namespace receivables {

// The invoice's early-payment discount: `DiscPC` percent of the whole invoice amount, rounded
// half away from zero to cents, until `DiscDays` days after the invoice date. Nothing without
// a percentage.
struct EarlyDiscount {
    db::Money amount;
    QDate until;
};
std::optional<EarlyDiscount> earlyDiscount(db::Money invoiceAmount, double discPC, const QDate& invoiceDate,
                                           int discDays);

// What a line pays, grants and writes off.
struct LineAmounts {
    std::optional<db::Money> payment, discount, writeOff;
};

enum class PayChoice { NoDiscount, TakeDiscount, DiscountIfEligible, WriteOff };

// The amounts a line proposes for an invoice owing `owing`: everything owed, less the discount
// when it is taken ("if eligible": paid on or before its last day), or everything written off.
LineAmounts proposedLine(PayChoice choice, db::Money owing, const std::optional<EarlyDiscount>& discount,
                         const QDate& paymentDate);

// Why a line granting a discount is refused (empty when it is not): a discount is only
// accepted with a payment that settles the invoice exactly. `atPayment` tells whether the
// refusal points at the payment (it equals the owing amount) or at the discount.
QString discountRefusal(db::Money owing, const LineAmounts& line, bool& atPayment);

// The owing amount the line leaves: owing − payment − discount − write-off.
db::Money leftOwing(db::Money owing, const LineAmounts& line);

// Sets the reconciled mark of a payment to `reconciled`, raising UpdateNo; false when it
// already was (another user set it meanwhile).
bool setReconciled(db::Database& db, qint64 paymentId, bool reconciled);

// Deletes the payment (marks it deleted) as its list does. Refused with std::runtime_error and
// the reason, having changed nothing, when it is posted: what it did to its invoices, the
// customer's balance and the ledger stays booked. Also when another user posted it since it
// was shown.
void deletePayment(db::Database& db, qint64 paymentId);

}  // namespace receivables
