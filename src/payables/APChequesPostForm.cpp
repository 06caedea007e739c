/*
 * Sets up the payment posting dialog on the shared document posting base over the APCheq table
 * keyed by ChequeID, and runs the whole posting through payables::PaymentPosting rather than one
 * document at a time.
 */
#include "payables/APChequesPostForm.h"

TfrmAPChequesPost::TfrmAPChequesPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("APCheq"), QStringLiteral("ChequeID"),
                                  payables::PaymentPosting::scope(), {}, parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmAPChequesPost"));
    setWindowTitle(QStringLiteral("Posting Pembayaran Hutang"));
    countText = QStringLiteral(" bukti pembayaran yang akan diposting");
    entryWindowName = QStringLiteral("frmAPCheque");
    skipMessage = payables::PaymentPosting::skipMessage();
    recount();
}

ui::PostingOutcome TfrmAPChequesPost::post(const std::function<void()>& step)
{
    return runOwnPosting([&] {
        // The counted payments go to the posting in one call with step handed on unchanged; its
        // posted count and message become the dialog's outcome.
        const payables::PaymentPosting::Result r = posting_.post(counted(), step);
        return ui::PostingOutcome{r.posted, r.message()};
    });
}
