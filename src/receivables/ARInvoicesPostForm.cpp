/*
 * Binds the shared posting dialog to the ARInv table and its ARInvoiceID key. The whole batch
 * posting is handed to one ReceivablesInvoicePosting that lives as long as the dialog.
 * PostingARInvoice first rechecks one invoice's state and then posts that invoice alone.
 */
#include "receivables/ARInvoicesPostForm.h"

TfrmARInvoicesPost::TfrmARInvoicesPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"),
                                  receivables::ReceivablesInvoicePosting::scope(), {}, parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmARInvoicesPost"));
    setWindowTitle(QStringLiteral("Posting Faktur Tagihan"));
    countText = QStringLiteral(" faktur yang tercetak akan diposting");
    entryWindowName = QStringLiteral("frmARInvoice");
    skipMessage = receivables::ReceivablesInvoicePosting::skipMessage();
    // Counts only after the count text, entry window name and skip message above are set, so the
    // dialog opens showing its count.
    recount();
}

ui::PostingOutcome TfrmARInvoicesPost::post(const std::function<void()>& step)
{
    return runOwnPosting([&] { return outcomeOf(posting_.post(counted(), step)); });
}

receivables::ReceivablesInvoicePosting::Result TfrmARInvoicesPost::PostingARInvoice(qint64 arInvoiceId)
{
    db::Database& db = database();
    db::Statement printed(db,
                          "SELECT 1 FROM ARInv WHERE ARInvoiceID = :id AND Posted = 0 AND Printed = 1"
                          " AND DeletedAt IS NULL AND IsBalance = 0");
    printed.bind(":id", int64_t(arInvoiceId));
    // No row comes back when the invoice is posted, unprinted, deleted, an opening balance or
    // gone, and then an empty Result is returned with nothing posted.
    if (!printed.step()) return {};
    printed.reset();
    return posting_.postOne(arInvoiceId);
}
