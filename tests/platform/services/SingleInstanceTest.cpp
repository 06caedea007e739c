/*
 * Runs the instance_holder helper as separate processes against one temporary folder to check the
 * single-instance lock across processes. Each copy prints its verdict as its first output line,
 * startCopy reads that line, and a copy that holds the lock is let go by writing a line to its
 * stdin. The lock must come free both after a normal exit and after a kill that leaves its lock
 * file behind, and an instance made inside the test process is refused while a helper holds it.
 */
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "platform/services/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

// Starts a copy and waits for its verdict.
QString startCopy(QProcess& p, const QString& folder)
{
    p.start(testing_support::testBinDir() + "/instance_holder", {folder});
    // On a timeout the text "no answer" comes back, so the ASSERT_EQ on the verdict fails with a
    // readable value instead of reading nothing.
    if (!p.waitForStarted(10000) || !p.waitForReadyRead(10000)) return "no answer";
    return QString::fromLatin1(p.readLine()).trimmed();
}

}  // namespace

TEST(SingleInstanceTest, ASecondCopyEndsAtOnceWhileTheFirstRuns)
{
    testing_support::TempDir dir;
    QProcess first, second;
    ASSERT_EQ(startCopy(first, dir.path()), "first");

    EXPECT_EQ(startCopy(second, dir.path()), "second");
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 3);
    // A SingleInstance made in this process is refused too while the helper still holds the lock.
    EXPECT_FALSE(services::SingleInstance("zuvoInventori", dir.path()).isFirst());

    // Once the first copy has ended, the next start is the first again.
    first.write("\n");
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    services::SingleInstance next("zuvoInventori", dir.path());
    EXPECT_TRUE(next.isFirst());
}

TEST(SingleInstanceTest, TheLockOfACrashedCopyDoesNotBlockTheNextStart)
{
    testing_support::TempDir dir;
    QProcess crashed;
    ASSERT_EQ(startCopy(crashed, dir.path()), "first");
    // kill ends the copy without letting it clean up, so its lock file stays in the folder; the
    // next start must still count as the first.
    crashed.kill();
    ASSERT_TRUE(crashed.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(dir.path() + "/zuvoInventori.lock"));   // left behind
    services::SingleInstance next("zuvoInventori", dir.path());
    EXPECT_TRUE(next.isFirst());
}
