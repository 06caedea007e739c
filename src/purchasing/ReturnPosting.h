#pragma once
// Posting the purchase returns. In one transaction, by identifier, each counted return is
// claimed through the shared document posting (a return another user changed, deleted or
// posted meanwhile is skipped) and then:
//   - every line's stock leaves the return's warehouse (history type 6, "PO Return: " and the
//     number, "   Penerimaan: " and the receipt's number when the return names an order), at
//     the cost of one stock unit in the home currency, through the stock ledger;
//   - one unposted voucher "PR"/"Inv" debits the currency's payables account with the return's
//     amount in the vendor's currency and credits each item's inventory account with its line
//     converted at the currency's rate now; the exchange difference goes to the currency's
//     gain-and-loss account. Every amount comes from one set of cents-rounded line amounts, so
//     the voucher always sums to 0; a return of amount 0 writes none;
//   - against the receipt's posted invoice the vendor's balance drops by the return and the
//     invoice is lowered, also below what was paid (it then owes a credit); against an unposted
//     invoice only the invoice is lowered and no voucher is written (its posting later credits
//     inventory and counts the lowered amount into the balance, so nothing reaches the ledger
//     twice); without an invoice no voucher is written either: the invoice made from the
//     receipt later is net of the posted returns (payables::postedReturnLines).
// A return that cannot be posted (a vendor item gone, an item or currency without its account,
// a voucher the ledger would refuse) is left unposted and named in the run's one message.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace purchasing {

struct ReturnNumbers {
    int64_t returnId = 0;  // from NextPOReturnID; an empty counter gives 0
    QString returnNo;      // from NextPOReturnNo, 1001 up to 10,000,000, then 1001 again
};
// The numbers a new return takes, both in one short transaction; they stay used whether or
// not the return is saved. Throws when another user holds the counter beyond the busy wait.
ReturnNumbers takeReturnNumbers(db::Database& db);

class ReturnPosting : public core::PostingKind {
public:
    explicit ReturnPosting(db::Database& db);

    static QString skipMessage();

    // The skip message, then the refusals; empty when neither.
    using Result = core::PostingResult<&skipMessage>;
    // Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});
};

}  // namespace purchasing
