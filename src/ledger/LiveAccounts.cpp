/*
 * Reads the ids of the live accounts and sub-accounts into sets. During a write transaction it
 * keeps them in one thread-local copy tied to that database and transaction, so the repeated
 * checks of one posting run read the tables only once.
 */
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
    // The copy is reused only for the same database and the same open write transaction; a new
    // transaction number reads the tables again.
    if (inWrite && keptFor == &db && keptIn == transaction) return kept;
    kept.ids_.clear();
    db::Statement st(db, "SELECT GLAccountID FROM GLAccnt WHERE DeletedAt IS NULL AND GLAccountID <> 0");
    while (st.step()) kept.ids_.insert(st.getInt64(0));
    static const char* const subLists[] = {"SELECT SubAccountID FROM GLAcSub1 WHERE DeletedAt IS NULL",
                                           "SELECT SubAccountID FROM GLAcSub2 WHERE DeletedAt IS NULL",
                                           "SELECT SubAccountID FROM GLAcSub3 WHERE DeletedAt IS NULL"};
    for (size_t list = 0; list < 3; ++list) {
        kept.subs_[list].clear();
        db::Statement sub(db, subLists[list]);
        while (sub.step())
            if (!sub.isNull(0)) kept.subs_[list].insert(sub.getInt64(0));
    }
    // Outside a write transaction nothing is marked as kept, so the next call reads the tables
    // again.
    keptFor = inWrite ? &db : nullptr;
    keptIn = transaction;
    return kept;
}

QString missingAccountReason() { return QStringLiteral("akunnya tidak ada atau sudah dihapus"); }

QString missingSubAccountReason() { return QStringLiteral("sub-akunnya tidak ada atau sudah dihapus"); }

}  // namespace ledger
