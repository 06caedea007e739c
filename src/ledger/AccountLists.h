#pragma once
// What the chart of accounts and the three code lists share: the lists' tables, the key of a
// new row, and telling the shared lookups and the pickers that a list changed.

#include <QString>

#include <cstdint>

namespace db { class Database; }

namespace ledger {

// The table of code list 1, 2 or 3 ("GLAcSub1" …); any other number throws.
const QString& subAccountTable(int list);

// The key of a new account (code): the largest key of the table plus 1, 1 for an empty
// table; rows marked deleted count. Read at each save, so a save repeated after another
// user's took the key takes a fresh one.
int64_t nextAccountKey(db::Database& db);
int64_t nextSubAccountKey(db::Database& db, int list);

// After accounts (codes of a list) were saved, deleted or re-read: the data module's lookup
// and the picker's table are re-read where they are open.
void accountsChanged();
void subAccountsChanged(int list);

}  // namespace ledger
