// What the modules rely on from the database layer, run against the engine the tests are set
// to: the file engine, or with ZUVO_TEST_SERVER a company on a server. Each test states a
// behaviour the file engine has always had and the server must keep.

#include <gtest/gtest.h>

#include <cmath>

#include "core/DatabaseStructure.h"
#include "platform/db/Schema.h"
#include "platform/db/StagedRows.h"
#include "support/TestSupport.h"

using db::ColType;
using db::Database;
using db::DbError;
using db::DbErrorKind;
using testing_support::TempDir;

namespace {

const db::Schema& testSchema()
{
    using db::IxCaseInsensitive;
    using db::IxPrimary;
    using db::IxUnique;
    // Built once on first call. Item has one column of each type the tests bind, a required key
    // and a required ItemNo of 10 characters, with a case-sensitive primary key and a case-blind
    // unique ItemNo. Log has an AutoInc key for lastInsertId.
    static const db::Schema s({
        {"Item",
         {{"ItemID", ColType::Integer, 0, true},
          {"ItemNo", ColType::String, 10, true},
          {"Name", ColType::String, 20},
          {"Price", ColType::Currency},
          {"Weight", ColType::Float},
          {"Active", ColType::Boolean},
          {"Since", ColType::Date},
          {"Picture", ColType::Graphic},
          {"UpdateNo", ColType::Integer}},
         {{"ItemPK", {"ItemID"}, IxPrimary | IxUnique}, {"ItemNo", {"ItemNo"}, IxUnique | IxCaseInsensitive}}},
        {"Log", {{"LogID", ColType::AutoInc}, {"Note", ColType::String, 40}}, {{"LogPK", {"LogID"}, IxPrimary | IxUnique}}},
    });
    return s;
}

std::unique_ptr<Database> freshDatabase(const TempDir& dir)
{
    auto db = testing_support::newDatabase(dir.file("engine.db"));
    // The schema is set before any DDL runs. Each table is then created in the engine's own
    // dialect: serverDdl on a server, ddl for the file.
    db->setSchema(&testSchema());
    for (const db::TableDef& t : testSchema().tables())
        for (const std::string& sql : db->isServer() ? testSchema().serverDdl(t) : testSchema().ddl(t)) db->exec(sql);
    return db;
}

void addItem(Database& db, int id, const QString& no, const QVariant& name = {})
{
    // Only the key, number and name are bound; every other column stays NULL, which the sum of
    // prices and the UpdateNo claim below rely on.
    auto st = db.prepare("INSERT INTO Item (ItemID, ItemNo, Name) VALUES (:id, :no, :name)");
    st.bind(":id", id).bind(":no", no).bind(":name", name);
    st.exec();
}

// Returns the DbError that f throws, or an Other error reading "no failure" when f succeeds, so a
// test expecting a failure sees a wrong kind instead of passing. Other exception types pass
// through.
DbError failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e;
    }
    return DbError(DbErrorKind::Other, "no failure");
}

// Reads the first column of the first row; the default counts every Item row.
int count(Database& db, const std::string& sql = "SELECT COUNT(*) FROM Item")
{
    auto st = db.prepare(sql);
    st.step();
    return st.getInt(0);
}

}  // namespace

TEST(Engines, EveryKindOfValueComesBackAsItWasBound)
{
    TempDir dir;
    auto db = freshDatabase(dir);
    // Six bytes, among them a zero, a 0xff, a quote and a backslash; the explicit length keeps the
    // leading zero byte from ending the array.
    const QByteArray picture("\x00\x01\xff'\\x", 6);
    // 10^14 whole units times 10000 ten-thousandths is 10^18, still inside int64 (about 9.22e18);
    // it is stored negated as the price.
    const int64_t largest = int64_t(100'000'000'000'000) * 10'000;
    auto st = db->prepare("INSERT INTO Item (ItemID, ItemNo, Name, Price, Weight, Active, Since, Picture) "
                          "VALUES (:id, :no, :name, :price, :weight, :active, :since, :picture)");
    st.bind(":id", 1).bind(":no", QStringLiteral("A-1")).bind(":name", QStringLiteral("Kopi \u00d1 \u6771 'x'"));
    st.bind(":price", db::Money::fromRaw(-largest)).bind(":weight", 0.1).bind(":active", true);
    st.bind(":since", QDate(2026, 2, 28)).bind(":picture", picture);
    EXPECT_EQ(st.exec(), 1);
    addItem(*db, 2, QStringLiteral("B-2"), QString());  // an empty text is stored as NULL

    auto read = db->prepare("SELECT ItemNo, Name, Price, Weight, Active, Since, Picture, Price * 2 AS DoublePrice "
                            "FROM Item ORDER BY ItemID");
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.getText(1), QStringLiteral("Kopi \u00d1 \u6771 'x'"));
    // The raw value round-trips exactly, with no rounding through floating point.
    EXPECT_EQ(read.getMoney(2).raw(), -largest);
    EXPECT_DOUBLE_EQ(read.getDouble(3), 0.1);
    EXPECT_TRUE(read.getBool(4));
    EXPECT_EQ(read.getDate(5), QDate(2026, 2, 28));
    EXPECT_EQ(read.getBlob(6), picture);
    // getValue gives LongLong for the Currency column and Double for the Float column, so callers
    // converting a QVariant can rely on these types.
    EXPECT_EQ(read.getValue(2).typeId(), QMetaType::LongLong);
    EXPECT_EQ(read.getValue(3).typeId(), QMetaType::Double);
    // Result columns are named as the statement and the schema spell them.
    EXPECT_EQ(read.columnName(0), "ItemNo");
    EXPECT_EQ(read.columnName(7), "DoublePrice");
    // Lookup by name ignores case: doubleprice finds DoublePrice at index 7.
    EXPECT_EQ(read.columnIndex("doubleprice"), 7);
    // originTable and originColumn trace a result column back to the table column it reads.
    EXPECT_EQ(read.originTable(1), "Item");
    EXPECT_EQ(read.originColumn(1), "Name");
    ASSERT_TRUE(read.step());
    EXPECT_TRUE(read.isNull(1));
    // A NULL reads as an invalid QVariant, not an empty string.
    EXPECT_FALSE(read.getValue(1).isValid());
    EXPECT_FALSE(read.step());

    // A sum of money is read as whole ten-thousandths, and a sum of nothing is NULL.
    auto sum = db->prepare("SELECT SUM(Price), SUM(CASE WHEN ItemID > 5 THEN Price END) FROM Item");
    ASSERT_TRUE(sum.step());
    EXPECT_EQ(sum.getInt64(0), -largest);
    EXPECT_TRUE(sum.isNull(1));
}

TEST(Engines, ConstraintFailuresNameTheirIndexOrColumn)
{
    TempDir dir;
    auto db = freshDatabase(dir);
    addItem(*db, 1, QStringLiteral("abc"));

    // Same ItemID 1 with a new ItemNo, so only ItemPK is broken.
    const DbError duplicate = failureOf([&] { addItem(*db, 1, QStringLiteral("xyz")); });
    EXPECT_EQ(duplicate.kind(), DbErrorKind::Duplicate);
    EXPECT_EQ(duplicate.nativeCode(), DbError::DuplicateKey);
    EXPECT_EQ(duplicate.indexName(), "ItemPK");
    // The item number's index ignores case.
    EXPECT_EQ(failureOf([&] { addItem(*db, 2, QStringLiteral("ABC")); }).indexName(), "ItemNo");

    // An empty QString is stored as NULL, so the required ItemNo reports Required rather than an
    // empty text.
    const DbError required = failureOf([&] { addItem(*db, 3, QString()); });
    EXPECT_EQ(required.kind(), DbErrorKind::Required);
    EXPECT_EQ(required.columnName(), "ItemNo");
    // Eleven characters against the column's length of 10.
    const DbError tooLong = failureOf([&] { addItem(*db, 4, QStringLiteral("12345678901")); });
    EXPECT_EQ(tooLong.kind(), DbErrorKind::TooLong);
    EXPECT_EQ(tooLong.columnName(), "ItemNo");
    // No failed insert left a row behind.
    EXPECT_EQ(count(*db), 1);
}

TEST(Engines, CaseBlindKeysAndComparisonsFoldAsciiLettersAlone)
{
    TempDir dir;
    auto db = freshDatabase(dir);
    // Letters beyond ASCII keep their case, and a ligature is not its letters.
    int id = 0;
    // Each pair would collide under full Unicode folding but stays distinct when only A to Z fold,
    // so all seven insert.
    for (const char* no : {"ZÄ1", "zä1", "ﬁ", "fi", "Straße", "STRASSE", "abc"}) addItem(*db, ++id, QString::fromUtf8(no));
    // ABC folds to the stored abc and is refused by the ItemNo index.
    EXPECT_EQ(failureOf([&] { addItem(*db, 99, QStringLiteral("ABC")); }).indexName(), "ItemNo");

    auto same = db->prepare("SELECT COUNT(*) FROM Item WHERE ItemNo = :no COLLATE NOCASE");
    // ZÄ1 spelled with Z or z matches one row only, because Ä and ä stay apart; FI matches fi but
    // not the ligature; strasse matches STRASSE but not Straße.
    for (const auto& [no, expected] : std::vector<std::pair<const char*, int>>{
             {"ZÄ1", 1}, {"Zä1", 1}, {"zÄ1", 1}, {"FI", 1}, {"strasse", 1}, {"ABC", 1}}) {
        same.bind(":no", QString::fromUtf8(no));
        ASSERT_TRUE(same.step());
        EXPECT_EQ(same.getInt(0), expected) << no;
        // reset lets the same statement run again with new bindings.
        same.reset();
    }
    // Sorted case-blind, byte by byte beyond ASCII.
    QStringList order;
    auto sorted = db->prepare("SELECT ItemNo FROM Item ORDER BY ItemNo COLLATE NOCASE, ItemID");
    while (sorted.step()) order << sorted.getText(0);
    // Folded ASCII compares first, then raw UTF-8 bytes: STRASSE's s (0x73) sorts before the 0xC3
    // lead byte of ß, ZÄ1 precedes zä1 because Ä's second byte is smaller, and the 0xEF lead byte
    // of ﬁ puts it last.
    EXPECT_EQ(order.join(QLatin1Char(' ')), QString::fromUtf8("abc fi STRASSE Straße ZÄ1 zä1 ﬁ"));
}

TEST(Engines, AFailedStatementUndoesOnlyItselfAndSavepointsNest)
{
    TempDir dir;
    auto db = freshDatabase(dir);
    // Inside an open transaction a Transaction acts as a savepoint: rolling back the inner one
    // drops item 3 only, and committing it leaves item 4 pending until outer commits.
    db::Transaction outer(*db);
    addItem(*db, 1, QStringLiteral("A"));
    // The journal's duplicate-key retry goes on in the same transaction.
    EXPECT_EQ(failureOf([&] { addItem(*db, 1, QStringLiteral("B")); }).kind(), DbErrorKind::Duplicate);
    // A statement that fails to prepare is kind Other and also leaves the transaction usable, as
    // the next insert shows.
    EXPECT_EQ(failureOf([&] { db->exec("SELECT NoSuchColumn FROM Item"); }).kind(), DbErrorKind::Other);
    addItem(*db, 2, QStringLiteral("B"));
    {
        db::Transaction inner(*db);
        addItem(*db, 3, QStringLiteral("C"));
        inner.rollback();
    }
    {
        db::Transaction inner(*db);
        addItem(*db, 4, QStringLiteral("D"));
        inner.commit();
    }
    outer.commit();
    EXPECT_FALSE(db->inTransaction());
    // Items 1, 2 and 4 remain: the failed statements undid nothing earlier, and only the
    // rolled-back savepoint's item 3 is gone.
    EXPECT_EQ(testing_support::rowsAsText(*db, {"SELECT ItemID FROM Item ORDER BY ItemID"}),
              QStringList({"1", "2", "4"}));
}

TEST(Engines, StagedRowsFeedOneSetWriteInTheirOrder)
{
    TempDir dir;
    auto db = freshDatabase(dir);
    // Each row holds four values added one at a time; add returns the rows so values chain, and
    // every fourth value ends a row.
    db::StagedRows rows(4);
    rows.add(3).add(QStringLiteral("C\"3\\")).add(nullptr).add(1.5);
    rows.add(1).add(QStringLiteral("A\n1")).add(db::Money::fromRaw(100)).add(2.25);
    rows.add(2).add(QStringLiteral("\u00e9")).add(db::Money::fromRaw(-7)).add(nullptr);
    // Texts that mean something in a list of values stay as they are.
    rows.add(4).add(QStringLiteral("NULL")).add(0).add(-0.0);
    rows.add(5).add(QStringLiteral("{a, b}")).add(1).add(1e300);
    rows.add(6).add(QStringLiteral(" ")).add(2).add(0.1);
    // writeWith binds the staged rows to :rows and runs the statement once; staged_rows exposes
    // them as c0 to c3 with a rowid in staging order, so ORDER BY rowid inserts items 3, 1, 2, 4,
    // 5, 6 in that order.
    rows.writeWith(*db, "INSERT INTO Item (ItemID, ItemNo, Price, Weight) "
                        "SELECT c0, c1, c2, c3 FROM staged_rows(:rows) ORDER BY rowid");
    // A NULL prints as empty, Money as its raw value, -0.0 as 0 and 1e300 as 1e+300; quotes,
    // backslashes, newlines and the text NULL come back unchanged.
    EXPECT_EQ(testing_support::rowsAsText(*db, {"SELECT ItemID, ItemNo, Price, Weight FROM Item ORDER BY rowid"}),
              QStringList({"3|C\"3\\||1.5", "1|A\n1|100|2.25", "2|\u00e9|-7|", "4|NULL|0|0", "5|{a, b}|1|1e+300",
                           "6| |2|0.1"}));

    // Two sets in one statement, one of them read twice, each row where it was staged.
    db::StagedRows keys(1), names(2);
    keys.add(3).add(5);
    names.add(5).add(QStringLiteral("lima")).add(3).add(QStringLiteral("tiga"));
    // rowid counts from 0 in staging order, and names is bound once but read twice, by the join
    // and by the subquery counting its two rows.
    auto joined = db->prepare("SELECT k.rowid, k.c0, n.c1, (SELECT COUNT(*) FROM staged_rows(:names)) FROM "
                              "staged_rows(:keys) k JOIN staged_rows(:names) n ON n.c0 = k.c0 ORDER BY k.rowid");
    keys.bindTo(joined, ":keys");
    names.bindTo(joined, ":names");
    QStringList read;
    while (joined.step())
        read << QStringLiteral("%1|%2|%3|%4").arg(joined.getInt(0)).arg(joined.getInt(1)).arg(joined.getText(2)).arg(joined.getInt(3));
    EXPECT_EQ(read, QStringList({"0|3|tiga|2", "1|5|lima|2"}));

    db::StagedRows prices(2);
    prices.add(2).add(db::Money::fromRaw(50));
    prices.add(3).add(db::Money::fromRaw(60));
    // UPDATE with FROM joins each staged pair to its item; items 1, 4, 5 and 6 keep their prices.
    prices.writeWith(*db, "UPDATE Item SET Price = s.c1 FROM staged_rows(:rows) s WHERE Item.ItemID = s.c0");
    EXPECT_EQ(testing_support::rowsAsText(*db, {"SELECT Price FROM Item ORDER BY ItemID"}),
              QStringList({"100", "50", "60", "0", "1", "2"}));
}

TEST(Engines, KeysAreHandedOutAndParametersAreTypedByTheirUse)
{
    TempDir dir;
    auto db = freshDatabase(dir);
    db->exec("INSERT INTO Log (Note) VALUES ('a')");
    db->exec("INSERT INTO Log (Note) VALUES ('b')");
    // The AutoInc key of the latest insert is 2, the second Log row.
    EXPECT_EQ(db->lastInsertId(), 2);
    addItem(*db, 7, QStringLiteral("G"));
    addItem(*db, 8, QStringLiteral("H"));

    // A parameter that may be NULL, as the windows' optional filters use it.
    auto filtered = db->prepare("SELECT COUNT(*) FROM Item WHERE (:id IS NULL OR ItemID = :id) "
                                "AND (:no IS NULL OR ItemNo = :no COLLATE NOCASE)");
    for (const auto& [id, no, expected] : std::vector<std::tuple<QVariant, QVariant, int>>{
             {QVariant(), QVariant(), 2}, {7, QVariant(), 1}, {QVariant(), QStringLiteral("h"), 1}, {7, QStringLiteral("h"), 0}}) {
        filtered.bind(":id", id).bind(":no", no);
        ASSERT_TRUE(filtered.step());
        EXPECT_EQ(filtered.getInt(0), expected) << id.toString().toStdString() << " " << no.toString().toStdString();
        filtered.reset();
    }
    // MAX(ItemID) is 8, the scalar MAX with 9 gives 9, and COUNT(*) = 2 adds 1, so the result is
    // 10.
    EXPECT_EQ(count(*db, "SELECT IFNULL(MAX(MAX(ItemID), 9), 0) + IIF(COUNT(*) = 2, 1, 0) FROM main.Item"), 10);
}

TEST(Engines, AnotherUserSeesOnlyWhatIsCommittedAndAGuardedWriteNoticesTheirChange)
{
    TempDir dir;
    auto mine = freshDatabase(dir);
    addItem(*mine, 1, QStringLiteral("A"));
    // A second connection to the same company, standing in for another user.
    auto theirs = Database::open(testing_support::companyLocation(dir.file("engine.db")));
    {
        db::Transaction tx(*mine);
        addItem(*mine, 2, QStringLiteral("B"));
        EXPECT_EQ(count(*theirs), 1);  // reading never waits for a writer
        tx.commit();
    }
    EXPECT_EQ(count(*theirs), 2);

    // Their write sets UpdateNo, so the claim, which requires UpdateNo still NULL, matches no row
    // and exec reports 0 rows changed.
    theirs->exec("UPDATE Item SET UpdateNo = 1 WHERE ItemID = 1");
    auto claim = mine->prepare("UPDATE Item SET Name = 'x', UpdateNo = COALESCE(UpdateNo, 0) + 1 "
                               "WHERE ItemID = 1 AND UpdateNo IS NULL");
    EXPECT_EQ(claim.exec(), 0);
}

TEST(Engines, TheCompanySchemaIsCreatedWholeAndMapsItsConstraints)
{
    TempDir dir;
    auto db = testing_support::newCompanyFile(dir.file("company.db"));
    for (const db::TableDef& t : core::schema().tables()) EXPECT_TRUE(db->tableExists(t.name)) << t.name;
    db->exec("INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber) VALUES (1, 2026, 1, 1001)");
    const DbError duplicate = failureOf([&] { db->exec("INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber) VALUES (1, 2026, 1, 1002)"); });
    EXPECT_EQ(duplicate.indexName(), "JVPK");
    // This repeats JV 1's year, period and number under a new JVID, and the failure names
    // PeriodJVNumber.
    EXPECT_EQ(failureOf([&] { db->exec("INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber) VALUES (2, 2026, 1, 1001)"); })
                  .indexName(),
              "PeriodJVNumber");
}

// The server writes no index that repeats the start of another, either way round: every row
// would be written into it for no lookup or order the other does not serve. Company files keep
// every index.
TEST(Engines, TheServerLeavesOutAnIndexAnotherAlreadyServes)
{
    using db::IxCaseInsensitive;
    using db::IxDescending;
    using db::IxPrimary;
    using db::IxSparse;
    using db::IxUnique;
    // There are ten indexes, and the server keeps seven: Cust, CustNoDesc and NoAgain are left
    // out, each served by CustNo or the unique No.
    const db::TableDef t{"Sale",
                         {{"SaleID", ColType::Integer, 0, true},
                          {"Cust", ColType::Integer},
                          {"No", ColType::String, 10},
                          {"Day", ColType::Date},
                          {"Sub", ColType::Integer}},
                         {{"SalePK", {"SaleID"}, IxPrimary | IxUnique},
                          {"Cust", {"Cust"}, 0},                            // the start of CustNo
                          {"CustNo", {"Cust", "No"}, 0},
                          {"CustNoDesc", {"Cust", "No"}, IxDescending},     // CustNo read backwards
                          {"DayDesc", {"Day", "No"}, IxDescending},         // nothing else starts with Day
                          {"NoAgain", {"No"}, 0},                           // the unique No below
                          {"No", {"No"}, IxUnique},
                          {"NoCase", {"No"}, IxCaseInsensitive},            // another key
                          {"CustDay", {"Cust", "Day"}, 0},
                          {"Sub", {"Sub"}, IxSparse}}};                   // rows without one left out
    // Takes from every statement containing " INDEX " the text between "INDEX " and " ON ", which
    // is the index name.
    const auto indexes = [](const std::vector<std::string>& ddl) {
        QStringList names;
        for (const std::string& sql : ddl)
            if (sql.find(" INDEX ") != std::string::npos)
                names << QString::fromStdString(sql.substr(sql.find("INDEX ") + 6, sql.find(" ON ") - sql.find("INDEX ") - 6));
        return names;
    };
    const db::Schema schema({t});
    // On the server, names are lower-cased, quoted and prefixed with the table name.
    EXPECT_EQ(indexes(schema.serverDdl(t)),
              QStringList({"\"sale_salepk\"", "\"sale_custno\"", "\"sale_daydesc\"", "\"sale_no\"", "\"sale_nocase\"",
                           "\"sale_custday\"", "\"sale_sub\""}));
    // IxSparse becomes a partial index on the server, while the file's DDL has no WHERE and keeps
    // all ten indexes.
    EXPECT_TRUE(QString::fromStdString(schema.serverDdl(t).back()).endsWith("WHERE \"sub\" IS NOT NULL"));
    EXPECT_EQ(indexes(schema.ddl(t)).size(), 10);
    EXPECT_FALSE(QString::fromStdString(schema.ddl(t).back()).contains("WHERE"));

    TempDir dir;
    auto db = testing_support::newDatabase(dir.file("sale.db"));
    db->setSchema(&schema);
    for (const std::string& sql : db->isServer() ? schema.serverDdl(t) : schema.ddl(t)) db->exec(sql);
    // The plan checks need the server's EXPLAIN, so on the file engine the test ends once the
    // tables are created.
    if (!db->isServer()) return;
    // The order the left-out index kept is read from the one that stays, backwards.
    db::Transaction tx(*db);
    // Turning off sequential scans and sorts for this transaction pushes the planner toward any
    // index that can serve the query.
    db->exec("SET LOCAL enable_seqscan = off");
    db->exec("SET LOCAL enable_sort = off");
    auto plan = db->prepare("EXPLAIN SELECT SaleID FROM Sale WHERE Cust = 3 ORDER BY Cust DESC, No DESC");
    QString text;
    while (plan.step()) text += plan.getText(0) + '\n';
    // The descending order is read backwards from sale_custno, so CustNoDesc was not needed.
    EXPECT_TRUE(text.contains(QStringLiteral("Index Scan Backward using sale_custno"))) << text.toStdString();
    // A lookup by a value, bound or not, reads the sparse index.
    auto bySub = db->prepare("EXPLAIN SELECT SaleID FROM Sale WHERE Sub = :sub");
    // Even with the value bound as a parameter, the lookup still reads the partial index kept for
    // rows where Sub is not NULL.
    bySub.bind(":sub", 7);
    text.clear();
    while (bySub.step()) text += bySub.getText(0) + '\n';
    EXPECT_TRUE(text.contains(QStringLiteral(" on sale_sub"))) << text.toStdString();
}
