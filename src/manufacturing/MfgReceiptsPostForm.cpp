/*
 * Builds the production receipt posting dialog on the shared posting dialog over MReceipt keyed by
 * ReceiptID. The whole run goes through its own ProductionReceiptPosting instead of the
 * per-document hook.
 */
#include "manufacturing/MfgReceiptsPostForm.h"

TfrmMfgReceiptsPost::TfrmMfgReceiptsPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("MReceipt"), QStringLiteral("ReceiptID"), {},
                                  manufacturing::ProductionReceiptPosting::order(), parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmMfgReceiptsPost"));
    setWindowTitle(QStringLiteral("Posting Penerimaan Produksi"));
    countText = QStringLiteral(" penerimaan yang akan diposting");
    entryWindowName = QStringLiteral("frmMfgReceipt");
    skipMessage = manufacturing::ProductionReceiptPosting::skipMessage();
    recount();
}

ui::PostingOutcome TfrmMfgReceiptsPost::post(const std::function<void()>& step)
{
    // The counted receipts and the progress step go to posting_ in one call, and its result
    // becomes the dialog's outcome.
    return runOwnPosting([&] { return outcomeOf(posting_.post(counted(), step)); });
}
