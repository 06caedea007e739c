/*
 * Reuses the invoice posting dialog with an OpeningPosting engine and scope, and names the opening
 * editor as the one to bring forward.
 */
#include "payables/APInvoiceBalancesPostForm.h"

#include "payables/APInvoiceBalanceForm.h"
#include "payables/OpeningPosting.h"

TfrmAPInvoiceBalancesPost::TfrmAPInvoiceBalancesPost(db::Database& db, QWidget* parent)
    : TfrmAPInvoicesPost(db, std::make_unique<payables::OpeningPosting>(db), payables::OpeningPosting::scope(),
                         QStringLiteral("frmAPInvoiceBalancesPost"),
                         QString::fromLatin1(TfrmAPInvoiceBalance::InstanceName), parent)
{}
