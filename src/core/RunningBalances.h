#pragma once
// A running balance per party (`VBalance` per vendor, `CBalance` per customer): one row per
// party holding `Balance`, in the party's own currency. Postings add signed amounts inside their
// own transaction; a party's row is created by its first amount. A run over many documents
// gathers its changes with add() and writes them once per party with write().

#include <cstdint>
#include <map>
#include <string>

#include "platform/db/Database.h"

namespace core {

class RunningBalances {
public:
    // `table` and `keyColumn` are this program's own names; `outOfRange` is the message when a
    // balance would leave the accepted range of amounts.
    RunningBalances(db::Database& db, std::string table, std::string keyColumn, std::string outOfRange);

    // Adds a signed amount to the party's change; MoneyOverflow beyond what money holds.
    void add(int64_t partyId, db::Money amount);
    // Writes the gathered changes (one statement per party) and forgets them. A balance that
    // would leave the accepted range fails the write (DbError), so the caller's transaction
    // rolls back.
    void write();
    bool empty() const { return changes_.empty(); }
    // One party's balance changed at once (add() and write()).
    void addNow(int64_t partyId, db::Money amount);
    // The party's balance (0 without a row).
    db::Money of(int64_t partyId) const;

private:
    db::Database& db_;
    std::string table_, key_, outOfRange_;
    std::map<int64_t, db::Money> changes_;
};

}  // namespace core
