#pragma once
// The sales return posting dialog ("Posting Retur Jual"): the shared posting dialog over
// sales::SalesReturnPosting. It counts the unposted returns when created, brings an open
// return editor forward instead of posting, and ends with one message naming the returns
// skipped and those left unposted.

#include "core/DocumentPosting.h"
#include "sales/SalesReturnPosting.h"

class TfrmSOReturnsPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmSOReturnsPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The return posting runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    sales::SalesReturnPosting posting_;
};

namespace sales {

// The returns list with its filter, the return posting dialog and the shipment pick dialog.
void registerSalesReturnWindows();

}  // namespace sales
