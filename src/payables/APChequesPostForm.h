#pragma once
// The payment posting dialog ("Posting Pembayaran Hutang"): the shared posting dialog over
// payables::PaymentPosting. It counts the numbered unposted payments when created, brings an
// open payment editor forward instead of posting, and ends with one message naming the
// payments skipped and those left unposted.

#include "core/DocumentPosting.h"
#include "payables/PaymentPosting.h"

class TfrmAPChequesPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmAPChequesPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The payment posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    payables::PaymentPosting posting_;
};
