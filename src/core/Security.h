#pragma once
// The rights gate: every module right is a boolean column of `Users` named after the module.
// Rights are checked only while the table has a row.

#include <QString>

namespace core {

class Session;

// True lets the caller go on; a refusal shows "<user> tidak memiliki akses ke <title>." and
// returns false. An empty title names the right. While users exist, an empty user name is
// refused like a user without the right.
bool SecurityCheck(Session& session, const QString& right, const QString& title);

// True when rights checking cannot lock everybody out of user management: no users, or at
// least one user with the `Security` right. Otherwise shows why and returns false.
bool SecurityAccessible(Session& session);

}  // namespace core
