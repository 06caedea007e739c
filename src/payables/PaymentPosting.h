#pragma once
// Posting the payments to vendors: in one transaction, first the unposted invoices and opening
// payables the payments pay are posted through their own postings (InvoicePosting,
// OpeningPosting), so voucher and balance are there before the payment's; then each counted
// payment (one with a number, not deleted, in identifier order) is claimed through the shared
// document posting (one another user changed, deleted or posted meanwhile is skipped), then
// applied: each line, by its Seq, to its invoice as it stands now (a later payment of the same
// run sees what an earlier one wrote) — the paid amount raised, the early-payment discount
// taken when the payment reaches the invoice amount by the discount date, the amount owing set;
// the vendor's balance lowered by the payment and the discounts taken (not for a void payment);
// and one unposted journal voucher "AP"/"Chq" written through ledger::JVWriter, dated the
// payment's date, in its period: payables debited with payment and discounts, the bank credited
// with the payment, the discount account credited with the discounts converted into the
// company's currency and the exchange difference on the gain-and-loss account. A payment of 0
// that takes no discount writes no voucher.
//
// A payment is given back (left unposted, as it was counted) and named when it cannot be
// applied whole: a line whose invoice no longer exists or whose invoice's posting refused it
// (the invoice is named too), a line that would take its invoice past nothing owed (another
// payment paid it meanwhile), no vendor, an account its voucher needs missing, a period outside
// 1 to 12, or amounts beyond the accepted range. Nothing of it is written then.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace payables {

class PaymentPosting : public core::PostingKind {
public:
    explicit PaymentPosting(db::Database& db);

    // Only payments with a number are posted.
    static QString scope() { return QStringLiteral("ChequeNo IS NOT NULL"); }
    // "Satu atau lebih bukti tidak terposting …"
    static QString skipMessage();

    // The skip message, then the refusals; empty when neither.
    using Result = core::PostingResult<&skipMessage>;
    // Claims and applies the counted payments in one transaction; `step` once per payment.
    // Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});
};

}  // namespace payables
