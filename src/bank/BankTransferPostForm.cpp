/*
 * Sets up the transfer posting dialog on the shared posting dialog, gives it its name and title,
 * and counts once at creation.
 */
#include "bank/BankTransferPostForm.h"

TfrmBankTransferPost::TfrmBankTransferPost(db::Database& db, QWidget* parent)
    : bank::BankPostingDialog(db, bank::transferKind(), bank::TransferPosting::scope(), parent), posting_(db)
{
    setObjectName(QStringLiteral("frmBankTransferPost"));
    setWindowTitle(QStringLiteral("Posting BankTransfer"));
    recount();
}
