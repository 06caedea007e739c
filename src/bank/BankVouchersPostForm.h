#pragma once
// The posting dialogs of the voucher lists, "Posting BankIn" (`TfrmBankInPost`) and "Posting
// BankOut" (`TfrmBankOutPost`), one dialog driven by the voucher's kind over
// bank::VoucherJournalPosting. It counts the unposted vouchers when created (those it must
// leave unposted included, so that the run names them), refuses while the kind's entry window
// is open, and ends with one message: the vouchers skipped because another user changed them,
// and those left unposted by name.

#include "bank/VoucherJournalPosting.h"
#include "core/DocumentPosting.h"

namespace bank {

// The posting dialog of a bank document kind whose posting leaves some documents unposted
// (their bank has no ledger account, …): the shared document posting dialog over the kind's
// postable documents (`postable`, the kind's condition), with the refused ones counted too,
// so that the run names them in its one message, whatever its end. Its texts (count, refusal
// while the kind's editor is open, skip message) follow the kind's name.
class BankPostingDialog : public core::DocumentPostingDialog {
    Q_OBJECT
protected:
    BankPostingDialog(db::Database& db, const VoucherKind& kind, const QString& postable, QWidget* parent);

    // The documents the posting leaves unposted now, by number.
    virtual RefusedVouchers refusedNow() const = 0;
    // The kind's posting of the counted documents, in one run.
    virtual core::DocumentPosting::Result postCounted(const std::function<void()>& step) = 0;

    int countUnposted() override;
    ui::PostingOutcome post(const std::function<void()>& step) override;
    void postDocument(const core::CountedDocument&) final {}

private:
    const VoucherKind& kind_;
    RefusedVouchers refused_;
};

}  // namespace bank

class TfrmBankVouchersPost : public bank::BankPostingDialog {
    Q_OBJECT
public:
    TfrmBankVouchersPost(db::Database& db, const bank::VoucherKind& kind, QWidget* parent = nullptr);

protected:
    bank::RefusedVouchers refusedNow() const override { return posting_.refused(); }
    core::DocumentPosting::Result postCounted(const std::function<void()>& step) override
    {
        return posting_.post(counted(), step);
    }

private:
    bank::VoucherJournalPosting posting_;
};

class TfrmBankInPost : public TfrmBankVouchersPost {
    Q_OBJECT
public:
    explicit TfrmBankInPost(db::Database& db, QWidget* parent = nullptr);
};

class TfrmBankOutPost : public TfrmBankVouchersPost {
    Q_OBJECT
public:
    explicit TfrmBankOutPost(db::Database& db, QWidget* parent = nullptr);
};
