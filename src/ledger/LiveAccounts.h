#pragma once
// The accounts a posting may write to: those in `GLAccnt` that are not deleted, and the
// sub-accounts of each of the three lists (`GLAcSub1` … `GLAcSub3`) that are not deleted.
// Account 0 (none) is never live. Inside a write transaction they are read once and kept for it: the write lock
// keeps anyone from deleting an account meanwhile, and an account deleted before the run began
// is seen as gone.

#include <QString>

#include <cstdint>
#include <unordered_set>

#include "platform/db/Database.h"

namespace ledger {

class LiveAccounts {
public:
    // The accounts as they stand for `db`'s open write transaction (read again outside one).
    static const LiveAccounts& of(db::Database& db);
    bool contains(int64_t glAccountId) const { return ids_.count(glAccountId) > 0; }
    // Whether `subAccountId` is a live sub-account of list `list` (1 … 3).
    bool containsSub(int list, int64_t subAccountId) const
    {
        return list >= 1 && list <= 3 && subs_[size_t(list - 1)].count(subAccountId) > 0;
    }

private:
    std::unordered_set<int64_t> ids_;
    std::unordered_set<int64_t> subs_[3];
};

// How a refusal names a document whose posting would write to an account that is not there.
QString missingAccountReason();
// The same for a sub-account.
QString missingSubAccountReason();

}  // namespace ledger
