/*
 * Counts the unposted returns when created and hands the whole run to purchasing::ReturnPosting,
 * which posts the counted returns in one call.
 */
#include "purchasing/POReturnsPostForm.h"

TfrmPOReturnsPost::TfrmPOReturnsPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("POReturn"), QStringLiteral("ReturnID"), {},
                                  QStringLiteral("ReturnID"), parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmPOReturnsPost"));
    setWindowTitle(QStringLiteral("Posting Retur Pembelian"));
    countText = QStringLiteral(" retur yang akan diposting");
    entryWindowName = QStringLiteral("frmPOReturn");
    skipMessage = purchasing::ReturnPosting::skipMessage();
    // Counted at once, so the dialog shows the number before anything is posted.
    recount();
}

ui::PostingOutcome TfrmPOReturnsPost::post(const std::function<void()>& step)
{
    // Passes the counted returns and the per-step callback to the return posting and converts its
    // result into the dialog's outcome.
    return runOwnPosting([&] { return outcomeOf(posting_.post(counted(), step)); });
}
