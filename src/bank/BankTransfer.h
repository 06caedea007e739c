#pragma once
// Posting bank transfers ("Transfer Bank/Kas"): every unposted transfer whose two banks exist
// becomes one unposted journal voucher "TR"/"Trx", described "No. Transfer " and the
// transfer's number, with the sending bank's account credited and the receiving bank's
// debited by the amount; the journal posting later carries it into the ledger. Each transfer
// is claimed through the shared document posting, so one changed, deleted or posted meanwhile
// is skipped. A transfer whose bank has no live ledger account would give a voucher the
// journal posting can never take: it is left unposted and named (see RefusedVouchers).
// Everything runs in one transaction.

#include <functional>
#include <vector>

#include "bank/VoucherJournalPosting.h"
#include "core/DocumentPosting.h"

namespace bank {

class TransferPosting : public core::PostingKind {
public:
    explicit TransferPosting(db::Database& db);

    // The fixed condition of the posting set: both banks exist (a deleted bank still counts)
    // and have a live ledger account.
    static QString scope();

    // The unposted live transfers with both banks that the posting leaves for want of an account.
    RefusedVouchers refused() const;
    // Posts the counted transfers in one transaction: the claimed ones are read a chunk at a
    // time and their journal vouchers written as sets. Throws core::DocumentPostingFailed after
    // rolling everything back.
    core::DocumentPosting::Result post(const std::vector<core::CountedDocument>& counted,
                                       const std::function<void()>& step = {});
};

}  // namespace bank
