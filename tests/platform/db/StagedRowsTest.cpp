/*
 * Tests two ways of sending many rows to the database in one statement. StagedRows collects values
 * a fixed number per row, and bindTo hands them to a statement parameter. The statement then reads
 * them back through the staged_rows table, as columns c0, c1 and so on. StagedUpdate keeps the
 * newest values per key for the named columns, and write() sends them to the table in a single
 * update. Every test works on a fresh file with the table T made by fileWithT.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/StagedRows.h"
#include "platform/db/StagedUpdate.h"
#include "support/TestSupport.h"

using db::Database;
using db::StagedRows;
using testing_support::TempDir;

namespace {

// Makes a new file in the temporary folder with one table whose columns take an integer, a real
// and two texts, so each kind of staged value has a column to land in.
std::unique_ptr<Database> fileWithT(TempDir& dir)
{
    auto db = Database::create(dir.file("staged.abs"));
    db->exec("CREATE TABLE T (id INTEGER PRIMARY KEY, n INTEGER, r REAL, t TEXT, d TEXT)");
    return db;
}

}  // namespace

// Every kind of value reaches the table as Statement::bind would have stored it, in staging order.
TEST(StagedRows, OneStatementWritesEveryRowAsBoundValuesWould)
{
    TempDir dir;
    auto db = fileWithT(dir);
    // Five columns: each five add() calls complete one row, so the fifteen values below make three
    // rows.
    StagedRows rows(5);
    rows.add(int64_t(3))
        .add(int64_t(9'007'199'254'740'993))
        .add(0.1)
        .add(QStringLiteral("Kas Besar – ü"))
        .add(QDate(2026, 2, 28));
    rows.add(int64_t(1)).add(nullptr).add(-2.5).add(QString()).add(QDate());
    rows.add(int64_t(2))
        .add(db::Money::fromRaw(-123456))
        .add(std::optional<int64_t>())
        .add(QStringLiteral(""))
        .add(std::optional<int64_t>(7));
    // The staged columns c0..c4 map onto T's columns by position in the SELECT.
    auto insert = db->prepare("INSERT INTO T (id, n, r, t, d) SELECT c0, c1, c2, c3, c4 FROM staged_rows(:rows)");
    rows.bindTo(insert, ":rows");
    // exec() returns the number of rows written: one per staged row.
    EXPECT_EQ(insert.exec(), 3);

    // Rows come back by id (1, 2, 3), not in staging order (3, 1, 2), so the second staged row is
    // read first.
    auto read = db->prepare("SELECT id, n, r, t, d, typeof(t), typeof(d) FROM T ORDER BY id");
    ASSERT_TRUE(read.step());
    EXPECT_TRUE(read.isNull(1));
    EXPECT_EQ(read.getDouble(2), -2.5);
    // A null QString and an invalid QDate are both stored as SQL NULL, not as empty text.
    EXPECT_EQ(read.getValue(5).toString(), QStringLiteral("null"));
    EXPECT_EQ(read.getValue(6).toString(), QStringLiteral("null"));
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.getMoney(1), db::Money::fromRaw(-123456));
    EXPECT_TRUE(read.isNull(2));
    EXPECT_TRUE(read.isNull(3));  // empty text is NULL, as bind() stores it
    // An engaged optional stores its integer; the empty optional in column 2 gave NULL.
    EXPECT_EQ(read.getInt64(4), 7);
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.getInt64(1), 9'007'199'254'740'993);
    EXPECT_EQ(read.getDouble(2), 0.1);
    EXPECT_EQ(read.getText(3), QStringLiteral("Kas Besar – ü"));
    EXPECT_EQ(read.getDate(4), QDate(2026, 2, 28));
    EXPECT_FALSE(read.step());

    // The rowid is the staging place: the third staged row is id 2.
    auto order = db->prepare("SELECT group_concat(c0) FROM (SELECT c0 FROM staged_rows(:rows) ORDER BY rowid DESC)");
    // The same rows are bound again to a second statement.
    rows.bindTo(order, ":rows");
    ASSERT_TRUE(order.step());
    EXPECT_EQ(order.getText(0), QStringLiteral("2,1,3"));
}

TEST(StagedRows, UpdatesJoinTheirTableAndNothingIsReadWithoutRows)
{
    TempDir dir;
    auto db = fileWithT(dir);
    db->exec("INSERT INTO T (id, n) VALUES (1, 10), (2, 20), (3, 30)");
    // Two columns: the pairs are (3, 33), (1, 11) and (99, 0); key 99 matches no row of T.
    StagedRows changes(2);
    changes.add(3).add(33).add(1).add(11).add(99).add(0);
    auto update = db->prepare("UPDATE T SET n = s.c1 FROM staged_rows(:rows) s WHERE T.id = s.c0 RETURNING id");
    // The parameter name is given here without its colon.
    changes.bindTo(update, "rows");
    int returned = 0;
    while (update.step()) ++returned;
    // Only ids 3 and 1 join, so RETURNING yields two rows.
    EXPECT_EQ(returned, 2);
    auto sum = db->prepare("SELECT SUM(n) FROM T");
    ASSERT_TRUE(sum.step());
    // Row 1 becomes 11, row 2 keeps 20 and row 3 becomes 33, for a sum of 64.
    EXPECT_EQ(sum.getInt(0), 11 + 20 + 33);
    sum.reset();

    // A statement whose rows were never bound (or bound as plain values) reads none.
    auto unbound = db->prepare("SELECT COUNT(*) FROM staged_rows(:rows)");
    ASSERT_TRUE(unbound.step());
    EXPECT_EQ(unbound.getInt(0), 0);
    unbound.reset();
    // An object's address bound as a plain integer is not taken as staged rows.
    unbound.bind(":rows", int64_t(reinterpret_cast<intptr_t>(&changes)));
    ASSERT_TRUE(unbound.step());
    EXPECT_EQ(unbound.getInt(0), 0);

    // Without its argument the table cannot be read at all, and it cannot be created by SQL.
    EXPECT_THROW(db->prepare("SELECT * FROM staged_rows"), db::DbError);
    EXPECT_THROW(db->exec("CREATE VIRTUAL TABLE v USING staged_rows"), db::DbError);
}

TEST(StagedRows, RefusesAnIncompleteRowAndTooManyColumns)
{
    TempDir dir;
    auto db = fileWithT(dir);
    StagedRows rows(2);
    // Three values in two columns leave the second row half filled.
    rows.add(1).add(2).add(3);
    auto read = db->prepare("SELECT c0 FROM staged_rows(:rows)");
    EXPECT_THROW(rows.bindTo(read, ":rows"), std::logic_error);
    // Both a column count above MaxColumns and zero columns are rejected in the constructor.
    EXPECT_THROW(StagedRows(StagedRows::MaxColumns + 1), std::invalid_argument);
    EXPECT_THROW(StagedRows(0), std::invalid_argument);
}

// A row changed twice by a run is read back with its newest values and written once with them.
TEST(StagedUpdate, TheNewestValuesOfEachRowAreReadBackAndWrittenOnce)
{
    TempDir dir;
    auto db = fileWithT(dir);
    db->exec("INSERT INTO T (id, n, r) VALUES (1, 10, 1.5), (2, 20, 2.5), (3, 30, 3.5)");
    // Stages updates of n and r in T, keyed by id.
    db::StagedUpdate changes(*db, "T", "id", {"n", "r"});
    EXPECT_EQ(changes.find(1), nullptr);
    changes.set(3, {31, 0});
    changes.set(1, {11, 1});
    // Setting key 3 again replaces {31, 0}, so only the newest pair is kept.
    changes.set(3, {32, 7});
    ASSERT_NE(changes.find(3), nullptr);
    EXPECT_EQ(*changes.find(3), (std::vector<int64_t>{32, 7}));
    // The two columns need two values, so one value is refused.
    EXPECT_THROW(changes.set(2, {1}), std::invalid_argument);
    // Two distinct keys were staged, so two rows are updated; after that, find(3) shows the staged
    // set is empty.
    EXPECT_EQ(changes.write(), 2);
    EXPECT_EQ(changes.find(3), nullptr);
    auto read = db->prepare("SELECT group_concat(n || ':' || r, ' ') FROM (SELECT n, r FROM T ORDER BY id)");
    ASSERT_TRUE(read.step());
    // r is REAL, so the stored 1 and 7 read back as 1.0 and 7.0; row 2 keeps its own values.
    EXPECT_EQ(read.getText(0), QStringLiteral("11:1.0 20:2.5 32:7.0"));
    read.reset();
    // Nothing is left staged, so a second write updates no row.
    EXPECT_EQ(changes.write(), 0);
}
