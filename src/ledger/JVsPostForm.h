#pragma once
// The journal posting dialog ("Posting Jurnal Umum") and, with the opening-balance scope, the
// opening-balance posting dialog ("Posting Saldo Awal"): the shared posting dialog over the
// journal posting. It counts the unposted vouchers when it is created, refuses while the
// journal voucher editor is open, posts the counted vouchers in one transaction and tells once
// at the end which were skipped.

#include <vector>

#include "ledger/JournalPosting.h"
#include "platform/ui/PostingDialog.h"

class TfrmJVsPost : public ui::PostingDialog {
    Q_OBJECT
public:
    explicit TfrmJVsPost(db::Database& db, ledger::JournalScope scope = ledger::JournalScope::AllVouchers,
                         QWidget* parent = nullptr);

    ledger::JournalScope scope() const { return scope_; }

protected:
    int countUnposted() override;
    ui::PostingOutcome post(const std::function<void()>& step) override;

private:
    ledger::JournalScope scope_;
    ledger::JournalPosting posting_;
    std::vector<ledger::CountedJV> counted_;
};

namespace ledger {

// What a list does after its own posting wrote vouchers: creates the journal posting dialog
// and shows it modally over `over` only when unposted vouchers exist. True when it ran.
bool offerJournalPosting(db::Database& db, QWidget* over);

}  // namespace ledger
