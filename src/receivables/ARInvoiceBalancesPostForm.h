#pragma once
// The opening receivables posting dialog ("Posting Faktur Tagihan"): the shared posting dialog
// over receivables::OpeningInvoicePosting. It counts the unposted opening invoices when
// created, brings an open opening invoice editor forward instead of posting, and ends with one
// message naming the invoices skipped and those left unposted.

#include <memory>

#include "core/DocumentPosting.h"
#include "receivables/OpeningInvoicePosting.h"

class TfrmARInvoiceBalancesPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmARInvoiceBalancesPost";

    explicit TfrmARInvoiceBalancesPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The opening posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    receivables::OpeningInvoicePosting posting_;
};
