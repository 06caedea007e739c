#include "core/DocumentDeletion.h"

#include <stdexcept>

#include "platform/db/Clock.h"
#include "platform/db/Database.h"

namespace core {

namespace {

// 1 when the lock holds, else 0: a condition that is unknown (a NULL in a column it reads, as an
// unprinted cheque's number is) does not lock.
std::string holds(const DeletionLock& lock)
{
    return "CASE WHEN " + lock.condition + " THEN 1 ELSE 0 END";
}

}  // namespace

void softDeleteUnposted(db::Database& db, const std::string& table, const std::string& keyField, const QVariant& key,
                        const QString& postedMessage, const std::vector<DeletionLock>& locks)
{
    const std::string& t = table;
    const std::string& k = keyField;
    std::string free;
    for (const DeletionLock& lock : locks) free += " AND " + holds(lock) + " = 0";
    db::Statement mark(db, "UPDATE " + t + " SET DeletedAt = :now, UpdateNo = COALESCE(UpdateNo,0)+1\nWHERE " + k +
                               " = :id AND COALESCE(Posted, 0) = 0 AND DeletedAt IS NULL" + free);
    mark.bind(":now", db::Clock::instance().now()).bind(":id", key);
    if (mark.exec() > 0) return;
    std::string why = "SELECT Posted";
    for (const DeletionLock& lock : locks) why += ", " + holds(lock);
    db::Statement now(db, why + " FROM " + t + " WHERE " + k + " = :id AND DeletedAt IS NULL");
    now.bind(":id", key);
    if (!now.step()) throw std::runtime_error("Data tidak ditemukan; mungkin telah dihapus oleh pengguna lain.");
    if (!now.isNull(0) && now.getBool(0)) throw std::runtime_error(postedMessage.toStdString());
    for (size_t i = 0; i < locks.size(); ++i)
        if (now.getBool(int(i) + 1)) throw std::runtime_error(locks[i].message.toStdString());
    // Still there, unposted and unlocked: another user changed it between the two statements.
    throw std::runtime_error("Data telah diubah oleh pengguna lain.");
}

}  // namespace core
