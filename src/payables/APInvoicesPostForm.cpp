/*
 * The invoice posting dialog counts the postable invoices of its scope and hands them to a
 * payables::InvoicePosting object. The public constructor supplies the default posting, scope and
 * names; the protected one accepts others. post() runs the posting inside runOwnPosting over the
 * counted invoices and turns its result into the number posted and a message.
 */
#include "payables/APInvoicesPostForm.h"

TfrmAPInvoicesPost::TfrmAPInvoicesPost(db::Database& db, QWidget* parent)
    : TfrmAPInvoicesPost(db, std::make_unique<payables::InvoicePosting>(db), payables::InvoicePosting::scope(),
                         QStringLiteral("frmAPInvoicesPost"), QStringLiteral("frmAPInvoice"), parent)
{}

TfrmAPInvoicesPost::TfrmAPInvoicesPost(db::Database& db, std::unique_ptr<payables::InvoicePosting> posting,
                                       const QString& scope, const QString& instanceName, const QString& entryWindow,
                                       QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("APInv"), QStringLiteral("APInvoiceID"), scope, {}, parent),
      posting_(std::move(posting))
{
    setObjectName(instanceName);
    setWindowTitle(QStringLiteral("Posting Invoice"));
    countText = QStringLiteral(" faktur yang akan diposting");
    entryWindowName = entryWindow;
    skipMessage = payables::InvoicePosting::skipMessage();
    // The count is taken only after the count and skip texts are set.
    recount();
}

ui::PostingOutcome TfrmAPInvoicesPost::post(const std::function<void()>& step)
{
    return runOwnPosting([&] {
        const payables::InvoicePosting::Result r = posting_->post(counted(), step);
        return ui::PostingOutcome{r.posted, r.message()};
    });
}
