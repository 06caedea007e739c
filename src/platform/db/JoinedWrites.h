#pragma once
// For a run that writes many documents inside one transaction: for the guard's life, the
// transactions opened inside the current one (or, when none is open, inside the next one)
// join it instead of each opening and releasing a savepoint (every release walks SQLite's statement journal from the run's start,
// which made long runs grow faster than their work). The run judges a document before it
// writes, so no document needs a rollback of its own. Should a joined transaction still be
// rolled back, what it wrote cannot be taken back alone: the transaction it joined then
// refuses to commit and rolls everything back.

#include "platform/db/Database.h"

namespace db {

class JoinedWrites {
public:
    explicit JoinedWrites(Database& db);
    ~JoinedWrites();
    JoinedWrites(const JoinedWrites&) = delete;
    JoinedWrites& operator=(const JoinedWrites&) = delete;

private:
    Database& db_;
    bool decides_;
};

}  // namespace db
