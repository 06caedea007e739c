#pragma once
// Posting the customers' payments: in one transaction each counted payment (unposted, not
// deleted, by identifier) is claimed through the shared document posting (one another user
// changed, deleted or posted meanwhile is skipped), then applied: each line, by its Seq, to its
// invoice as it stands now (a later payment of the run sees what an earlier one wrote) — the
// paid amount, the discount taken and the write-off raised by the line's, the amount owing
// recomputed from the invoice amount; the customer's balance lowered by the money, discount
// and write-off together; and one line debiting the bank's ledger account with the payment's
// amount written straight into the ledger history ("AR"/"Pmt", numbered from `JVCtl`). No
// journal voucher is written: the receivables side is carried by the invoices and the
// balance. A line whose invoice no longer exists changes nothing.
//
// A payment is given back (left unposted, as it was counted) and named when its line cannot
// be written: no customer, a bank without a ledger account, no date, a period outside 1 to 12,
// or amounts beyond the accepted range. Nothing of it is written then.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace receivables {

class PaymentPosting {
public:
    explicit PaymentPosting(db::Database& db);

    // "Satu atau lebih pembayaran tidak dapat diposting …"
    static QString skipMessage();

    std::vector<core::CountedDocument> unposted() const { return posting_.unposted(); }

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

private:
    db::Database& db_;
    core::DocumentPosting posting_;
};

}  // namespace receivables
