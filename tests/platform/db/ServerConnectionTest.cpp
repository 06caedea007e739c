// A company on a server when the connection goes: a desk that froze or was cut off lets go of
// the write lock, what it was writing is undone whole, and the program connects again.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QElapsedTimer>

#include "platform/db/DbError.h"
#include "platform/db/ServerConnection.h"
#include "support/FreezingProxy.h"
#include "support/ServerCut.h"
#include "support/ServerRole.h"
#include "support/TestSupport.h"

using db::Database;
using db::DbError;
using testing_support::onServer;
using testing_support::TempDir;

namespace {

class ServerConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
        mine = testing_support::newDatabase(dir.file("desk.db"));
        mine->exec("CREATE TABLE Item (ItemID INT PRIMARY KEY, Name TEXT)");
        where = db::ServerLocation::parse(mine->path());
    }
    void TearDown() override { db::ServerConnection::timeouts() = {}; }

    static void add(Database& db, int id)
    {
        auto st = db.prepare("INSERT INTO Item (ItemID, Name) VALUES (:id, 'x')");
        st.bind(":id", id);
        st.exec();
    }
    static std::vector<int> items(Database& db)
    {
        std::vector<int> out;
        auto st = db.prepare("SELECT ItemID FROM Item ORDER BY ItemID");
        while (st.step()) out.push_back(st.getInt(0));
        return out;
    }
    // The message of the failure `f` ends with; empty when it succeeds.
    static std::string failureOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const DbError& e) {
            return e.what();
        }
        return {};
    }
    // A relay in front of the test server's socket, in the test's folder; relayed() reaches
    // the server through it.
    testing_support::FreezingProxy relay() const { return testing_support::relayTo(where, dir.path().toStdString()); }
    db::ServerLocation relayed() const { return testing_support::throughRelay(where, dir.path().toStdString()); }
    static constexpr const char* Lost = "Hubungan ke server database terputus; yang sedang disimpan tidak tertulis. "
                                        "Program menghubungkan kembali dengan sendirinya: ulangi sebentar lagi.";

    TempDir dir;
    std::unique_ptr<Database> mine;
    db::ServerLocation where;
};

}  // namespace

TEST_F(ServerConnectionTest, ACutConnectionUndoesTheTransactionWholeSaysSoPlainlyAndConnectsAgain)
{
    auto other = Database::open(mine->path());
    {
        db::Transaction t(*mine);
        add(*mine, 1);
        testing_support::cutServerConnection(*mine);   // a restart, or the administrator
        EXPECT_EQ(failureOf([&] { add(*mine, 2); }), Lost);
        EXPECT_TRUE(mine->inTransaction());   // until the program rolls it back
    }   // rolled back: the server did so already
    EXPECT_FALSE(mine->inTransaction());

    // The other desk writes at once; nothing of the cut transaction is there.
    {
        db::Transaction t(*other);
        add(*other, 3);
        t.commit();
    }
    // The cut desk connects again by itself and writes as before, its statements prepared anew.
    add(*mine, 4);
    EXPECT_EQ(items(*mine), (std::vector<int>{3, 4}));

    // Cut while no transaction is open: the next statement says so, the one after goes through.
    testing_support::cutServerConnection(*mine);
    EXPECT_EQ(failureOf([&] { items(*mine); }), Lost);
    EXPECT_EQ(items(*mine), (std::vector<int>{3, 4}));
}

TEST_F(ServerConnectionTest, ADeskWhoseNetworkFreezesInATransactionLetsGoOfTheWriteLock)
{
    testing_support::FreezingProxy proxy = relay();
    db::ServerConnection::timeouts().idleInTransactionSeconds = 2;   // a minute in the program
    auto frozen = Database::open(relayed().text());
    auto other = Database::open(mine->path());

    db::Transaction stuck(*frozen);
    add(*frozen, 1);
    proxy.freeze(true);   // the desk's network stops mid-posting

    QElapsedTimer waited;
    waited.start();
    {
        db::Transaction t(*other);   // waits for the write lock until the server drops the frozen desk
        add(*other, 2);
        t.commit();
    }
    EXPECT_LT(waited.elapsed(), 9000);   // before the lock wait gives up

    // When its network comes back, the frozen desk learns that its posting is gone, and posts again.
    proxy.freeze(false);
    EXPECT_EQ(failureOf([&] { add(*frozen, 3); }), Lost);
    stuck.rollback();
    add(*frozen, 4);
    EXPECT_EQ(items(*other), (std::vector<int>{2, 4}));
}

TEST_F(ServerConnectionTest, ADeskWhoseServerStopsAnsweringMidStatementGivesUpSaysSoAndConnectsAgain)
{
    testing_support::FreezingProxy proxy = relay();
    db::ServerConnection::timeouts().statementSeconds = 1;   // five minutes in the program
    db::ServerConnection::timeouts().answerGraceSeconds = 1;
    db::ServerConnection::timeouts().idleInTransactionSeconds = 2;
    auto frozen = Database::open(relayed().text());

    // The connection stays up but nothing comes back: no keepalive notices, the desk gives up.
    db::Transaction stuck(*frozen);
    add(*frozen, 1);
    proxy.freeze(true);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(failureOf([&] { add(*frozen, 2); }),
              "Server database tidak menjawab; yang sedang disimpan tidak tertulis. "
              "Program menghubungkan kembali dengan sendirinya: ulangi sebentar lagi.");
    EXPECT_GE(waited.elapsed(), 1900);
    EXPECT_LT(waited.elapsed(), 6000);
    stuck.rollback();

    // While the network stays frozen, connecting again fails, and the desk is told so in its
    // own words (libpq's after them).
    db::ServerConnection::timeouts().connectSeconds = 1;
    const std::string again = failureOf([&] { add(*frozen, 2); });
    EXPECT_EQ(again.rfind("Hubungan ke server database terputus dan belum dapat disambung kembali. Server database '" +
                              relayed().host + "' tidak menjawab. Periksa jaringan dan nama server, lalu coba lagi.\n(",
                          0),
              0u)
        << again;
    EXPECT_NE(again.find("timeout expired)"), std::string::npos) << again;

    // Nothing of the abandoned transaction is written; the desk connects again and posts.
    proxy.freeze(false);
    add(*frozen, 3);
    EXPECT_EQ(items(*mine), (std::vector<int>{3}));

    // A commit whose answer never came may have been written: the desk is told to look first.
    db::Transaction unsure(*frozen);
    add(*frozen, 4);
    proxy.freeze(true);
    EXPECT_EQ(failureOf([&] { unsure.commit(); }),
              "Hubungan ke server database terputus saat menyimpan; belum pasti tersimpan atau tidak. "
              "Periksa datanya sebelum mengulang.");
}

TEST_F(ServerConnectionTest, TheServerCancelsAStatementOverItsTimeAndTheTransactionGoesOn)
{
    db::ServerConnection::timeouts().statementSeconds = 1;
    db::ServerConnection::timeouts().answerGraceSeconds = 30;   // the server answers first
    auto desk = Database::open(mine->path());
    db::Transaction t(*desk);
    add(*desk, 1);
    EXPECT_EQ(failureOf([&] { desk->exec("SELECT pg_sleep(0.5)"); }), "");   // under the limit: runs whole
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(failureOf([&] { desk->exec("SELECT pg_sleep(5)"); }),
              "Server database tidak menyelesaikan perintah dalam 1 detik; yang sedang disimpan tidak tertulis.");
    EXPECT_LT(waited.elapsed(), 4000);
    add(*desk, 2);   // only the cancelled statement is undone, as any failed one
    t.commit();
    EXPECT_EQ(items(*mine), (std::vector<int>{1, 2}));
}

// A statement the server weighs as costly is run as it is, never compiled to machine code first.
TEST_F(ServerConnectionTest, NoStatementIsCompiledBeforeItRuns)
{
    auto plan = mine->prepare("EXPLAIN SELECT SUM(x * y) FROM generate_series(1, 2000000) x "
                              "CROSS JOIN generate_series(1, 2000) y");
    std::string text;
    while (plan.step()) text += plan.getText(0).toStdString() + "\n";
    EXPECT_EQ(text.find("JIT"), std::string::npos) << text;
}

// A desk that cannot connect is told first, in its users' words, what happened and what to do;
// libpq's own words follow, in parentheses.
TEST_F(ServerConnectionTest, AConnectionRefusedSaysWhatHappenedAndWhatToDoFirst)
{
    // The test server seen over the network, as a desk sees a server, and a port nobody serves.
    testing_support::FreezingProxy network(where.host + "/.s.PGSQL." + (where.port.empty() ? "5432" : where.port));
    int closedPort = 0;
    {
        testing_support::FreezingProxy gone(where.host);
        closedPort = gone.port();
    }
    const std::string empty = dir.path().toStdString() + "/kosong";
    ASSERT_EQ(::mkdir(empty.c_str(), 0700), 0);
    const auto at = [&](const char* host, int port, const char* user, const char* database, bool ssl) {
        db::ServerLocation to = where;
        if (host) to.host = host;
        if (port) to.port = std::to_string(port);
        if (user) to.user = user;
        if (database) to.database = database;
        to.ssl = ssl;
        return to;
    };
    struct Case {
        const char* what;
        db::ServerLocation to;
        db::DbErrorKind kind;
        std::string told, libpq;
    } cases[] = {
        {"an unknown role", at(nullptr, 0, "zuvo_tak_ada", nullptr, false), db::DbErrorKind::Other,
         "Server database menolak pengguna 'zuvo_tak_ada': pengguna itu tidak ada di server, atau tidak diizinkan "
         "masuk dari komputer ini. Periksa nama pengguna; bila benar, minta pengelola server membuat pengguna itu "
         "atau mengizinkannya masuk (pg_hba.conf).",
         "role \"zuvo_tak_ada\" does not exist"},
        {"TLS required of a server without it", at("127.0.0.1", network.port(), nullptr, nullptr, true),
         db::DbErrorKind::Other,
         "Server database '127.0.0.1' tidak menawarkan hubungan terenkripsi, padahal SSL diminta. Minta pengelola "
         "server menyalakan SSL di server, atau hilangkan centang SSL bila hubungan tanpa enkripsi diizinkan.",
         "server does not support SSL, but SSL was required"},
        {"a database that is not there", at(nullptr, 0, nullptr, "zt_tak_ada", false), db::DbErrorKind::NotFound,
         "Database 'zt_tak_ada' tidak ada di server.", "database \"zt_tak_ada\" does not exist"},
        {"a port nobody serves", at("127.0.0.1", closedPort, nullptr, nullptr, false), db::DbErrorKind::Other,
         "Server database '127.0.0.1' tidak menerima hubungan: server database tidak berjalan di sana, atau portnya "
         "lain. Periksa nama server dan port; bila benar, minta pengelola server menjalankan server database.",
         "Connection refused"},
        {"a socket folder without a server", at(empty.c_str(), 0, nullptr, nullptr, false), db::DbErrorKind::Other,
         "Server database '" + empty + "' tidak menerima hubungan: server database tidak berjalan di sana, atau "
         "portnya lain. Periksa nama server dan port; bila benar, minta pengelola server menjalankan server database.",
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            db::ServerConnection::connect(c.to);
            ADD_FAILURE() << "connected";
        } catch (const DbError& e) {
            const std::string said = e.what();
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(said.rfind(c.told + "\n(", 0), 0u) << said;
            EXPECT_NE(said.find(c.libpq), std::string::npos) << said;
            EXPECT_EQ(said.back(), ')');
            // libpq's words as it says them by default: no server code, no source line.
            EXPECT_EQ(said.find("LOCATION"), std::string::npos) << said;
            EXPECT_EQ(said.find("28000"), std::string::npos) << said;
        }
    }
    // The same server without SSL asked for is reached over that network.
    EXPECT_NO_THROW(db::ServerConnection::connect(at("127.0.0.1", network.port(), nullptr, nullptr, false)));
}

// The session's settings are those of its server's version, and all of them hold.
TEST_F(ServerConnectionTest, TheSessionIsSetUpForItsServersVersion)
{
    auto setting = [&](const char* name) {
        auto st = mine->prepare(std::string("SELECT current_setting('") + name + "')");
        return st.step() ? st.getText(0).toStdString() : std::string();
    };
    EXPECT_EQ(setting("statement_timeout"), "5min");
    EXPECT_EQ(setting("idle_in_transaction_session_timeout"), "1min");
    EXPECT_EQ(setting("lock_timeout"), "10s");
    EXPECT_EQ(setting("jit"), "off");
    if (std::stoi(setting("server_version_num")) >= 140000) {
        EXPECT_EQ(setting("client_connection_check_interval"), "10s");
    }
}

// A role that may not use a table is told so in its users' words, the table named and no SQL;
// a right the server names otherwise is told with the server's words.
TEST_F(ServerConnectionTest, ARoleWithoutARightIsToldWhichInItsOwnWords)
{
    add(*mine, 1);
    testing_support::ServerRole desk(where);
    desk.asOwner("GRANT SELECT ON item TO " + desk.name() + "; REVOKE TEMPORARY ON DATABASE \"" + where.database +
                 "\" FROM PUBLIC");
    auto asDesk = Database::open(desk.location().text());
    EXPECT_EQ(items(*asDesk), (std::vector<int>{1}));
    EXPECT_EQ(failureOf([&] { add(*asDesk, 2); }),
              DbError::withoutRights("item", asDesk->path()).what());
    const std::string temporary = failureOf([&] { asDesk->exec("CREATE TEMP TABLE t (a INT)"); });
    EXPECT_EQ(temporary.rfind("Pengguna database ini tidak punya hak yang diperlukan di " + asDesk->path() +
                                  ".\nPengelola server perlu memberi pengguna tersebut hak yang tertulis di README.\n(",
                              0),
              0u)
        << temporary;
    EXPECT_EQ(temporary.find("CREATE"), std::string::npos) << temporary;
}
