#include "core/UserAccounts.h"

#include <argon2.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <string>

#include "core/FelqUtils.h"
#include "platform/db/Database.h"
#include "platform/db/Clock.h"

namespace core {

namespace {

// RFC 9106 / OWASP minimum for argon2id: 19 MiB, two passes, one lane; 16-byte salt,
// 32-byte hash. The encoded form is about 100 characters, well inside Users.Password.
constexpr uint32_t kTimeCost = 2;
constexpr uint32_t kMemoryKiB = 19 * 1024;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltLength = 16;
constexpr size_t kHashLength = 32;

QString& currentUser()
{
    static QString name;
    return name;
}

void randomBytes(unsigned char* out, size_t n)
{
    if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("Random generator unavailable");
}

// The exception goes to the log with the routine's tag; a log that cannot be written is
// dropped, so logging never disturbs the caller.
void logException(const char* tag, const std::exception& e)
{
    try {
        WriteAppLog(QStringLiteral("AppExceptions"), QString::fromLatin1(tag) + QString::fromUtf8(e.what()));
    } catch (...) {
    }
}

}  // namespace

namespace PasswordHash {

QString make(const QString& password)
{
    std::array<unsigned char, kSaltLength> salt{};
    randomBytes(salt.data(), salt.size());
    const QByteArray pwd = password.toUtf8();
    std::string encoded(argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltLength, kHashLength, Argon2_id), '\0');
    const int rc = argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, pwd.constData(), static_cast<size_t>(pwd.size()),
                                         salt.data(), salt.size(), kHashLength, encoded.data(), encoded.size());
    if (rc != ARGON2_OK) throw std::runtime_error(argon2_error_message(rc));
    encoded.resize(std::char_traits<char>::length(encoded.c_str()));
    return QString::fromLatin1(encoded);
}

bool matches(const QString& encoded, const QString& password)
{
    if (!encoded.startsWith(QLatin1String("$argon2id$"))) return false;
    const QByteArray enc = encoded.toLatin1();
    const QByteArray pwd = password.toUtf8();
    return argon2id_verify(enc.constData(), pwd.constData(), static_cast<size_t>(pwd.size())) == ARGON2_OK;
}

QString randomPassword()
{
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr unsigned size = sizeof(alphabet) - 1;
    constexpr unsigned limit = 256 - 256 % size;   // rejection keeps every character equally likely
    QString out;
    while (out.size() < 12) {
        unsigned char b = 0;
        randomBytes(&b, 1);
        if (b < limit) out += QLatin1Char(alphabet[b % size]);
    }
    return out;
}

}  // namespace PasswordHash

bool UserAccounts::LoginUser(const QString& AUserName, const QString& APassword)
{
    try {
        auto st = db_.prepare("SELECT UserName, Password FROM Users WHERE UserName = :UserName");
        st.bind(":UserName", AUserName);
        if (!st.step() || !PasswordHash::matches(st.getText(1), APassword)) return false;
        currentUser() = st.getText(0);
        return true;
    } catch (const std::exception& e) {
        logException("[TdmLookUps.LoginUser]", e);
        return false;
    }
}

bool UserAccounts::VerifyPassword(const QString& userName, const QString& aPassword)
{
    try {
        auto st = db_.prepare("SELECT Password FROM Users WHERE UserName = :UserName");
        st.bind(":UserName", userName);
        return st.step() && PasswordHash::matches(st.getText(0), aPassword);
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
        st.bind(":Password", PasswordHash::make(aPassword))
            .bind(":UpdatedAt", db::Clock::instance().now())
            .bind(":UserName", userName);
        return st.exec() > 0;
    } catch (const std::exception& e) {
        logException(tag, e);
        return false;
    }
}

QString UserAccounts::currentUserName() { return currentUser(); }

}  // namespace core
