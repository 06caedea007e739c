/*
 * Tests db::toServerSql, which rewrites the file engine's SQL for the server, and the reading and
 * writing of db::ServerLocation URIs. The returned db::ServerSql carries the new text, the
 * parameter names in $-number order, each lowercased word's original spelling and the staged_rows
 * calls found. withStagedColumns later turns each staged call into a typed jsonb_to_recordset.
 */
#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerSql.h"

using db::ServerLocation;
using db::toServerSql;

TEST(ServerSql, TranslatesTheFileEnginesFormsAndLeavesQuotedTextAlone)
{
    struct Case {
        const char* file;
        const char* server;
    };
    // These rewrites are checked: IFNULL becomes COALESCE, == becomes =, two-argument MAX and MIN
    // become GREATEST and LEAST, main. is dropped, temp. becomes pg_temp. and LIKE becomes ILIKE.
    // Single-quoted text and -- comments stay as written, double-quoted names are lowercased, and
    // staged_rows becomes a marker.
    const Case cases[] = {
        {"SELECT IFNULL(a, 0) FROM T WHERE b == :b", "SELECT COALESCE(a, 0) FROM T WHERE b = $1"},
        {"SELECT MAX(a, b), MAX(c), MIN(IFNULL(d,1), 2) FROM main.T", "SELECT GREATEST(a, b), MAX(c), LEAST(COALESCE(d,1), 2) FROM T"},
        {"DELETE FROM temp.PostingStaged WHERE Name LIKE :p", "DELETE FROM pg_temp.PostingStaged WHERE Name ILIKE $1"},
        {"SELECT 'IFNULL(:x) main.T', \"ItemNo\" -- :y IFNULL(\n FROM T",
         "SELECT 'IFNULL(:x) main.T', \"itemno\" -- :y IFNULL(\n FROM T"},
        {"SELECT 'it''s :a', :a, :b, :a", "SELECT 'it''s :a', $1, $2, $1"},
        {"SELECT x::text, @Name FROM T", "SELECT x::text, $1 FROM T"},
        {"UPDATE T SET a = s.c1 FROM staged_rows(:rows) s WHERE T.k = s.c0",
         "UPDATE T SET a = s.c1 FROM \x01" "0\x01 s WHERE T.k = s.c0"},
    };
    // Each distinct :name or @name gets the next $ number when first seen, and repeats reuse it,
    // so :a, :b, :a gives $1, $2, $1.
    for (const Case& c : cases) EXPECT_EQ(toServerSql(c.file).text, c.server) << c.file;
}

TEST(ServerSql, NumbersEachNameOnceAndRemembersHowWordsWereSpelled)
{
    const db::ServerSql s = toServerSql("SELECT SUM(Owing) SumOfOwing FROM ARInv WHERE CustomerID = :Cust OR :Cust IS NULL");
    // :Cust appears twice but is listed once, as $1.
    EXPECT_EQ(s.parameters, std::vector<std::string>{":Cust"});
    EXPECT_EQ(s.spellings.at("sumofowing"), "SumOfOwing");
    EXPECT_EQ(s.spellings.at("arinv"), "ARInv");
}

TEST(ServerSql, StagedRowsBecomeATableOfTheirJsonWithTheColumnsTypes)
{
    const db::ServerSql aliased = toServerSql("SELECT s.c0 FROM staged_rows(:rows) s ORDER BY s.rowid");
    ASSERT_EQ(aliased.staged.size(), 1u);
    // After rowid, each type letter makes one column: i is bigint, t is text, r is double
    // precision, named c0, c1, c2.
    EXPECT_EQ(db::withStagedColumns(aliased, {"itr"}),
              "SELECT s.c0 FROM (SELECT * FROM jsonb_to_recordset($1::jsonb) AS z(rowid bigint, c0 bigint, c1 text, "
              "c2 double precision)) s ORDER BY s.rowid");
    // Without a name of its own the table is called what the file engine calls it.
    const db::ServerSql bare = toServerSql("INSERT INTO T (a) SELECT c0 FROM staged_rows(:lines) ORDER BY rowid");
    EXPECT_EQ(db::withStagedColumns(bare, {"i"}),
              "INSERT INTO T (a) SELECT c0 FROM (SELECT * FROM jsonb_to_recordset($1::jsonb) AS z(rowid bigint, c0 "
              "bigint)) AS staged_rows ORDER BY rowid");
}

TEST(ServerLocation, ReadsAndWritesTheUriAndRefusesAPasswordInIt)
{
    const ServerLocation net = ServerLocation::parse("postgresql://kasir@db.toko.lan:5433/toko_maju");
    EXPECT_EQ(net.host, "db.toko.lan");
    EXPECT_EQ(net.port, "5433");
    EXPECT_EQ(net.user, "kasir");
    EXPECT_EQ(net.database, "toko_maju");
    EXPECT_EQ(net.text(), "postgresql://kasir@db.toko.lan:5433/toko_maju");

    // The database name is percent-decoded and the socket folder comes from the host query
    // parameter. text() writes both back so that parsing it again gives the same values.
    const ServerLocation socket = ServerLocation::parse("postgresql:///PT%20Maju?host=/run/postgresql");
    EXPECT_EQ(socket.host, "/run/postgresql");
    EXPECT_EQ(socket.database, "PT Maju");
    EXPECT_EQ(ServerLocation::parse(socket.text()).database, "PT Maju");
    EXPECT_EQ(ServerLocation::parse(socket.text()).host, "/run/postgresql");

    EXPECT_TRUE(ServerLocation::names("postgres://h/d"));
    EXPECT_FALSE(ServerLocation::names("/home/kasir/toko.abs"));
    EXPECT_THROW(ServerLocation::parse("postgresql://kasir:rahasia@h/d"), db::DbError);
    EXPECT_THROW(ServerLocation::parse("postgresql://h/d?password=rahasia"), db::DbError);
    EXPECT_THROW(ServerLocation::parse("postgresql://h"), db::DbError);
}
