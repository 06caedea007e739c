#pragma once
// The invoice posting dialog ("Posting Invoice"): the shared posting dialog over
// payables::InvoicePosting. It counts the unposted invoices when created, brings an open
// invoice editor forward instead of posting, and ends with one message naming the invoices
// skipped and those left unposted. The opening payables post through the same dialog with
// their own posting and editor (TfrmAPInvoiceBalancesPost).

#include <memory>

#include "core/DocumentPosting.h"
#include "payables/InvoicePosting.h"

class TfrmAPInvoicesPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmAPInvoicesPost(db::Database& db, QWidget* parent = nullptr);

protected:
    // A kind of its own: its posting, scope, instance name and entry window.
    TfrmAPInvoicesPost(db::Database& db, std::unique_ptr<payables::InvoicePosting> posting, const QString& scope,
                       const QString& instanceName, const QString& entryWindow, QWidget* parent);

    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The invoice posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    std::unique_ptr<payables::InvoicePosting> posting_;
};
