#include "core/DocumentDeletion.h"

#include <stdexcept>

#include "platform/db/Clock.h"
#include "platform/db/Database.h"

namespace core {

void softDeleteUnposted(db::Database& db, const std::string& table, const std::string& keyField, const QVariant& key,
                        const QString& postedMessage, const std::vector<DeletionLock>& locks)
{
    const std::string& t = table;
    const std::string& k = keyField;
    std::string free;
    for (const DeletionLock& lock : locks) free += " AND NOT (" + lock.condition + ")";
    db::Statement mark(db, "UPDATE " + t + " SET DeletedAt = :now, UpdateNo = COALESCE(UpdateNo,0)+1\nWHERE " + k +
                               " = :id AND Posted = 0 AND DeletedAt IS NULL" + free);
    mark.bind(":now", db::Clock::instance().now()).bind(":id", key);
    if (mark.exec() > 0) return;
    std::string why = "SELECT Posted";
    for (const DeletionLock& lock : locks) why += ", CASE WHEN " + lock.condition + " THEN 1 ELSE 0 END";
    db::Statement now(db, why + " FROM " + t + " WHERE " + k + " = :id AND DeletedAt IS NULL");
    now.bind(":id", key);
    if (now.step()) {
        if (!now.isNull(0) && now.getBool(0)) throw std::runtime_error(postedMessage.toStdString());
        for (size_t i = 0; i < locks.size(); ++i)
            if (now.getBool(int(i) + 1)) throw std::runtime_error(locks[i].message.toStdString());
    }
    throw std::runtime_error("Data tidak ditemukan; mungkin telah dihapus oleh pengguna lain.");
}

}  // namespace core
