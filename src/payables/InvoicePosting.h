#pragma once
// Posting the payables invoices (the opening payables post through OpeningPosting, built on
// this one with a single debit in place of the lines): in one transaction each counted
// invoice is claimed through the shared document posting (an invoice another user changed,
// deleted or posted meanwhile is skipped), then judged from one
// read of its lines, and either given back and named, or posted: the vendor's balance raised
// by the invoice amount in the vendor's currency, and one unposted journal voucher written
// through ledger::JVWriter, "AP"/"Inv", dated the posting day, "AP Invoice " and the number,
// in the invoice's period: each line on its own account and sub-accounts converted into the
// company's currency, the currency's payables account credited with the invoice amount
// unconverted, and the difference on the currency's exchange gain-and-loss account. The
// vendors' balances are written once per vendor at the end of the run.
//
// A purchase return before the posting left its negative lines on the invoice
// (payables::InvoiceReduction): they credit inventory here, and the lowered amount is what the
// vendor's balance takes.
//
// An invoice is given back (left unposted, as it was counted) and named when its voucher could
// not balance or would post to no account: no lines, lines that do not add up to the invoice
// amount, a line without an account, a currency without a payables account (or without an exchange account
// where the conversion leaves a difference), a period outside 1 to 12, or amounts beyond the
// accepted range.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace payables {

class InvoicePosting : public core::PostingKind {
public:
    explicit InvoicePosting(db::Database& db);

    // The kind's scope: the invoices, not the opening balances.
    static QString scope() { return QStringLiteral("IsBalance = 0"); }
    // "Satu atau lebih data hutang tidak bisa diposting …"
    static QString skipMessage();

    // The skip message, then the refusals; empty when neither.
    using Result = core::PostingResult<&skipMessage>;
    // Claims, judges and posts the counted invoices in one transaction; `step` once per
    // invoice. Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});

protected:
    // A kind whose invoices have no lines (the opening payables, `scope`): each is debited in
    // full, converted, to the account `debitAccount` gives, asked once before the run; it
    // throws to stop the run before anything is written.
    InvoicePosting(db::Database& db, const QString& scope, std::function<int64_t(db::Database&)> debitAccount);

private:
    std::function<int64_t(db::Database&)> debitAccount_;
};

}  // namespace payables
