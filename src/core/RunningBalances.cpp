#include "core/RunningBalances.h"

#include "platform/db/DbError.h"

namespace core {

RunningBalances::RunningBalances(db::Database& db, std::string table, std::string keyColumn, std::string outOfRange)
    : db_(db), table_(std::move(table)), key_(std::move(keyColumn)), outOfRange_(std::move(outOfRange))
{}

void RunningBalances::add(int64_t partyId, db::Money amount) { changes_[partyId] += amount; }

void RunningBalances::write()
{
    if (changes_.empty()) return;
    db::Statement upsert(db_, "INSERT INTO " + table_ + " (" + key_ +
                                  ", Balance) VALUES (:Key, :Amount)\n"
                                  "ON CONFLICT (" +
                                  key_ + ") DO UPDATE SET Balance = COALESCE(" + table_ + ".Balance,0) + excluded.Balance");
    for (const auto& [party, change] : changes_) {
        // The balance stays within what a money field accepts, so every later sum holds.
        const db::Money before = of(party);
        db::Money after;
        try {
            after = before + change;
        } catch (const db::MoneyOverflow&) {
            throw db::DbError(db::DbErrorKind::Other, outOfRange_);
        }
        if (!after.withinLimit() || !change.withinLimit()) throw db::DbError(db::DbErrorKind::Other, outOfRange_);
        upsert.bind(":Key", party).bind(":Amount", change).exec();
    }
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
    return st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
}

}  // namespace core
