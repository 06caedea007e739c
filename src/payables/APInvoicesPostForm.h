#pragma once
// The invoice posting dialog ("Posting Invoice"): the shared posting dialog over
// payables::InvoicePosting. It counts the unposted invoices when created, brings an open
// invoice editor forward instead of posting, and ends with one message naming the invoices
// skipped and those left unposted.

#include "core/DocumentPosting.h"
#include "payables/InvoicePosting.h"

class TfrmAPInvoicesPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmAPInvoicesPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The invoice posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    payables::InvoicePosting posting_;
};
