/*
 * Gathers per-party balance changes in memory and checks and writes them against one balance
 * table. fits() guards each document before it is added, using stored balances beyond half the
 * money range, which are read once per object. add() gathers changes, and write() checks every
 * resulting balance in one read, applies all changes in one upsert, then forgets them. addNow()
 * does both steps for a single party.
 */
#include "core/RunningBalances.h"

#include "platform/db/DbError.h"
#include "platform/db/StagedRows.h"

namespace core {

RunningBalances::RunningBalances(db::Database& db, std::string table, std::string keyColumn, std::string outOfRange,
                                 QString refusal)
    : db_(db),
      table_(std::move(table)),
      key_(std::move(keyColumn)),
      outOfRange_(std::move(outOfRange)),
      refusal_(std::move(refusal))
{}

bool RunningBalances::fits(int64_t partyId, db::Money amount)
{
    // A balance within half the range stays within it after a change within the other half.
    constexpr int64_t Half = db::Money::LimitRaw / 2;
    // Loaded on the first fits() call and reused for every later call on this object, including
    // calls after write().
    if (!large_) {
        large_.emplace();
        db::Statement st(db_, "SELECT " + key_ + ", Balance FROM " + table_ + " WHERE ABS(Balance) > :half");
        st.bind(":half", Half);
        while (st.step()) (*large_)[st.getInt64(0)] = st.getMoney(1);
    }
    try {
        const auto pending = changes_.find(partyId);
        // The party's pending change plus the new amount; a sum beyond what Money holds throws and
        // is caught below as a refusal.
        const db::Money change = (pending != changes_.end() ? pending->second : db::Money()) + amount;
        if (!amount.withinLimit() || !change.withinLimit()) return false;
        // A party with a large stored balance is checked exactly against it.
        if (const auto stored = large_->find(partyId); stored != large_->end())
            return (stored->second + change).withinLimit();
        // Otherwise the stored balance is within half the range, so a change within the other half
        // keeps the sum within LimitRaw without any read.
        if (change.raw() >= -Half && change.raw() <= Half) return true;
        // Only a change beyond half the range reads the party's own stored balance.
        return (of(partyId) + change).withinLimit();
    } catch (const db::MoneyOverflow&) {
        return false;
    }
}

void RunningBalances::add(int64_t partyId, db::Money amount) { changes_[partyId] += amount; }

void RunningBalances::write()
{
    // Nothing gathered means no statement.
    if (changes_.empty()) return;
    // Every party's balance read by one statement and written by one, not two per party.
    db::StagedRows staged(2);
    for (const auto& [party, change] : changes_) staged.add(party).add(change);
    {
        // LEFT JOIN keeps parties without a row yet; their balance reads as zero.
        db::Statement before(db_, "SELECT s.c0, T.Balance FROM staged_rows(:rows) s\nLEFT JOIN " + table_ + " T ON T." +
                                      key_ + " = s.c0");
        staged.bindTo(before, ":rows");
        while (before.step()) {
            const db::Money change = changes_.at(before.getInt64(0));
            // The balance stays within what a money field accepts, so every later sum holds.
            db::Money after;
            try {
                after = (before.isNull(1) ? db::Money() : before.getMoney(1)) + change;
            } catch (const db::MoneyOverflow&) {
                // An overflowing sum raises the same DbError as an out-of-range result, so the
                // caller sees the one outOfRange_ message.
                throw db::DbError(db::DbErrorKind::Other, outOfRange_);
            }
            if (!after.withinLimit() || !change.withinLimit()) throw db::DbError(db::DbErrorKind::Other, outOfRange_);
        }
    }
    // A new party is inserted with its change as its balance, and an existing one adds
    // excluded.Balance, the staged change, to its stored balance.
    staged.writeWith(db_, "INSERT INTO " + table_ + " (" + key_ +
                              ", Balance)\nSELECT c0, c1 FROM staged_rows(:rows) WHERE true\n"
                              "ON CONFLICT (" +
                              key_ + ") DO UPDATE SET Balance = COALESCE(" + table_ + ".Balance,0) + excluded.Balance");
    // Cleared only after the upsert succeeds; when write() throws, the changes stay gathered.
    changes_.clear();
}

void RunningBalances::addNow(int64_t partyId, db::Money amount)
{
    add(partyId, amount);
    write();
}

db::Money RunningBalances::of(int64_t partyId) const
{
    db::Statement st(db_, "SELECT Balance FROM " + table_ + " WHERE " + key_ + " = :Key");
    st.bind(":Key", partyId);
    // No row or a NULL balance gives zero.
    return st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
}

}  // namespace core
