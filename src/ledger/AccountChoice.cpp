/*
 * Fills the account name box from the data module's account lookup and converts between account
 * numbers and GLAccountID keys. Each item in the box carries an account's key as its data.
 */
#include "ledger/AccountChoice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "core/LookUpsData.h"
#include "platform/ui/WindowParts.h"

namespace ledger {

namespace {

const QString kId = QStringLiteral("GLAccountID");

}  // namespace

void fillAccountNames(QComboBox* names)
{
    const QVariant chosen = names->currentIndex() >= 0 ? names->currentData() : QVariant();
    // Signals are blocked so that refilling or reselecting the box does not look like a choice
    // made by the user.
    QSignalBlocker quiet(names);
    ui::fillCombo(names, core::dmLookUps().tblGLAccnt(), kId, QStringLiteral("AccountName"));
    // If the key chosen before the refill is gone, findData gives -1 and the box ends with nothing
    // chosen.
    names->setCurrentIndex(chosen.isValid() ? names->findData(chosen) : -1);
}

void chooseAccountByNumber(QComboBox* names, const QString& number)
{
    const QVariant id = core::dmLookUps().tblGLAccnt().lookup(QStringLiteral("GLAccount"), number, kId);
    QSignalBlocker quiet(names);
    // A number that matches no account leaves the box with nothing chosen.
    names->setCurrentIndex(id.isNull() ? -1 : names->findData(id));
}

QString accountNumberOf(const QVariant& glAccountId)
{
    return core::dmLookUps().tblGLAccnt().lookup(kId, glAccountId, QStringLiteral("GLAccount")).toString();
}

}  // namespace ledger
