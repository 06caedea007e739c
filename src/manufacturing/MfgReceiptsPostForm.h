#pragma once
// The production receipt posting dialog ("Posting Penerimaan Produksi"): the shared posting
// dialog over manufacturing::ProductionReceiptPosting. It counts the unposted receipts when
// created, brings an open receipt editor forward instead of posting, and ends with one message
// naming the receipts skipped and those left unposted.

#include "core/DocumentPosting.h"
#include "manufacturing/ProductionReceiptPosting.h"

class TfrmMfgReceiptsPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmMfgReceiptsPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    manufacturing::ProductionReceiptPosting posting_;
};
