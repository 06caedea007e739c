#pragma once
// The invoice posting dialog ("Posting Faktur Tagihan"): the shared posting dialog over
// receivables::ReceivablesInvoicePosting. It counts the printed, unposted invoices when
// created, brings an open invoice entry window forward instead of posting, and ends with one
// message naming the invoices skipped and those left unposted. PostingARInvoice posts one
// invoice whole, after its first print.

#include <memory>

#include "core/DocumentPosting.h"
#include "receivables/ReceivablesInvoicePosting.h"

class TfrmARInvoicesPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmARInvoicesPost(db::Database& db, QWidget* parent = nullptr);

    // The printed, unposted invoice `arInvoiceId` posted whole (voucher, stock, balance) in one
    // transaction; nothing posted when there is no such invoice (or another user posted or
    // changed it meanwhile), the invoice named when the posting refuses it.
    receivables::ReceivablesInvoicePosting::Result PostingARInvoice(qint64 arInvoiceId);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The invoice posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    receivables::ReceivablesInvoicePosting posting_;
};
