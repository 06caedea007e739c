#include "core/UserAccounts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <argon2.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/FelqUtils.h"
#include "platform/db/Database.h"
#include "platform/db/Diagnostics.h"
#include "platform/db/Clock.h"
#include "platform/ui/WaitCursor.h"

namespace core {

namespace {

// RFC 9106 / OWASP minimum for argon2id: 19 MiB, two passes, one lane; 16-byte salt,
// 32-byte hash. The encoded form is about 100 characters, well inside Users.Password.
constexpr uint32_t kTimeCost = 2;
// 19 * 1024 = 19456 KiB, the value argon2 takes as its memory cost.
constexpr uint32_t kMemoryKiB = 19 * 1024;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltLength = 16;
constexpr size_t kHashLength = 32;

// A function-local static, built on first use and shared by every UserAccounts object;
// currentUserName reads it and only a successful LoginUser writes it.
QString& currentUser()
{
    static QString name;
    return name;
}

// Logins refused in a row in this program, whatever the name typed.
int refusedLogins = 0;

// Empty until setSleeper installs a replacement; wait checks it before anything else.
UserAccounts::Sleeper sleeper;

// Off the GUI thread, or with no application object, the thread simply sleeps. On the GUI thread a
// local event loop runs until a single-shot timer quits it, so windows keep painting while user
// input is excluded and the wait cursor shows.
void wait(int ms)
{
    if (sleeper) return sleeper(ms);
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    ui::WaitCursor busy;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void randomBytes(unsigned char* out, size_t n)
{
    // RAND_bytes returns 1 on success; any other result becomes an exception, which make and
    // randomPassword pass on to their callers.
    if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("Random generator unavailable");
}

// The exception goes to the log with the routine's tag; a log that cannot be written is
// dropped, so logging never disturbs the caller.
void logException(const char* tag, const std::exception& e)
{
    try {
        WriteAppLog(QStringLiteral("AppExceptions"), QString::fromLatin1(tag) + QString::fromUtf8(e.what()));
    } catch (...) {
        ZUVO_LOG_SWALLOWED("writing the error log");
    }
}

}  // namespace

namespace PasswordHash {

QString make(const QString& password)
{
    std::array<unsigned char, kSaltLength> salt{};
    randomBytes(salt.data(), salt.size());
    const QByteArray pwd = password.toUtf8();
    // The buffer is sized by argon2_encodedlen for these parameters, including the terminating
    // zero; the library writes the encoded text into it.
    std::string encoded(argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltLength, kHashLength, Argon2_id), '\0');
    const int rc = argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, pwd.constData(), static_cast<size_t>(pwd.size()),
                                         salt.data(), salt.size(), kHashLength, encoded.data(), encoded.size());
    if (rc != ARGON2_OK) throw std::runtime_error(argon2_error_message(rc));
    // Trims the buffer to the text before the first zero, so the returned string carries no
    // trailing nulls.
    encoded.resize(std::char_traits<char>::length(encoded.c_str()));
    return QString::fromLatin1(encoded);
}

// Worked lengths: 16 salt bytes give (16*8+5)/6 = 22 characters and 32 hash bytes give (32*8+5)/6
// = 43, the unpadded base64 lengths of a real hash.
QString standIn()
{
    // Salt and hash all zero bytes: "A" is zero in base64, and no password hashes to zeros.
    return QStringLiteral("$argon2id$v=%1$m=%2,t=%3,p=%4$%5$%6")
        .arg(ARGON2_VERSION_NUMBER)
        .arg(kMemoryKiB)
        .arg(kTimeCost)
        .arg(kLanes)
        .arg(QString((kSaltLength * 8 + 5) / 6, QLatin1Char('A')), QString((kHashLength * 8 + 5) / 6, QLatin1Char('A')));
}

bool matches(const QString& encoded, const QString& password)
{
    const QByteArray pwd = password.toUtf8();
    const auto verify = [&pwd](const QByteArray& enc) {
        return argon2id_verify(enc.constData(), pwd.constData(), static_cast<size_t>(pwd.size()));
    };
    if (encoded.startsWith(QLatin1String("$argon2id$"))) {
        const int rc = verify(encoded.toLatin1());
        if (rc == ARGON2_OK || rc == ARGON2_VERIFY_MISMATCH) return rc == ARGON2_OK;
    }
    // Built once on first use and reused; the result of verifying it is discarded, so the failing
    // path costs the same hash as a real check.
    static const QByteArray spare = standIn().toLatin1();
    verify(spare);
    return false;
}

QString randomPassword()
{
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr unsigned size = sizeof(alphabet) - 1;
    // The alphabet has 57 characters, so limit is 256 - 256 % 57 = 228. Bytes 228 to 255 are drawn
    // again, and each character owns exactly four byte values.
    constexpr unsigned limit = 256 - 256 % size;   // rejection keeps every character equally likely
    QString out;
    // Loops until twelve characters are accepted; about 11% of the bytes drawn are rejected.
    while (out.size() < 12) {
        unsigned char b = 0;
        randomBytes(&b, 1);
        if (b < limit) out += QLatin1Char(alphabet[b % size]);
    }
    return out;
}

}  // namespace PasswordHash

QString newPasswordRefusal(const QString& password)
{
    // Counts QString characters (UTF-16 units), not bytes; a 7-character password gets "Password
    // minimal 8 karakter."
    if (password.size() >= kMinPasswordLength) return {};
    return QStringLiteral("Password minimal %1 karakter.").arg(kMinPasswordLength);
}

int UserAccounts::refusalDelayMs(int refusals)
{
    constexpr int firstMs = 1000, mostMs = 30000;
    // Trace: 1 → 1000, 2 → 2000, 3 → 4000, 4 → 8000, 5 → 16000, and 6 or more → min(30000, 1000 <<
    // 5 = 32000) = 30000. Capping the shift at 5 keeps a large count from overflowing. Zero or a
    // negative count gives 0.
    return refusals < 1 ? 0 : std::min(mostMs, firstMs << std::min(refusals - 1, 5));
}

void UserAccounts::setSleeper(Sleeper s) { sleeper = std::move(s); }

// An exception returns false at once, without the wait and without counting a refusal.
bool UserAccounts::LoginUser(const QString& AUserName, const QString& APassword)
{
    bool matched = false;
    QString user;   // as stored
    try {
        auto st = db_.prepare("SELECT UserName, Password FROM Users WHERE UserName = :UserName");
        st.bind(":UserName", AUserName);
        // An unknown name is checked against the stand-in: as slow as a wrong password.
        const bool found = st.step();
        // A missing row and a stored empty column both reach matches with no valid hash, so they
        // cost the same as a wrong password.
        matched = PasswordHash::matches(found ? st.getText(1) : QString(), APassword);
        if (matched) user = st.getText(0);
    } catch (const std::exception& e) {
        logException("[TdmLookUps.LoginUser]", e);
        return false;
    }
    // The wait comes after the statement is done, so it holds nothing open on the file.
    if (!matched) {
        // Pre-increment, so the first refusal waits refusalDelayMs(1) = 1000 ms.
        wait(refusalDelayMs(++refusedLogins));
        return false;
    }
    // Any success clears the shared count, whichever names were refused before.
    refusedLogins = 0;
    currentUser() = user;
    return true;
}

bool UserAccounts::VerifyPassword(const QString& userName, const QString& aPassword)
{
    try {
        auto st = db_.prepare("SELECT Password FROM Users WHERE UserName = :UserName");
        st.bind(":UserName", userName);
        const bool found = st.step();
        // Unlike LoginUser, a mismatch here neither waits nor counts toward the refusal delay, and
        // the current user is left unchanged.
        return PasswordHash::matches(found ? st.getText(0) : QString(), aPassword);
    } catch (const std::exception& e) {
        logException("[TdmLookUps.VerifyPassword]", e);
        return false;
    }
}

bool UserAccounts::ChangePassword(const QString& userName, const QString& aPassword)
{
    return storePassword(userName, aPassword, "[TdmLookUps.ChangePassword]");
}

bool UserAccounts::ResetPassword(const QString& userName, const QString& aPassword)
{
    return storePassword(userName, aPassword, "[TdmLookUps.ResetPassword]");
}

bool UserAccounts::storePassword(const QString& userName, const QString& aPassword, const char* tag)
{
    try {
        auto st = db_.prepare("UPDATE Users SET Password = :Password, UpdatedAt = :UpdatedAt\n"
                              "WHERE UserName = :UserName");
        // The hash is made while binding, so a hashing failure throws before the statement runs
        // and is logged under the caller's tag.
        st.bind(":Password", PasswordHash::make(aPassword))
            .bind(":UpdatedAt", db::Clock::instance().now())
            .bind(":UserName", userName);
        // exec returns the number of rows changed; an unknown user name changes none and gives
        // false.
        return st.exec() > 0;
    } catch (const std::exception& e) {
        logException(tag, e);
        return false;
    }
}

QString UserAccounts::currentUserName() { return currentUser(); }

}  // namespace core
