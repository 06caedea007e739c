#include "bank/BankVoucherForm.h"

#include <QLineEdit>

#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"

TfrmBankVoucher::TfrmBankVoucher(db::Database& db, const bank::VoucherKind& kind, QWidget* parent)
    : bank::BankDocumentEditor(db, kind, parent)
{
    bank_ = addBankChoice(QStringLiteral("Bank/Kas:"), "cboBank", "btnBank", QStringLiteral("BankID"));
    cboBank = bank_.combo;
    btnBank = bank_.button;
    // Reached by the mouse only, as the amount has always been.
    editChequeAmount->setFocusPolicy(Qt::ClickFocus);

    // The receipt is typed from its number down; the payment from its period, the number
    // after the date and the description before the bank.
    QWidget* date = editTransDate->lineEdit();
    if (kind.numberFirst)
        layoutHeader({bank_}, {editJVNumber, editGLPeriod, editGLYear, date, cboBank, editTransDescription});
    else
        layoutHeader({bank_}, {editGLPeriod, editGLYear, date, editJVNumber, editTransDescription, cboBank});
}

void TfrmBankVoucher::headerBeforePost()
{
    bank::BankDocumentEditor::headerBeforePost();
    // Money posted without a bank would sit on no account that any bank view shows.
    if (header().isNull(QStringLiteral("BankID"))) ui::refuseAt(cboBank, bank::noBankMessage());
}

void TfrmBankVoucher::documentWritten()
{
    // A voucher posted before this save gets no second line.
    if (isPosted()) return;
    try {
        bank::VoucherPosting(header().database(), kind()).post(header().asInt(kind().idField));
    } catch (const ui::InputError& e) {
        ui::refuseAt(cboBank, e.text());
    }
}

void TfrmBankVoucher::afterSave(bool inserted)
{
    // The file now holds the voucher posted: show it so while the window stays.
    openRecord(header().value(kind().idField));
    bank::BankDocumentEditor::afterSave(inserted);
}

TfrmBankIn::TfrmBankIn(db::Database& db, QWidget* parent) : TfrmBankVoucher(db, bank::receiptKind(), parent) {}

TfrmBankOut::TfrmBankOut(db::Database& db, QWidget* parent) : TfrmBankVoucher(db, bank::paymentKind(), parent) {}
