#include "platform/db/DbError.h"

namespace db {

DbError::DbError(DbErrorKind kind, const std::string& message, int sqliteCode, std::string indexName,
                 std::string columnName)
    : std::runtime_error(message), kind_(kind), sqliteCode_(sqliteCode), index_(std::move(indexName)),
      column_(std::move(columnName))
{
}

int DbError::nativeCode() const
{
    switch (kind_) {
    case DbErrorKind::Duplicate: return DuplicateKey;
    case DbErrorKind::Changed: return RowChanged;
    case DbErrorKind::Deleted: return RowDeleted;
    // Kept clear of -1 … -8, which some windows read as conflicts.
    default: return -1000 - sqliteCode_;
    }
}

}  // namespace db
