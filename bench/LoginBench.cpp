// Login timing: an unknown user name against a known one with a wrong password. Both must
// cost one full password hash, so the time never tells whether a user exists; the two
// figures should agree within noise. (A successful login is shown for scale.)
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/DatabaseStructure.h"
#include "core/UserAccounts.h"
#include "platform/db/Database.h"

namespace {

// A company file with 50 users, each with a password.
struct Company {
    Company()
    {
        db = db::Database::create(dir.filePath(QStringLiteral("bench.abs")).toStdString());
        core::TDatabaseStructure(*db).CreateDatabase();
        for (int i = 0; i < 50; ++i)
            db->prepare("INSERT INTO Users (UserName, Password) VALUES (:n, :p)")
                .bind(":n", QStringLiteral("user%1").arg(i))
                .bind(":p", core::PasswordHash::make(QStringLiteral("sandi%1rahasia").arg(i)))
                .exec();
        // The growing wait after refusals is not what is measured here.
        core::UserAccounts::setSleeper([](int) {});
    }
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
};

Company& company()
{
    static Company c;
    return c;
}

void login(benchmark::State& state, const QString& user, const QString& password, bool expected)
{
    core::UserAccounts accounts(*company().db);
    for (auto _ : state)
        if (accounts.LoginUser(user, password) != expected) state.SkipWithError("unexpected login result");
}

void BM_LoginUnknownUser(benchmark::State& state)
{
    login(state, QStringLiteral("nobody"), QStringLiteral("salah123"), false);
}
void BM_LoginWrongPassword(benchmark::State& state)
{
    login(state, QStringLiteral("user7"), QStringLiteral("salah123"), false);
}
void BM_LoginRightPassword(benchmark::State& state)
{
    login(state, QStringLiteral("user7"), QStringLiteral("sandi7rahasia"), true);
}

}  // namespace

BENCHMARK(BM_LoginUnknownUser)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_LoginWrongPassword)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_LoginRightPassword)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
