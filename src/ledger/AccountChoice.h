#pragma once
// The pair of boxes a dialog chooses an account with: a number box and a name box over the
// data module's accounts. Typing a number shows its account at once; choosing a name writes
// its number.

#include <QString>
#include <QVariant>

class QComboBox;

namespace ledger {

// Fills the name box with every account (its key as item data), keeping the chosen account.
void fillAccountNames(QComboBox* names);
// Chooses the account with exactly that number in the name box, or nothing; no signals.
void chooseAccountByNumber(QComboBox* names, const QString& number);
// The number of the account with that key (empty when there is none).
QString accountNumberOf(const QVariant& glAccountId);

}  // namespace ledger
