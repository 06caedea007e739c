#pragma once
// Posting the sales returns. In one transaction, by identifier, each counted return is claimed
// through the shared document posting (a return another user changed, deleted or posted
// meanwhile is skipped) and then:
//   - the return's taxes: against the shipment's invoice, what the invoice's taxes drop by when
//     the returned lines leave its buckets (so its buckets, taxes and total keep agreeing);
//     on a cash sale, the return's own taxes on its lines. The return's amount (stored on it)
//     is its lines and those taxes;
//   - one unposted voucher "SR"/"Inv", dated the day the run began: every returned line of a
//     stock item moves its cost back from cost of sales into inventory, on the item's
//     accounts; against a posted invoice or a cash sale the company's sales-return account
//     also takes the lines, each tax account its tax (both converted at the invoice's rate,
//     or at the cash sale's as it was booked, else at the currency's), the receivables account
//     of the customer's currency (the cash account for a cash sale) gives the amount
//     unconverted and the exchange account the rounding;
//   - every line gets a stock history row (type 6) at the unit cost it left at and in the
//     warehouse it left from (the invoice's line of the item, else the shipment's; the
//     invoice's or else the return's warehouse); stock items go back on hand there;
//   - the invoice made from the return's shipment, posted or not and however much was paid,
//     takes the returned goods as lines of negative quantity and its buckets, amount and what
//     it owes drop (core::ReturnedInvoice); one that reached the ledger lowers the customer's
//     balance too. On an unposted invoice the return rides (as a purchase return on an
//     unposted payables invoice): the invoice's posting books its price, taxes and
//     receivables, so until then receivables hold nothing of either, and either order ends in
//     the same books.
// A return whose shipment has no live invoice and was no cash sale is refused: nothing is owed
// that it could lower.
// Without a live sales-return account in the company data the run is refused before anything
// is written. A return that cannot be posted (an item gone, an account missing, a voucher the
// ledger would refuse) is left unposted and named in the run's one message.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace sales {

class SalesReturnPosting : public core::PostingKind {
public:
    explicit SalesReturnPosting(db::Database& db);

    static QString skipMessage();
    static QString missingReturnAccountMessage();

    using Result = core::DocumentPosting::Result;
    // The skip message, then the refused returns; empty when neither.
    static QString message(const Result& result);
    // Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});
};

}  // namespace sales
