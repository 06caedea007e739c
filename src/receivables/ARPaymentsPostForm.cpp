/*
 * A posting dialog for receivable payments, built on the shared document posting dialog, that
 * hands the whole run to receivables::PaymentPosting.
 */
#include "receivables/ARPaymentsPostForm.h"

TfrmARPaymentsPost::TfrmARPaymentsPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("ARPmt"), QStringLiteral("PaymentID"), {}, {}, parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmARPaymentsPost"));
    setWindowTitle(QStringLiteral("Posting Pembayaran Piutang"));
    countText = QStringLiteral(" pembayaran yang akan diposting");
    entryWindowName = QStringLiteral("frmARPayment");
    skipMessage = receivables::PaymentPosting::skipMessage();
    // Counts the unposted payments as soon as the dialog exists, so the count text is ready when
    // it opens.
    recount();
}

ui::PostingOutcome TfrmARPaymentsPost::post(const std::function<void()>& step)
{
    // The payment posting gets the counted documents and the progress callback, and its result
    // becomes the dialog's outcome.
    return runOwnPosting([&] { return outcomeOf(posting_.post(counted(), step)); });
}
