#pragma once
// The accounts a posting may write to: those in `GLAccnt` that are not deleted. Account 0 (none)
// is never live. Inside a write transaction they are read once and kept for it: the write lock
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

private:
    std::unordered_set<int64_t> ids_;
};

// How a refusal names a document whose posting would write to an account that is not there.
QString missingAccountReason();

}  // namespace ledger
