// A company on a server when the connection goes: a desk that froze or was cut off lets go of
// the write lock, what it was writing is undone whole, and the program connects again.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/db/DbError.h"
#include "platform/db/ServerConnection.h"
#include "support/FreezingProxy.h"
#include "support/ServerCut.h"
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
    testing_support::FreezingProxy relay() const
    {
        return testing_support::FreezingProxy(relayed().host + "/.s.PGSQL.5432",
                                              where.host + "/.s.PGSQL." + (where.port.empty() ? "5432" : where.port));
    }
    db::ServerLocation relayed() const
    {
        db::ServerLocation through = where;
        through.host = dir.path().toStdString();
        through.port.clear();
        return through;
    }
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
