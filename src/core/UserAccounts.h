#pragma once
// Users' passwords and the login check. A password is never stored: `Users.Password` holds
// its salted argon2id hash in the encoded form ("$argon2id$v=19$m=…,t=…,p=…$salt$hash"), and
// an empty column means no password has been set, so nobody can log in as that user.

#include <QString>

#include <functional>

namespace db { class Database; }

namespace core {

namespace PasswordHash {

// A new hash of the password (its UTF-8 bytes) with a fresh random salt. Throws
// std::runtime_error when hashing fails.
QString make(const QString& password);
// True when `encoded` is a hash that `password` produces; false for anything else, an
// empty or malformed value included. Every answer costs one full hash: without a hash to
// check (no such user, no password set) the password is checked against a stand-in, so the
// time taken never tells whether a user exists.
bool matches(const QString& encoded, const QString& password);
// The stand-in: a well-formed hash of the program's cost that no password produces.
QString standIn();
// A password for a reset: twelve letters and digits drawn at random, without the ones that
// are easily mistaken for each other (0/O, 1/l/I).
QString randomPassword();

}  // namespace PasswordHash

// A password set from now on has at least this many characters; passwords stored before
// keep working.
constexpr int kMinPasswordLength = 8;
// The refusal shown for a new password that is too short; empty when it is long enough.
QString newPasswordRefusal(const QString& password);

// The password routines of the data module. None of them throws: an exception is written
// to the "AppExceptions" log under the routine's tag and reported as false. Every statement
// binds its values.
class UserAccounts {
public:
    explicit UserAccounts(db::Database& db) : db_(db) {}

    // True when a user of that name exists and the password matches its hash; the user then
    // becomes the current user. A refusal waits first, the longer the more logins in a row
    // were refused (see refusalDelayMs); a successful login starts the count again.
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

    // The wait after the n-th refused login in a row: 1 s, doubled for each further refusal,
    // at most 30 s.
    static int refusalDelayMs(int refusals);
    // Tests replace the wait so they do not sleep; empty restores the real one, which keeps
    // the windows painted but takes no input.
    using Sleeper = std::function<void(int milliseconds)>;
    static void setSleeper(Sleeper sleeper);

private:
    bool storePassword(const QString& userName, const QString& aPassword, const char* tag);

    db::Database& db_;
};

}  // namespace core
