#pragma once
// What the chart of accounts and the three code lists share: the lists' tables, the key of a
// new row, and telling the shared lookups and the pickers that a list changed.

#include <QString>

#include <cstdint>

namespace db { class Database; }

namespace ledger {

// The table of code list 1, 2 or 3 ("GLAcSub1" …); any other number throws.
const QString& subAccountTable(int list);

// After accounts (codes of a list) were saved, deleted or re-read: the data module's lookup
// and the picker's table are re-read where they are open.
void accountsChanged();
void subAccountsChanged(int list);

}  // namespace ledger
