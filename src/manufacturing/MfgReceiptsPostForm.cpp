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
    try {
        const manufacturing::ProductionReceiptPosting::Result r = posting_.post(counted(), step);
        return {r.posted, r.message()};
    } catch (const core::DocumentPostingFailed& e) {
        throw ui::PostingFailure(e.what(), e.skipped() > 0 ? skipMessage : QString());
    }
}
