#pragma once
// The transfer posting dialog ("Posting BankTransfer"): the shared posting dialog over the
// transfer posting (see BankTransfer.h). It counts the unposted transfers whose two banks
// exist when created (those left unposted for want of a ledger account included, so that the
// run names them), refuses while a transfer editor is open, and tells once at the end which
// transfers were skipped or left unposted.

#include "bank/BankTransfer.h"
#include "bank/BankVouchersPostForm.h"

class TfrmBankTransferPost : public bank::BankPostingDialog {
    Q_OBJECT
public:
    explicit TfrmBankTransferPost(db::Database& db, QWidget* parent = nullptr);

protected:
    bank::RefusedVouchers refusedNow() const override { return posting_.refused(); }
    core::DocumentPosting::Result postCounted(const std::function<void()>& step) override
    {
        return posting_.post(counted(), step);
    }

private:
    bank::TransferPosting posting_;
};
