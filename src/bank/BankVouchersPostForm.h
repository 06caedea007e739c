#pragma once
// The posting dialogs of the voucher lists, "Posting BankIn" (`TfrmBankInPost`) and "Posting
// BankOut" (`TfrmBankOutPost`), one dialog driven by the voucher's kind over
// bank::VoucherJournalPosting. It counts the unposted vouchers when created (those it must
// leave unposted included, so that the run names them), refuses while the kind's entry window
// is open, and ends with one message: the vouchers skipped because another user changed them,
// and those left unposted by name.

#include "bank/VoucherJournalPosting.h"
#include "core/DocumentPosting.h"

class TfrmBankVouchersPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    TfrmBankVouchersPost(db::Database& db, const bank::VoucherKind& kind, QWidget* parent = nullptr);

protected:
    int countUnposted() override;
    ui::PostingOutcome post(const std::function<void()>& step) override;
    void postDocument(const core::CountedDocument& document) override;

private:
    const bank::VoucherKind& kind_;
    bank::VoucherJournalPosting posting_;
    bank::RefusedVouchers refused_;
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
