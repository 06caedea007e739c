/*
 * Builds the opening invoice posting dialog over ARInv rows keyed by ARInvoiceID. The constructor
 * sets its captions, skip message and entry window name, then recounts. Posting is handed whole to
 * OpeningInvoicePosting, not done invoice by invoice.
 */
#include "receivables/ARInvoiceBalancesPostForm.h"

TfrmARInvoiceBalancesPost::TfrmARInvoiceBalancesPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"),
                                  receivables::OpeningInvoicePosting::scope(), {}, parent),
      posting_(db)
{
    setObjectName(QString::fromLatin1(InstanceName));
    setWindowTitle(QStringLiteral("Posting Faktur Tagihan"));
    countText = QStringLiteral(" faktur yang tercetak akan diposting");
    entryWindowName = QStringLiteral("frmARInvoiceBalance");
    skipMessage = receivables::OpeningInvoicePosting::skipMessage();
    recount();
}

ui::PostingOutcome TfrmARInvoiceBalancesPost::post(const std::function<void()>& step)
{
    // The counted invoices and the progress step go to the opening posting in one call, and its
    // result becomes the dialog's outcome.
    return runOwnPosting([&] { return outcomeOf(posting_.post(counted(), step)); });
}
