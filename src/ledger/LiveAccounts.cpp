#include "ledger/LiveAccounts.h"

#include "platform/db/WriteTransaction.h"

namespace ledger {

const LiveAccounts& LiveAccounts::of(db::Database& db)
{
    thread_local LiveAccounts kept;
    thread_local const db::Database* keptFor = nullptr;
    thread_local uint64_t keptIn = 0;
    const uint64_t transaction = db::openWriteTransaction(db);
    const bool inWrite = transaction != 0;
    if (inWrite && keptFor == &db && keptIn == transaction) return kept;
    kept.ids_.clear();
    db::Statement st(db, "SELECT GLAccountID FROM GLAccnt WHERE DeletedAt IS NULL AND GLAccountID <> 0");
    while (st.step()) kept.ids_.insert(st.getInt64(0));
    keptFor = inWrite ? &db : nullptr;
    keptIn = transaction;
    return kept;
}

QString missingAccountReason() { return QStringLiteral("akunnya tidak ada atau sudah dihapus"); }

}  // namespace ledger
