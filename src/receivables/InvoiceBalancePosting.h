#pragma once
// Posting receivables invoices where the company keeps receivables by balance only: each
// invoice is claimed through the shared document posting (still unposted, not deleted, and as
// it was read; the claim raises `UpdateNo`, so an editor holding the invoice as read before
// cannot save over it), then its customer's balance rises by its `InvoiceAmount`. An invoice
// another user changed, deleted or posted meanwhile is skipped. Everything runs in one
// transaction, nested in the caller's when there is one; any failure rolls it all back.

#include <QVariant>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace receivables {

class InvoiceBalancePosting {
public:
    explicit InvoiceBalancePosting(db::Database& db);

    // The unposted live invoices, by identifier.
    std::vector<core::CountedDocument> unposted() const { return posting_.unposted(); }

    // Posts the counted invoices; `step` once per invoice. Throws core::DocumentPostingFailed
    // after rolling everything back.
    core::DocumentPosting::Result post(const std::vector<core::CountedDocument>& counted,
                                       const std::function<void()>& step = {});
    // Posts one invoice as it stands now (the save of the entry window, inside its
    // transaction): false when it was posted or deleted already.
    bool post(const QVariant& invoiceId);

private:
    db::Database& db_;
    core::DocumentPosting posting_;
};

}  // namespace receivables
