#pragma once
// The receipt posting dialog ("Posting Penerimaan Persediaan"): the shared posting dialog over
// purchasing::ReceiptPosting. It counts the unposted receipts when created, brings an open
// receipt editor forward instead of posting, and ends with one message naming the receipts
// skipped and those left unposted. The vendor item windows see the prices the run wrote back.

#include "core/DocumentPosting.h"
#include "purchasing/ReceiptPosting.h"

class TfrmInvReceiptsPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmInvReceiptsPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The receipt posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    purchasing::ReceiptPosting posting_;
};
