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
#include <optional>
#include <vector>

#include "bank/VoucherJournalPosting.h"
#include "core/DocumentPosting.h"
#include "ledger/JVWriter.h"

namespace bank {

class TransferPosting : public core::PostingKind {
public:
    explicit TransferPosting(db::Database& db);

    // The fixed condition of the posting set: both banks exist (a deleted bank still counts)
    // and have a live ledger account.
    static QString scope();

    // The unposted live transfers with both banks that the posting leaves for want of an account.
    RefusedVouchers refused() const;
    // Posts the counted transfers in one transaction; throws core::DocumentPostingFailed after
    // rolling everything back.
    core::DocumentPosting::Result post(const std::vector<core::CountedDocument>& counted,
                                       const std::function<void()>& step = {});

    // The journal voucher of one claimed transfer, inside the caller's transaction.
    ledger::WrittenJV writeVoucher(const QVariant& transferId);

private:
    // Prepared on the first transfer and kept for the rest, as the bank vouchers' posting does.
    std::optional<db::Statement> read_, bankAccount_;
    std::optional<ledger::JVWriter> writer_;
};

}  // namespace bank
