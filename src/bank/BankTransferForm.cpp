/*
 * Builds the transfer editor on the shared bank document editor with two bank choices, bound to
 * FromBankID and ToBankID. Before each save it requires each chosen bank to have a ledger account.
 */
#include "bank/BankTransferForm.h"

#include <QLineEdit>

#include "platform/ui/Binders.h"

TfrmBankTransfer::TfrmBankTransfer(db::Database& db, QWidget* parent)
    : bank::BankDocumentEditor(db, bank::transferKind(), parent)
{
    from_ = addBankChoice(QStringLiteral("Dari Bank/Kas:"), "cboFromBank", "btnFromBank", QStringLiteral("FromBankID"));
    to_ = addBankChoice(QStringLiteral("Ke Bank/Kas:"), "cboToBank", "btnToBank", QStringLiteral("ToBankID"));
    cboFromBank = from_.combo;
    btnFromBank = from_.button;
    cboToBank = to_.combo;
    btnToBank = to_.button;
    layoutHeader({from_, to_}, {editJVNumber, editGLPeriod, editGLYear, editTransDate->lineEdit(), cboFromBank,
                                cboToBank, editTransDescription, editChequeAmount});
}

void TfrmBankTransfer::headerBeforePost()
{
    // The shared header checks run first, then the account check applies to each of the two banks.
    bank::BankDocumentEditor::headerBeforePost();
    // A deleted bank still takes a transfer's posting; one without a ledger account never can.
    requireBankAccount(from_, QStringLiteral("FromBankID"), false);
    requireBankAccount(to_, QStringLiteral("ToBankID"), false);
}
