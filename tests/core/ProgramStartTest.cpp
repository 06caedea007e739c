#include <QProcess>

#include <gtest/gtest.h>

#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/SingleInstance.h"
#include "support/TestSupport.h"

// The program in a process of its own ends when the user ends it: by cancelling the welcome
// at the first start (before the event loop runs, without writing the settings) or by
// closing the main window; either way the next start is the only copy again.
TEST(ProgramStart, TheProcessEndsWhenTheUserEndsItAndReleasesTheLock)
{
    for (const char* how : {"cancel", "close"}) {
        SCOPED_TRACE(how);
        testing_support::TempDir dir;
        QProcess program;
        program.start(testing_support::testBinDir() + "/program_runner", {dir.path(), how});
        ASSERT_TRUE(program.waitForStarted(10000));
        const bool ended = program.waitForFinished(30000);
        if (!ended) program.kill();
        ASSERT_TRUE(ended) << "the program runs on";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(QString::fromLatin1(program.readAllStandardOutput()).trimmed(), "welcome");

        EXPECT_TRUE(services::SingleInstance("zuvoInventori", dir.path()).isFirst());
        services::AppPaths::setBaseFolder(dir.path());
        // Only a closed main window writes its toolbar group.
        EXPECT_EQ(services::IniFile(services::AppPaths::settingsFile()).valueExists("General", "System"),
                  QLatin1String(how) == QLatin1String("close"));
        services::AppPaths::setBaseFolder({});
    }
}
