#pragma once
// The five account types as the account windows, the pickers and the account report name them.

#include <QString>
#include <QStringList>

namespace ledger {

// "Harta", "Kewajiban", "Pendapatan", "Pengeluaran", "Modal" for types 1 to 5.
const QStringList& AccountTypeNames();
// The shown name of a type; empty for any other value.
QString AccountTypeName(int accountType);

}  // namespace ledger
