#pragma once
// The payment posting dialog ("Posting Pembayaran Piutang"): the shared posting dialog over
// receivables::PaymentPosting. It counts the unposted payments when created, brings an open
// payment editor forward instead of posting, and ends with one message naming the payments
// skipped and those left unposted.

#include "core/DocumentPosting.h"
#include "receivables/PaymentPosting.h"

class TfrmARPaymentsPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmARPaymentsPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The payment posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    receivables::PaymentPosting posting_;
};
