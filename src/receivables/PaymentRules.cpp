/*
 * Implements the payment-line rules declared alongside: the early discount worked out from the
 * invoice in whole cents, the amounts a chosen way of paying proposes, what is left owing, and the
 * text a discount is refused with. It also hands a payment's reconciled mark and its deletion to
 * shared routines on table ARPmt, keyed by PaymentID. proposedLine, leftOwing and discountRefusal
 * all read a LineAmounts in which an unset amount counts as zero, so a proposed line can be
 * checked directly.
 */
#include "receivables/PaymentRules.h"

#include "bank/PaymentHeader.h"
#include "core/DocumentDeletion.h"
#include "core/SharedRoutines.h"
#include "platform/ui/Formats.h"

namespace receivables {

namespace {

// The closing sentence of the refusal messages below, placed after two line breaks.
const QString Escape = QStringLiteral("Lakukan perubahan atau tekan Esc untuk membatalkan");
// The format pattern for the amounts quoted in refusal messages, passed to ui::formatMoney.
const QString PlainAmount = QStringLiteral("#,###,##0.00#");

// Unset line amounts count as zero in every sum and test below.
db::Money zeroIfNone(const std::optional<db::Money>& m) { return m.value_or(db::Money()); }

}  // namespace

std::optional<EarlyDiscount> earlyDiscount(db::Money invoiceAmount, double discPC, const QDate& invoiceDate,
                                           int discDays)
{
    // A zero percentage means no discount at all, so callers get no until date either.
    if (discPC == 0) return std::nullopt;
    // Example: an invoice of 250.00 at 2 percent gives 250 units, and 250 × 2 = 500 cents. The
    // line after the rounding scales that back to 5.00 in Money's raw units, and the cast keeps
    // whole cents.
    const long double units = static_cast<long double>(invoiceAmount.raw()) / db::Money::Scale;
    // RoundIt of amount × percent gives the discount in cents.
    const long double cents = core::RoundIt(units * static_cast<long double>(discPC));
    EarlyDiscount d;
    d.amount = db::Money::fromRaw(static_cast<int64_t>(cents) * (db::Money::Scale / 100));
    // An invoice without a valid date yields an invalid until, which proposedLine never treats as
    // eligible.
    d.until = invoiceDate.isValid() ? invoiceDate.addDays(discDays) : QDate();
    return d;
}

LineAmounts proposedLine(PayChoice choice, db::Money owing, const std::optional<EarlyDiscount>& discount,
                         const QDate& paymentDate)
{
    LineAmounts line;
    // A write-off leaves payment and discount unset, so the whole owing amount is cleared by the
    // write-off alone.
    if (choice == PayChoice::WriteOff) {
        line.writeOff = owing;
        return line;
    }
    bool take = choice == PayChoice::TakeDiscount;
    // Eligible means paid on or before the last day, so a payment dated on `until` still takes the
    // discount.
    if (choice == PayChoice::DiscountIfEligible)
        // No discount date counts as earlier than any payment date.
        take = discount && discount->until.isValid() && !(paymentDate > discount->until);
    if (take) {
        // TakeDiscount without a discount still sets a zero discount, so the payment equals the
        // owing amount. With owing 250.00 and a discount of 5.00, the line proposes a payment of
        // 245.00 and a discount of 5.00.
        const db::Money amount = discount ? discount->amount : db::Money();
        line.payment = owing - amount;
        line.discount = amount;
    } else {
        line.payment = owing;
    }
    return line;
}

db::Money leftOwing(db::Money owing, const LineAmounts& line)
{
    return owing - zeroIfNone(line.payment) - zeroIfNone(line.discount) - zeroIfNone(line.writeOff);
}

QString discountRefusal(db::Money owing, const LineAmounts& line, bool& atPayment)
{
    atPayment = false;
    const db::Money discount = zeroIfNone(line.discount), writeOff = zeroIfNone(line.writeOff);
    // With no discount there is nothing to refuse, and atPayment stays false.
    if (discount.isZero()) return {};
    // A payment of the whole owing amount leaves no room for the discount. The message quotes the
    // payment the line should carry: owing 250.00 with a discount of 5.00 quotes 245.00.
    if (zeroIfNone(line.payment) == owing) {
        atPayment = true;
        const QString a = ui::formatMoney(owing - discount - writeOff, PlainAmount);
        const QString d = ui::formatMoney(discount, PlainAmount);
        if (!writeOff.isZero())
            return QStringLiteral(
                       "Jumlah pembayaran harus sama dengan jumlah piutang dikurangi diskon dan pengurangan:\r") +
                   a + QStringLiteral(" jika nilai diskon ") + d + QStringLiteral(" dan nilai penguran ") +
                   ui::formatMoney(writeOff, PlainAmount) +
                   QStringLiteral("\r(Diskon bisa digunakan jika faktur telah dibayar semua).\r\r") + Escape;
        return QStringLiteral(
                   "Jumlah pembayaran harus sama dengan jumlah piutang dikurangi diskon (dan semua pengurangan):\r") +
               a + QStringLiteral(" jika nilai diskon ") + d +
               QStringLiteral("\r(Diskon bisa digunakan jika faktur telah dibayar semua).\r\r") +
               QStringLiteral("Make changes or press Esc to undo");
    }
    // Otherwise the discount is refused unless payment, discount and write-off together clear the
    // owing amount exactly, e.g. 245.00 + 5.00 against 250.00.
    if (!leftOwing(owing, line).isZero())
        return QStringLiteral("Diskon bisa digunakan jika faktur telah dibayar semua...\r") + Escape;
    return {};
}

bool setReconciled(db::Database& db, qint64 paymentId, bool reconciled)
{
    // ARPmt rows, keyed by PaymentID, hold the payments whose mark changes.
    return bank::setReconciled(db, "ARPmt", "PaymentID", paymentId, reconciled);
}

void deletePayment(db::Database& db, qint64 paymentId)
{
    // The text is the refusal given when the payment is already posted.
    core::softDeleteUnposted(db, "ARPmt", "PaymentID", QVariant::fromValue(paymentId),
                             QStringLiteral("Pembayaran yang telah diposting tidak dapat dihapus...\r\rUntuk "
                                            "membatalkannya, buat pembayaran sebaliknya (dengan nilai piutang "
                                            "sebaliknya (-))."));
}

}  // namespace receivables
