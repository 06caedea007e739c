#pragma once
// Posting the sales returns. In one transaction, by identifier, each counted return is claimed
// through the shared document posting (a return another user changed, deleted or posted
// meanwhile is skipped) and then:
//   - one unposted voucher "SR"/"Inv", dated the day of posting: the company's sales-return
//     account takes the return's amount, the receivables account of the customer's currency
//     gives it, and every returned line of a stock item moves its amount back from cost of
//     sales into inventory, on the item's accounts;
//   - every line gets a stock history row (type 6, valued at the line's price) in the lowest
//     warehouse holding a stock row of the item, else the return's; stock items go back on hand
//     there;
//   - the invoice made from the return's shipment is lowered: one that reached the ledger
//     lowers the customer's balance too and keeps its amount when paid beyond what the return
//     leaves; one that did not is lowered whatever was paid; without an invoice (a cash sale)
//     nothing more happens.
// Without a live sales-return account in the company data the run is refused before anything
// is written. A return that cannot be posted (an item gone, an account missing, a voucher the
// ledger would refuse) is left unposted and named in the run's one message.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace sales {

class SalesReturnPosting {
public:
    explicit SalesReturnPosting(db::Database& db);

    static QString skipMessage();
    static QString missingReturnAccountMessage();

    // The unposted live returns, in posting order.
    std::vector<core::CountedDocument> unposted() const { return posting_.unposted(); }

    using Result = core::DocumentPosting::Result;
    // The skip message, then the refused returns; empty when neither.
    static QString message(const Result& result);
    // Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});

private:
    db::Database& db_;
    core::DocumentPosting posting_;
};

}  // namespace sales
