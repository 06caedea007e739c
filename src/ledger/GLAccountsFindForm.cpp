#include "ledger/GLAccountsFindForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ledger/AccountChoice.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"

namespace {

const QString kId = QStringLiteral("GLAccountID");

}  // namespace

TfrmGLAccountsFind::TfrmGLAccountsFind(QWidget* parent) : ui::FindDialog(parent)
{
    setObjectName(QStringLiteral("frmGLAccountsFind"));
    setWindowTitle(QStringLiteral("Cari Akun"));
    editAccount = new QLineEdit(choices);
    editAccount->setObjectName(QStringLiteral("editAccount"));
    editAccount->setMaxLength(10);
    cboAccount = new QComboBox(choices);
    cboAccount->setObjectName(QStringLiteral("cboAccount"));
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Kode Akun"), editAccount);
    form->addRow(QStringLiteral("Nama"), cboAccount);
    editAccount->installEventFilter(this);

    // Typing a number shows its account at once; choosing a name writes its number.
    connect(editAccount, &QLineEdit::textEdited, this, &TfrmGLAccountsFind::chooseByNumber);
    connect(cboAccount, &QComboBox::activated, this, [this](int index) {
        editAccount->setText(ledger::accountNumberOf(cboAccount->itemData(index)));
    });
    // Delete in the name box empties it, and the number with it.
    connect(cboAccount, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) editAccount->clear();
    });
    resize(300, 110);
}

void TfrmGLAccountsFind::fillAccounts()
{
    ledger::fillAccountNames(cboAccount);
    QSignalBlocker quiet(cboAccount);
    cboAccount->setCurrentIndex(-1);
}

void TfrmGLAccountsFind::showEvent(QShowEvent* event)
{
    if (list()) strFormCalledBy = list()->objectName();
    try {
        fillAccounts();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
    ui::FindDialog::showEvent(event);
    editAccount->setFocus();
}

void TfrmGLAccountsFind::chooseByNumber(const QString& number) { ledger::chooseAccountByNumber(cboAccount, number); }

void TfrmGLAccountsFind::editAccountExit()
{
    const QString number = editAccount->text();
    if (number.isEmpty()) return;
    chooseByNumber(number);
    if (cboAccount->currentIndex() < 0)
        ui::refuseAt(editAccount, QStringLiteral("No Akun '") + number + QStringLiteral("'") +
                                      QStringLiteral(" tidak ditemukan"));
}

bool TfrmGLAccountsFind::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the number box checks it, unless the user is cancelling (or searching, which
    // checks it itself).
    const QWidget* next = QApplication::focusWidget();
    if (watched == editAccount && event->type() == QEvent::FocusOut && isVisible() && !closing_ &&
        next != btnCancel && next != btnOK) {
        try {
            editAccountExit();
        } catch (const std::exception& e) {
            ui::reportError(e, this);
        }
    }
    return ui::FindDialog::eventFilter(watched, event);
}

void TfrmGLAccountsFind::done(int result)
{
    closing_ = true;
    ui::FindDialog::done(result);
    closing_ = false;
}

void TfrmGLAccountsFind::find()
{
    cboAccount->hidePopup();
    if (!editAccount->text().isEmpty() && cboAccount->currentIndex() < 0) editAccountExit();
    if (cboAccount->currentIndex() < 0) return;
    locate(kId, {cboAccount->currentData()}, cboAccount,
           QStringLiteral("'") + cboAccount->currentText() + QStringLiteral("'") + QStringLiteral(" not found"));
}
