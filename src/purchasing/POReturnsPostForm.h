#pragma once
// The purchase return posting dialog ("Posting Retur Pembelian"): the shared posting dialog
// over purchasing::ReturnPosting. It counts the unposted returns when created, brings an open
// return editor forward instead of posting, and ends with one message naming the returns
// skipped and those left unposted. No journal posting follows.

#include "core/DocumentPosting.h"
#include "purchasing/ReturnPosting.h"

class TfrmPOReturnsPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmPOReturnsPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The return posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    purchasing::ReturnPosting posting_;
};
