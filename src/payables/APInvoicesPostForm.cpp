#include "payables/APInvoicesPostForm.h"

TfrmAPInvoicesPost::TfrmAPInvoicesPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("APInv"), QStringLiteral("APInvoiceID"),
                                  payables::InvoicePosting::scope(), {}, parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmAPInvoicesPost"));
    setWindowTitle(QStringLiteral("Posting Invoice"));
    countText = QStringLiteral(" faktur yang akan diposting");
    entryWindowName = QStringLiteral("frmAPInvoice");
    skipMessage = payables::InvoicePosting::skipMessage();
    recount();
}

ui::PostingOutcome TfrmAPInvoicesPost::post(const std::function<void()>& step)
{
    try {
        const payables::InvoicePosting::Result r = posting_.post(counted(), step);
        return {r.posted, r.message()};
    } catch (const core::DocumentPostingFailed& e) {
        throw ui::PostingFailure(e.what(), e.skipped() > 0 ? skipMessage : QString());
    }
}
