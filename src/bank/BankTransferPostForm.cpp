#include "bank/BankTransferPostForm.h"

#include "bank/BankTransfer.h"

TfrmBankTransferPost::TfrmBankTransferPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("BankTransfer"), QStringLiteral("TransferID"),
                                  bank::TransferPosting::scope(), {}, parent)
{
    setObjectName(QStringLiteral("frmBankTransferPost"));
    setWindowTitle(QStringLiteral("Posting BankTransfer"));
    countText = QStringLiteral(" posting Transfer Bank/Kas");
    entryWindowName = QStringLiteral("frmBankTransfer");
    entryWindowRefusal = QStringLiteral("Aplikasi konflik...\rSilahkan tutup form 'Transfer Bank/Kas'");
    skipMessage = bank::TransferPosting::skipMessage();
    recount();
}

void TfrmBankTransferPost::postDocument(const core::CountedDocument& document)
{
    bank::TransferPosting::writeVoucher(database(), document.key);
}

QString TfrmBankTransferPost::refusal(const core::CountedDocument& document)
{
    return bank::TransferPosting::refusal(database(), document.key);
}
