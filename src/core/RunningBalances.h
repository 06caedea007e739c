#pragma once
// A running balance per party (`VBalance` per vendor, `CBalance` per customer): one row per
// party holding `Balance`, in the party's own currency. Postings add signed amounts inside their
// own transaction; a party's row is created by its first amount. A run over many documents
// gathers its changes with add() and writes them once per party with write().

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <QString>

#include "platform/db/Database.h"

namespace core {

class RunningBalances {
public:
    // `table` and `keyColumn` are this program's own names; `outOfRange` is the message when a
    // balance would leave the accepted range of amounts, `refusal` the reason that names a
    // document which would take it there ("saldo pelanggannya …").
    RunningBalances(db::Database& db, std::string table, std::string keyColumn, std::string outOfRange,
                    QString refusal);

    // Whether adding `amount` to what the run gathered for the party keeps the party's balance
    // and the run's change of it within the accepted range: asked for each document before it
    // writes anything, so one that would not fit is refused by name (refusal()) and the others
    // post. Reads the balances once per run: the few stored near the range's ends, and the party's
    // own only when its change could reach beyond the range from any other stored balance.
    bool fits(int64_t partyId, db::Money amount);
    const QString& refusal() const { return refusal_; }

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
    QString refusal_;
    std::map<int64_t, db::Money> changes_;
    std::optional<std::map<int64_t, db::Money>> large_;  // stored balances beyond half the range
};

}  // namespace core
