#include <QProcess>

#include <gtest/gtest.h>

#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/SingleInstance.h"
#include "support/TestSupport.h"

// Cancelling the welcome at the first start ends the program before its event loop runs,
// and the next start is the only copy again.
TEST(ProgramStart, CancellingTheWelcomeEndsTheProcessAndReleasesTheLock)
{
    testing_support::TempDir dir;
    QProcess program;
    program.start(testing_support::testBinDir() + "/program_runner", {dir.path()});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool ended = program.waitForFinished(30000);
    if (!ended) program.kill();
    ASSERT_TRUE(ended) << "the program runs on after the welcome was cancelled";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromLatin1(program.readAllStandardOutput()).trimmed(), "welcome");

    EXPECT_TRUE(services::SingleInstance("zuvoInventori", dir.path()).isFirst());
    // Ended without the exit question's writing: no toolbar group remembered.
    services::AppPaths::setBaseFolder(dir.path());
    EXPECT_FALSE(services::IniFile(services::AppPaths::settingsFile()).valueExists("General", "System"));
    services::AppPaths::setBaseFolder({});
}
