#pragma once
// The transfer posting dialog ("Posting BankTransfer"): the shared posting dialog over the
// transfer posting (see BankTransfer.h). It counts the unposted transfers whose two banks
// exist when created, refuses while a transfer editor is open, and tells once at the end which
// transfers were skipped or left unposted.

#include "core/DocumentPosting.h"

class TfrmBankTransferPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmBankTransferPost(db::Database& db, QWidget* parent = nullptr);

protected:
    void postDocument(const core::CountedDocument& document) override;
    QString refusal(const core::CountedDocument& document) override;
};
