/*
 * Names the five account types, in the order of their numbers 1 to 5.
 */
#include "ledger/AccountTypes.h"

namespace ledger {

const QStringList& AccountTypeNames()
{
    static const QStringList names = {QStringLiteral("Harta"), QStringLiteral("Kewajiban"),
                                      QStringLiteral("Pendapatan"), QStringLiteral("Pengeluaran"),
                                      QStringLiteral("Modal")};
    return names;
}

QString AccountTypeName(int accountType)
{
    // Types are one-based: 1 gives the first name, while 0 or 6 gives an empty string.
    return accountType >= 1 && accountType <= AccountTypeNames().size() ? AccountTypeNames().at(accountType - 1)
                                                                         : QString();
}

}  // namespace ledger
