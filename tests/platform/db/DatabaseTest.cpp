/*
 * Checks the database layer the application stands on: which files Database::open accepts and what
 * a refused open leaves untouched, the connection settings, how Transaction nests and how
 * JoinedWrites changes that, the optimistic guard in db::updateRow, counters taken with
 * db::takeCounter, the stored date text, and the wording of an out-of-room error. Most tests build
 * their own file in a TempDir; the counter race starts two counter_taker processes on one company
 * file and compares what they print. kindOf and rowsOfT are small helpers shared by the tests.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include "platform/db/JoinedWrites.h"
#include "platform/db/RowWriter.h"
#include "support/TestSupport.h"

using db::Database;
using db::DbError;
using db::DbErrorKind;
using testing_support::TempDir;

namespace {

// Gives the kind of the DbError the call throws. A call that throws nothing also reads as Other,
// the same as a DbError of that kind, and any other exception passes through.
DbErrorKind kindOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.kind();
    }
    return DbErrorKind::Other;
}

// A fresh statement each time sees the connection's present state, including uncommitted rows of a
// transaction still open on it.
int rowsOfT(Database& db)
{
    auto st = db.prepare("SELECT COUNT(*) FROM T");
    st.step();
    return st.getInt(0);
}

}  // namespace

TEST(DatabaseOpen, RefusesWhatIsNotACompanyFileAndCreatesNothing)
{
    TempDir dir;
    const std::string missing = dir.file("missing.abs");
    // Opening must not create the missing file, where a plain SQLite open would create an empty
    // database.
    EXPECT_EQ(kindOf([&] { Database::open(missing); }), DbErrorKind::NotFound);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));

    const std::string text = dir.file("notes.abs");
    QFile f(QString::fromStdString(text));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database at all, just some text that is long enough");
    f.close();
    EXPECT_EQ(kindOf([&] { Database::open(text); }), DbErrorKind::NotDatabase);

    const std::string empty = dir.file("empty.abs");
    QFile e(QString::fromStdString(empty));
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    // An empty file and a directory are refused as well; SQLite on its own would take an empty
    // file as a new database.
    EXPECT_EQ(kindOf([&] { Database::open(empty); }), DbErrorKind::NotDatabase);
    EXPECT_EQ(kindOf([&] { Database::open(dir.path().toStdString()); }), DbErrorKind::NotDatabase);
}

// Damage to the data is no longer looked for at opening (the check grows with the file): the
// quick check, run in the background, finds it. A sound file passes it.
TEST(DatabaseOpen, TheQuickCheckFindsADamagedFile)
{
    TempDir dir;
    const std::string path = dir.file("broken.abs");
    {
        auto db = Database::create(path);
        // Rollback journal mode puts the rows into the main file itself, so the bytes overwritten
        // below are the database's own pages.
        db->exec("PRAGMA journal_mode=DELETE");
        db->exec("CREATE TABLE T (a INT, b TEXT) STRICT; CREATE INDEX TA ON T(a)");
        db::Transaction tx(*db);
        auto ins = db->prepare("INSERT INTO T VALUES (:a, :b)");
        for (int i = 0; i < 2000; ++i) ins.bind(":a", i).bind(":b", QString(100, QLatin1Char('x'))).exec();
        tx.commit();
    }
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Overwrites 16384 bytes from offset 12288 of a file holding 2000 rows of 100 characters plus
    // an index; quickCheck must then report something.
    f.seek(4096 * 3);
    f.write(QByteArray(4096 * 4, '\x5a'));
    f.close();
    EXPECT_FALSE(db::quickCheck(path).empty());

    const std::string sound = dir.file("sound.abs");
    Database::create(sound)->exec("CREATE TABLE T (a INT) STRICT; INSERT INTO T VALUES (1)");
    EXPECT_EQ(db::quickCheck(sound), "");
    EXPECT_EQ(db::quickCheck(dir.file("gone.abs")), "");  // nothing to check is no damage
}

TEST(DatabaseOpen, UsesWalFullSyncAndABusyTimeout)
{
    TempDir dir;
    auto db = Database::create(dir.file("c.abs"));
    auto mode = db->prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    // synchronous 2 is FULL, and busy_timeout is in milliseconds, so a locked file is waited on
    // for ten seconds before a call fails.
    EXPECT_EQ(mode.getText(0), "wal");
    auto sync = db->prepare("PRAGMA synchronous");
    ASSERT_TRUE(sync.step());
    EXPECT_EQ(sync.getInt(0), 2);
    auto busy = db->prepare("PRAGMA busy_timeout");
    ASSERT_TRUE(busy.step());
    EXPECT_EQ(busy.getInt(0), 10000);
}

// The caller's check looks first, on a connection that cannot write: a file it refuses keeps
// its rollback journal mode and every byte; a file it passes is opened and put in the log.
TEST(DatabaseOpen, TheCheckRunsBeforeAnythingIsWritten)
{
    TempDir dir;
    const std::string path = dir.file("other.db");
    Database::create(path)->exec(
        "PRAGMA journal_mode=DELETE; CREATE TABLE Notes (a INT); INSERT INTO Notes VALUES (1)");
    const QByteArray before = testing_support::fileBytes(QString::fromStdString(path));

    bool wrote = true;
    // The check first tries a write. The low byte of SQLite's extended result code is the primary
    // code, so a match leaves wrote false. The check then refuses the file, which open must pass
    // on as NotCompanyFile.
    const auto refuse = [&](Database& look) {
        try {
            look.exec("INSERT INTO Notes VALUES (2)");
        } catch (const DbError& e) {
            wrote = (e.sqliteCode() & 0xff) != 8;  // SQLITE_READONLY
        }
        throw DbError::refusal(DbErrorKind::NotCompanyFile, path, "tabel 'Users' tidak ada");
    };
    EXPECT_EQ(kindOf([&] { Database::open(path, refuse); }), DbErrorKind::NotCompanyFile);
    EXPECT_FALSE(wrote);
    // Unchanged bytes and no -wal file show the refused open neither wrote nor switched the file
    // to WAL.
    EXPECT_EQ(testing_support::fileBytes(QString::fromStdString(path)), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + "-wal")));

    int looked = 0;
    // A check that returns normally accepts the file: it runs exactly once, and the file ends in
    // WAL mode.
    auto db = Database::open(path, [&](Database&) { ++looked; });
    EXPECT_EQ(looked, 1);
    auto mode = db->prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.getText(0), "wal");
}

TEST(Transaction, RollsBackUnlessCommittedAndNestsAsSavepoints)
{
    TempDir dir;
    auto db = Database::create(dir.file("t.abs"));
    db->exec("CREATE TABLE T (a INT) STRICT");
    auto count = [&] { return rowsOfT(*db); };
    {
        // The inner Transaction, destroyed without commit, undoes only its own insert; the outer
        // one then commits row 1. The transaction left by an exception further down is undone
        // whole and leaves none open.
        db::Transaction outer(*db);
        db->exec("INSERT INTO T VALUES (1)");
        {
            db::Transaction inner(*db);
            db->exec("INSERT INTO T VALUES (2)");
        }  // inner rolled back alone
        EXPECT_EQ(count(), 1);
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    try {
        db::Transaction tx(*db);
        db->exec("INSERT INTO T VALUES (3)");
        throw std::runtime_error("failure part way");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db->inTransaction());
}

// A run's writers join its transaction; one that fails and is swallowed cannot leave half a
// document behind: the run then refuses to commit.
TEST(Transaction, JoinedWritesOpenNoSavepointAndASwallowedFailureSpoilsTheRun)
{
    TempDir dir;
    auto db = Database::create(dir.file("t.abs"));
    db->exec("CREATE TABLE T (a INT) STRICT");
    auto count = [&] { return rowsOfT(*db); };
    {
        // With JoinedWrites in place, each writer's Transaction joins the run instead of opening a
        // savepoint, and all three inserts commit with the run.
        db::JoinedWrites joined(*db);
        db::Transaction run(*db);
        for (int i = 0; i < 3; ++i) {
            db::Transaction writer(*db);
            db->exec("INSERT INTO T VALUES (" + std::to_string(i) + ")");
            writer.commit();
        }
        run.commit();
    }
    EXPECT_EQ(count(), 3);

    {
        db::Transaction caller(*db);
        db::JoinedWrites joined(*db);
        db::Transaction run(*db);  // joins the caller's
        db->exec("INSERT INTO T VALUES (10)");
        // The failing writer opened no savepoint, so its insert cannot be undone alone and the run
        // is marked spoiled. run.commit, which only joins the caller's transaction, passes; the
        // caller's commit throws and the rollback takes away both 10 and 11, leaving three rows.
        try {
            db::Transaction writer(*db);
            db->exec("INSERT INTO T VALUES (11)");
            throw std::runtime_error("failure part way");
        } catch (const std::runtime_error&) {}
        run.commit();
        EXPECT_THROW(caller.commit(), db::DbError);
    }
    EXPECT_EQ(count(), 3);
    EXPECT_FALSE(db->inTransaction());

    // The spoiled mark ends with its run: the next run commits.
    {
        // Here the run starts before JoinedWrites; the mark from the block above is gone, and the
        // count goes from 3 to 4.
        db::Transaction run(*db);
        db::JoinedWrites joined(*db);
        db::Transaction writer(*db);
        db->exec("INSERT INTO T VALUES (20)");
        writer.commit();
        run.commit();
    }
    EXPECT_EQ(count(), 4);
}
// Two users on one file: a write based on a stale read is refused with -4 or -6.
TEST(OptimisticWrite, TellsChangedFromDeleted)
{
    TempDir dir;
    const std::string path = dir.file("two.abs");
    auto a = testing_support::newCompanyFile(path);
    auto b = testing_support::openCompanyFile(path);
    a->exec("INSERT INTO JV (JVID, JVNumber, UpdateNo) VALUES (1, 1001, 3)");
    a->exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (7, '1100', 'Kas', 1)");

    // The cases run in order on the same rows, each starting where the last left off. The first
    // meets an UpdateNo raised to 4 against a read of 3, so RowChanged. The second carries 4,
    // which matches, but the row is now marked deleted, so RowDeleted. GLAccnt has no UpdateNo, so
    // the read values are compared: the renamed account gives RowChanged, and the fourth case
    // carries the new name, so only the deletion differs and RowDeleted follows.
    struct Case {
        const char* name;
        std::string otherUser;  // what the second connection does meanwhile
        std::string table;
        db::Row key, original, change;
        int expected;
    };
    const Case cases[] = {
        {"header changed",
         "UPDATE JV SET UpdateNo = 4, TransDescription = 'b' WHERE JVID = 1",
         "JV",
         {{"JVID", 1}},
         {{"UpdateNo", 3}},
         {{"TransDescription", "a"}},
         DbError::RowChanged},
        {"header soft-deleted",
         "UPDATE JV SET DeletedAt = '2026-01-01 10:00:00' WHERE JVID = 1",
         "JV",
         {{"JVID", 1}},
         {{"UpdateNo", 4}},
         {{"TransDescription", "a"}},
         DbError::RowDeleted},
        {"row without UpdateNo changed",
         "UPDATE GLAccnt SET AccountName = 'Kas Besar' WHERE GLAccountID = 7",
         "GLAccnt",
         {{"GLAccountID", 7}},
         {{"AccountName", "Kas"}, {"GLAccount", "1100"}},
         {{"AccountName", "Kas Kecil"}},
         DbError::RowChanged},
        {"row deleted",
         "DELETE FROM GLAccnt WHERE GLAccountID = 7",
         "GLAccnt",
         {{"GLAccountID", 7}},
         {{"AccountName", "Kas Besar"}},
         {{"AccountName", "Kas Kecil"}},
         DbError::RowDeleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b->exec(c.otherUser);
        try {
            db::updateRow(*a, c.table, c.key, c.original, c.change);
            ADD_FAILURE() << "write went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode(), c.expected) << e.what();
        }
    }
}

TEST(OptimisticWrite, RaisesUpdateNoOnASuccessfulWrite)
{
    TempDir dir;
    auto a = testing_support::newCompanyFile(dir.file("one.abs"));
    a->exec("INSERT INTO JV (JVID, JVNumber) VALUES (1, 1001)");
    // An original UpdateNo of NULL matches the stored NULL; the write raises it to 1, and the next
    // write, guarded by 1, raises it to 2.
    db::updateRow(*a, "JV", {{"JVID", 1}}, {{"UpdateNo", QVariant()}}, {{"TransDescription", "first"}});
    db::updateRow(*a, "JV", {{"JVID", 1}}, {{"UpdateNo", 1}}, {{"TransDescription", "second"}});
    auto st = a->prepare("SELECT UpdateNo, TransDescription FROM JV");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getInt(0), 2);
    EXPECT_EQ(st.getText(1), "second");
    // A table name carrying more SQL is refused with DbError.
    EXPECT_THROW(db::updateRow(*a, "JV; DROP TABLE JV", {{"JVID", 1}}, {}, {{"Posted", 1}}), DbError);
}

TEST(Counter, RestartsOutsideItsRangeAndIsCreatedOnFirstUse)
{
    TempDir dir;
    auto a = testing_support::newCompanyFile(dir.file("ctr.abs"));
    // With the range 1001..10000000 the first take creates the JVCtl row and gives 1001, the next
    // 1002. A stored 10000001 lies outside, so the take restarts at 1001 and stores 1002, still in
    // a single row.
    const auto rule = db::restartOutside(1001, 10000000);
    EXPECT_EQ(db::takeCounter(*a, "JVCtl", "NextJVNumber", rule), 1001);
    EXPECT_EQ(db::takeCounter(*a, "JVCtl", "NextJVNumber", rule), 1002);
    a->exec("UPDATE JVCtl SET NextJVNumber = 10000001");
    EXPECT_EQ(db::takeCounter(*a, "JVCtl", "NextJVNumber", rule), 1001);
    auto st = a->prepare("SELECT COUNT(*), MAX(NextJVNumber) FROM JVCtl");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getInt(0), 1);
    EXPECT_EQ(st.getInt(1), 1002);
}

TEST(Counter, TwoProcessesNeverTakeTheSameNumber)
{
    TempDir dir;
    const std::string path = dir.file("race.abs");
    testing_support::newCompanyFile(path);
    const QString taker = testing_support::testBinDir() + "/counter_taker";
    const int each = 150;
    QProcess p1, p2;
    const QString at = QString::fromStdString(testing_support::companyLocation(path));
    // Each child process opens the file by itself and takes 150 numbers; 300 distinct lines mean
    // no number was handed to both processes.
    p1.start(taker, {at, QString::number(each)});
    p2.start(taker, {at, QString::number(each)});
    ASSERT_TRUE(p1.waitForFinished(60000));
    ASSERT_TRUE(p2.waitForFinished(60000));
    // Sixty seconds per process; a non-zero exit shows the child's standard error.
    ASSERT_EQ(p1.exitCode(), 0) << p1.readAllStandardError().toStdString();
    ASSERT_EQ(p2.exitCode(), 0) << p2.readAllStandardError().toStdString();
    QSet<QString> seen;
    for (QProcess* p : {&p1, &p2})
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) {
                EXPECT_FALSE(seen.contains(QString::fromLatin1(line))) << line.toStdString();
                seen.insert(QString::fromLatin1(line));
            }
    EXPECT_EQ(seen.size(), 2 * each);
}

TEST(OptimisticWrite, FindsARowWhoseKeyHasAnEmptyPart)
{
    TempDir dir;
    auto a = testing_support::newCompanyFile(dir.file("keys.abs"));
    a->exec("INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget, Amount1) VALUES (5, 2024, 'A', 100)");
    // Three key parts are NULL, and a plain "=" against NULL matches no row in SQL, so finding and
    // changing this row shows the write compares null key parts as null.
    const db::Row key = {{"GLAccountID", 5},
                         {"SubAccount1ID", QVariant()},
                         {"SubAccount2ID", QVariant()},
                         {"SubAccount3ID", QVariant()},
                         {"GLYear", 2024}};
    db::updateRow(*a, "GLActual", key, {{"Amount1", 100}}, {{"Amount1", 250}});
    auto st = a->prepare("SELECT Amount1 FROM GLActual");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getInt(0), 250);
}

// Statement journals and temporary tables stay in memory. A long run commits without the
// automatic checkpoint: the pages stay in the log until the run ends, then a passive
// checkpoint copies them into the file and the automatic one is back.
TEST(DatabaseRun, KeepsTemporaryDataInMemoryAndCheckpointsAfterTheRun)
{
    TempDir dir;
    const std::string path = dir.file("r.abs");
    auto db = Database::create(path);
    auto pragma = [&](const std::string& name) {
        auto st = db->prepare("PRAGMA " + name);
        return st.step() ? st.getInt64(0) : -1;
    };
    // temp_store 2 is MEMORY.
    EXPECT_EQ(pragma("temp_store"), 2);
    db->exec("CREATE TABLE T (a BLOB) STRICT");
    const qint64 emptySize = QFileInfo(QString::fromStdString(path)).size();
    {
        db::CheckpointAfterRun run(*db);
        // While the run lives the automatic checkpoint is off, so the 3000 blobs of 2000 bytes,
        // about 6 MB, stay in the log and the main file keeps its empty size after the commit.
        EXPECT_EQ(pragma("wal_autocheckpoint"), 0);
        db::Transaction tx(*db);
        // Far more than the 1000 pages that would start an automatic checkpoint.
        db->exec(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) "
            "INSERT INTO T SELECT randomblob(2000) FROM k");
        tx.commit();
        EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), emptySize) << "checkpointed inside the commit";
    }
    // Ending the run checkpoints: the file now exceeds the 6,000,000 blob bytes, and the automatic
    // checkpoint is back at 1000 pages.
    EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 3000 * 2000);
    EXPECT_EQ(pragma("wal_autocheckpoint"), 1000);
}

TEST(StoredDates, TheStoredFormReadsAsItsDateAndAnythingElseAsNoDate)
{
    // Only yyyy-MM-dd with two-digit month and day is read, optionally followed by a time that is
    // dropped. A day that does not exist, such as 29 February in a non-leap year, or month 13,
    // gives a null QDate, as do empty text and any other layout.
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"2024-05-01", {2024, 5, 1}},
        {"2000-02-29", {2000, 2, 29}},
        {"2024-05-01 10:30:00", {2024, 5, 1}},
        {"2023-02-29", {}},
        {"2024-13-01", {}},
        {"", {}},
        {"2024-5-01", {}},
        {"01/05/2024", {}},
        {"2024-05-0x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(db::dateFromText(QString::fromLatin1(c.text)), c.date);
    }
}

// The stored form is written by hand; it must be what the format gives, and read back as the date.
TEST(StoredDates, EveryDateIsWrittenInTheStoredFormAndReadsBack)
{
    // The list includes years below 1000, above 9999 and before year 1, where the text must still
    // equal Qt's own yyyy-MM-dd output; reading back is checked only for years 1 to 9999.
    for (const QDate d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(2000, 2, 29), QDate(2026, 12, 14),
                          QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15)}) {
        SCOPED_TRACE(d.toString().toStdString());
        EXPECT_EQ(db::dateToText(d), d.toString(QStringLiteral("yyyy-MM-dd")));
        if (d.year() >= 1 && d.year() <= 9999) {
            EXPECT_EQ(db::dateFromText(db::dateToText(d)), d);
        }
    }
    // A null date gives a null QString, not merely an empty one.
    EXPECT_TRUE(db::dateToText(QDate()).isNull());
}

// A disk that fills mid-write is told in the users' language with what to do, never in the
// engine's own words, and the transaction that met it leaves nothing behind.
TEST(DatabaseErrors, AFullDiskIsToldInIndonesianAndTheWriteIsUndoneWhole)
{
    TempDir dir;
    auto db = Database::create(dir.file("c.abs"));
    db->exec("CREATE TABLE T (x BLOB)");
    auto pages = db->prepare("PRAGMA page_count");
    ASSERT_TRUE(pages.step());
    const int used = pages.getInt(0);
    pages.reset();
    // Capping max_page_count four pages past the current count makes the inserts run out of room
    // well before fifty rows of 4000 bytes; the rollback must then leave T empty.
    db->exec("PRAGMA max_page_count = " + std::to_string(used + 4));
    std::string told;
    try {
        db::Transaction tx(*db);
        for (int i = 0; i < 50; ++i) db->exec("INSERT INTO T VALUES (zeroblob(4000))");
        tx.commit();
    } catch (const DbError& e) {
        told = e.what();
    }
    EXPECT_NE(told.find("Disk penuh"), std::string::npos) << told;
    EXPECT_NE(told.find("Kosongkan ruang"), std::string::npos) << told;
    EXPECT_EQ(told.find("full"), std::string::npos) << told;
    EXPECT_EQ(rowsOfT(*db), 0);
    // With room again the same write goes through.
    db->exec("PRAGMA max_page_count = 1000000");
    db->exec("INSERT INTO T VALUES (zeroblob(4000))");
    EXPECT_EQ(rowsOfT(*db), 1);
}
