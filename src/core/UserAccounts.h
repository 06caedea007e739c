#pragma once
// Users' passwords and the login check. A password is never stored: `Users.Password` holds
// its salted argon2id hash in the encoded form ("$argon2id$v=19$m=…,t=…,p=…$salt$hash"), and
// an empty column means no password has been set, so nobody can log in as that user.

#include <QString>

namespace db { class Database; }

namespace core {

namespace PasswordHash {

// A new hash of the password (its UTF-8 bytes) with a fresh random salt. Throws
// std::runtime_error when hashing fails.
QString make(const QString& password);
// True when `encoded` is a hash that `password` produces; false for anything else, an
// empty or malformed value included.
bool matches(const QString& encoded, const QString& password);
// A password for a reset: twelve letters and digits drawn at random, without the ones that
// are easily mistaken for each other (0/O, 1/l/I).
QString randomPassword();

}  // namespace PasswordHash

// The password routines of the data module. None of them throws: an exception is written
// to the "AppExceptions" log under the routine's tag and reported as false. Every statement
// binds its values.
class UserAccounts {
public:
    explicit UserAccounts(db::Database& db) : db_(db) {}

    // True when a user of that name exists and the password matches its hash; the user then
    // becomes the current user.
    bool LoginUser(const QString& AUserName, const QString& APassword);
    // True when the user's stored hash matches the password.
    bool VerifyPassword(const QString& userName, const QString& aPassword);
    // Stores a new hash of the password and the time of the change; true when a row changed.
    bool ChangePassword(const QString& userName, const QString& aPassword);
    // The same change, logged under its own tag: the user editor's reset.
    bool ResetPassword(const QString& userName, const QString& aPassword);

    // The user of the last successful login, as stored; kept across a company switch until
    // the next successful login.
    static QString currentUserName();

private:
    bool storePassword(const QString& userName, const QString& aPassword, const char* tag);

    db::Database& db_;
};

}  // namespace core
