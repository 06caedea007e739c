/*
 * Exercises the rotating log writer. Each call appends one line to the newest file of a prefix,
 * stamped with the injected clock's time if asked. Once the current file reaches the size limit, a
 * new file is started, named from the clock's day, month, hour and minute. Full files of that
 * prefix older than the age limit are deleted. The fixture installs a fixed clock and a sleeper
 * that records pause lengths instead of waiting, so the retries show up as a list of numbers; both
 * are process-wide and are cleared in the destructor.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/db/Clock.h"
#include "platform/services/ErrorLog.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using services::ErrorLog;

namespace {

class ErrorLogTest : public ::testing::Test {
protected:
    // Every expected time stamp and file name below comes from this fixed time plus the seconds
    // each test advances.
    ErrorLogTest() : clock(QDateTime(QDate(2026, 12, 11), QTime(18, 39, 5)))
    {
        db::Clock::setInstance(&clock);
        // Recording the pauses keeps the retry tests fast and lets them check each 500 ms wait.
        ErrorLog::setSleeper([this](int ms) { pauses.push_back(ms); });
    }
    ~ErrorLogTest() override
    {
        db::Clock::setInstance(nullptr);
        ErrorLog::setSleeper({});
    }

    // 1 KB files, 3 days, time stamp on: the program's settings at a small size.
    void log(const QString& prefix, const QString& text, bool stamp = true)
    {
        // The first argument enables writing, and the size limit here is 1, which the tests below
        // treat as 1024 bytes being full.
        ErrorLog::writeLogFile(true, folder, 1, 3, prefix, text, stamp);
    }

    QString file(const QString& name) const { return folder + "/" + name; }

    void makeFile(const QString& name, qint64 size, const QDateTime& lastWrite)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        ASSERT_TRUE(f.flush());   // a later flush would move the time again
        // The writer picks and expires files by their last-write time, so the time is set only
        // after the write.
        ASSERT_TRUE(f.setFileTime(lastWrite, QFileDevice::FileModificationTime));
    }

    QByteArray contents(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    testing_support::TempDir dir;
    QString folder = dir.path();
    db::FixedClock clock;
    std::vector<int> pauses;
};

}  // namespace

TEST_F(ErrorLogTest, EntriesAppendStampedLinesToTheFileOfTheirPrefix)
{
    log("AppExceptions", "[TdmLookUps.ChangePassword]disk penuh");
    clock.advanceSecs(90);
    log("AppExceptions", "[X]abc");
    log("AppExceptions", "tanpa waktu", false);

    // The entry 90 seconds later still goes to the same file, because a file keeps the name of the
    // minute it was started in.
    EXPECT_EQ(files(), QStringList{"AppExceptions_11121839.log"});
    EXPECT_EQ(contents("AppExceptions_11121839.log"),
              "11/12/2026 18:39:05 - [TdmLookUps.ChangePassword]disk penuh\r\n"
              "11/12/2026 18:40:35 - [X]abc\r\n"
              "tanpa waktu\r\n");
    // With the first argument false, nothing is appended, and no pause is made either.
    ErrorLog::writeLogFile(false, folder, 1, 3, "AppExceptions", "disabled", true);
    EXPECT_EQ(contents("AppExceptions_11121839.log").count('\n'), 3);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(ErrorLogTest, AFullFileIsLeftForANewOneAndAFileJustBelowTheLimitGrows)
{
    const QDateTime recent = clock.now().addSecs(-60);
    // 1023 bytes plus the new line takes the file past the limit, so the entry a minute later must
    // start a new file.
    makeFile("App_01010000.log", 1023, recent);   // one byte below 1 KB: still the current file
    log("App", "masuk");
    EXPECT_EQ(files(), QStringList{"App_01010000.log"});
    EXPECT_TRUE(contents("App_01010000.log").endsWith("x11/12/2026 18:39:05 - masuk\r\n"));

    clock.advanceSecs(60);
    log("App", "baru");   // now past the limit: a new file, named after this minute
    EXPECT_EQ(files(), QStringList({"App_01010000.log", "App_11121840.log"}));
    EXPECT_EQ(contents("App_11121840.log"), "11/12/2026 18:40:05 - baru\r\n");
}

TEST_F(ErrorLogTest, FullFilesUntouchedForMoreThanTheAgeLimitAreDeleted)
{
    const QDateTime now = clock.now();
    // After the "App" entry, two files are expected gone: the full one just over three days old
    // and the full ten-day-old one whose name also begins with "App". The two-day full file, the
    // small old file and the other prefix stay.
    makeFile("App_01120000.log", 1024, now.addDays(-3).addSecs(-60));   // full, 3 days 1 minute
    makeFile("App_02120000.log", 1024, now.addDays(-2));                // full, 2 days
    makeFile("App_03120000.log", 10, now.addDays(-30));                 // below the limit, old
    makeFile("Other_01120000.log", 1024, now.addDays(-10));             // another prefix
    makeFile("AppExceptions_01120000.log", 1024, now.addDays(-10));     // begins with "App"

    log("Other2", "x");   // a prefix that begins no name here touches nothing
    EXPECT_TRUE(QFile::exists(file("Other_01120000.log")));

    log("App", "x");
    EXPECT_EQ(files(), QStringList({"App_02120000.log", "App_03120000.log", "Other2_11121839.log",
                                    "Other_01120000.log"}));
    EXPECT_EQ(contents("App_03120000.log"), "xxxxxxxxxx11/12/2026 18:39:05 - x\r\n");   // the old small file took it
}

TEST_F(ErrorLogTest, AFullFileOfTheSameNameIsNeitherEmptiedNorAppendedTo)
{
    // A full file already bearing this minute's name is left byte for byte, and the entry goes to
    // a sibling with a "_2" suffix.
    makeFile("App_11121839.log", 1024, clock.now());
    log("App", "tetap");
    EXPECT_EQ(contents("App_11121839.log"), QByteArray(1024, 'x'));
    EXPECT_EQ(contents("App_11121839_2.log"), "11/12/2026 18:39:05 - tetap\r\n");
}

TEST_F(ErrorLogTest, TwoRotationsWithinOneMinuteWriteTwoNewFiles)
{
    // 1100 characters exceed 1024 bytes in one entry, so each following entry finds the file full,
    // and names within the same minute take the suffixes _2 and _3.
    const QString big(1100, 'b');   // one entry fills a 1 KB file
    log("App", big);
    clock.advanceSecs(20);
    log("App", big);
    clock.advanceSecs(20);
    log("App", "kecil");
    EXPECT_EQ(files(), QStringList({"App_11121839.log", "App_11121839_2.log", "App_11121839_3.log"}));
    EXPECT_EQ(contents("App_11121839.log"), "11/12/2026 18:39:05 - " + big.toLatin1() + "\r\n");
    EXPECT_EQ(contents("App_11121839_2.log"), "11/12/2026 18:39:25 - " + big.toLatin1() + "\r\n");
    EXPECT_EQ(contents("App_11121839_3.log"), "11/12/2026 18:39:45 - kecil\r\n");
}

TEST_F(ErrorLogTest, TheFileWrittenLastTakesTheEntryWhateverItsName)
{
    // Names carry no year and sort by day first: the newest file may sort first.
    makeFile("App_31122359.log", 10, clock.now().addDays(-20));
    // This file, written a minute ago, must receive the entry over the twenty-day and two-day
    // ones, though it was not named last.
    makeFile("App_01010000.log", 10, clock.now().addSecs(-60));
    makeFile("App_15060000.log", 10, clock.now().addDays(-2));
    log("App", "baru");
    EXPECT_TRUE(contents("App_01010000.log").endsWith(" - baru\r\n"));
    EXPECT_EQ(contents("App_31122359.log"), QByteArray(10, 'x'));
    EXPECT_EQ(contents("App_15060000.log"), QByteArray(10, 'x'));
}

TEST_F(ErrorLogTest, AFileThatCannotBeOpenedIsTriedThreeTimesAndRaises)
{
    const QString notAFolder = folder + "/Log";
    // A plain file at the folder's path makes every open fail. The writer must then pause 500 ms
    // three times and throw LogError, creating nothing else.
    QFile(notAFolder).open(QIODevice::WriteOnly);   // a file where the folder should be
    EXPECT_THROW(ErrorLog::writeLogFile(true, notAFolder, 1024, 3, "AppExceptions", "x", true), services::LogError);
    EXPECT_EQ(pauses, std::vector<int>({500, 500, 500}));
    EXPECT_EQ(files(), QStringList{"Log"});
}

TEST_F(ErrorLogTest, AWriteThatFailsThreeTimesLosesTheEntryAndReturns)
{
    // The device that is always full: opening works, every write fails.
    ASSERT_TRUE(QFile::link("/dev/full", file("App_01010000.log")));
    // Writes to the linked device always fail, so after three pauses the entry is dropped without
    // an exception, unlike the open failure above.
    EXPECT_NO_THROW(log("App", "hilang"));
    EXPECT_EQ(pauses, std::vector<int>({500, 500, 500}));
}
