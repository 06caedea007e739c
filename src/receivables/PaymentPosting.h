#pragma once
// Posting the customers' payments: in one transaction, first the unposted invoices and opening
// receivables the payments pay are posted whole through their own postings
// (ReceivablesInvoicePosting, OpeningInvoicePosting), so voucher, stock and balance come before
// the payment's; then each counted payment (unposted, not deleted, by identifier) is claimed
// through the shared document posting (one another user changed, deleted or posted meanwhile is
// skipped), then applied: each line, by its Seq, to its invoice as it stands now (a later
// payment of the run sees what an earlier one wrote) — the paid amount, the discount taken and
// the write-off raised by the line's, the amount owing recomputed from the invoice amount; the
// customer's balance lowered by the money, discount and write-off together; and one unposted
// journal voucher "AR"/"Pmt" through ledger::JVWriter, built as the payables payment's
// mirrored, dated the payment's date, in its period, "Pembayaran No." and the number, linked to
// the customer and the payment: receivables (the customer currency's account) credited with the
// settled total, the bank debited with the payment's amount, the discount on the currency's
// discount account and each write-off on the line's own account (else the currency's write-off
// account), both converted at the currency's rate, and the exchange difference on its
// gain-and-loss account. The journal posting carries it into the ledger; its lines keep
// `PaymentID`, so the bank book, the reconciliation and the history open the payment from the
// bank's line. A payment that settles nothing writes no voucher.
//
// A payment is given back (left unposted, as it was counted) and named when it cannot be
// applied whole: no customer, no date, a period outside 1 to 12, a line whose invoice no longer
// exists or whose invoice's posting refused it (the invoice is named too), an amount other than
// its lines' total, an account its voucher needs missing, or amounts beyond the accepted range.
// Nothing of it is written then.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace receivables {

class PaymentPosting : public core::PostingKind {
public:
    explicit PaymentPosting(db::Database& db);

    // "Satu atau lebih pembayaran tidak dapat diposting …"
    static QString skipMessage();

    // Claims and applies the counted payments in one transaction; `step` once per payment.
    // Throws core::DocumentPostingFailed after rolling everything back.
    core::DocumentPosting::Result post(const std::vector<core::CountedDocument>& counted,
                                       const std::function<void()>& step = {});

    // Posts the one payment as it stands now (the save of a new payment). Posted already,
    // deleted or missing: nothing is done and the result is empty.
    core::DocumentPosting::Result postOne(qint64 paymentId);

    // The run's one message: the skip message, then the payments left unposted by reason;
    // empty when neither.
    static QString message(const core::DocumentPosting::Result& result);
};

}  // namespace receivables
