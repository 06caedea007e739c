#pragma once
// Posting the opening receivables (the invoices marked `IsBalance`, which have no lines): in
// one transaction each counted opening invoice is claimed through the shared document posting
// (an invoice another user changed, deleted or posted meanwhile is skipped), stamped with its
// currency's rate, its customer's balance raised by its amount, and one unposted journal
// voucher written through ledger::JVWriter, "AR"/"Inv", dated the posting day,
// "AR Invoice " and the number, in the invoice's period: the company's default sales account
// credited with the amount less its taxes and each tax on its own account, all converted
// into the company's currency, the currency's receivables account debited with the amount
// unconverted, and the difference on the currency's exchange gain-and-loss account.
//
// Without a live default sales account the run stops before anything is written (a payment run
// that posts them first refuses the payments that pay them, naming both). An invoice
// without a customer, or whose voucher would post to no account or cannot be written (no currency or no
// receivables account, a tax without an account, a difference without an exchange account,
// a period outside 1 to 12, amounts beyond the accepted range) is given back and named.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace receivables {

class OpeningInvoicePosting : public core::PostingKind {
public:
    explicit OpeningInvoicePosting(db::Database& db);

    // The kind's scope: the opening invoices.
    static QString scope() { return QStringLiteral("IsBalance = 1"); }
    // "Satu atau lebih faktur tidak dapat diposting …"
    static QString skipMessage();
    // The account the opening invoices are credited to; throws core::RunRefused with the
    // message for the user when the company has none (or it was deleted).
    static int64_t salesAccount(db::Database& db);

    // Posts the counted invoices; `step` once per invoice. Throws core::DocumentPostingFailed
    // after rolling everything back.
    core::DocumentPosting::Result post(const std::vector<core::CountedDocument>& counted,
                                       const std::function<void()>& step = {});
};

}  // namespace receivables
