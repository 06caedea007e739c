/*
 * Binds the shared document posting dialog to IReceipt and ReceiptID, using ReceiptPosting's order
 * and skip message. Instead of posting document by document, post() runs the whole receipt posting
 * in one ReceiptPosting run over the counted documents.
 */
#include "purchasing/InvReceiptsPostForm.h"

#include "purchasing/VendorItemsForm.h"

TfrmInvReceiptsPost::TfrmInvReceiptsPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("IReceipt"), QStringLiteral("ReceiptID"), {},
                                  purchasing::ReceiptPosting::order(), parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmInvReceiptsPost"));
    setWindowTitle(QStringLiteral("Posting Penerimaan Persediaan"));
    countText = QStringLiteral(" penerimaan yang akan diposting");
    entryWindowName = QStringLiteral("frmInvReceipt");
    skipMessage = purchasing::ReceiptPosting::skipMessage();
    // The count is taken only after countText and entryWindowName are set, so it uses them.
    recount();
}

ui::PostingOutcome TfrmInvReceiptsPost::post(const std::function<void()>& step)
{
    return runOwnPosting([&] {
        const purchasing::ReceiptPosting::Result r = posting_.post(counted(), step);
        // Vendor item windows are notified only when at least one receipt was posted. The outcome
        // returns the posted count with the run's message.
        if (r.posted > 0) purchasing::vendorItemsChanged();
        return ui::PostingOutcome{r.posted, r.message()};
    });
}
