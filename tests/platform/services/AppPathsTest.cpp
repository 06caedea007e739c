/*
 * Checks where the settings file, log, data, report and help paths resolve: beside the program
 * when its folder can be written, otherwise under the user's standard config and data locations,
 * and under the base folder once one is set. The fixture turns on the Qt standard-paths test mode
 * so those locations are scratch ones. It also resets both folders when each test ends, since they
 * are static state that every test shares.
 */
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "platform/services/AppPaths.h"
#include "support/TestSupport.h"

using services::AppPaths;

namespace {

class AppPathsTest : public ::testing::Test {
protected:
    AppPathsTest() { QStandardPaths::setTestModeEnabled(true); }
    ~AppPathsTest() override
    {
        // Empty folders remove the overrides so the next test starts without them.
        AppPaths::setProgramFolder({});
        AppPaths::setBaseFolder({});
        QStandardPaths::setTestModeEnabled(false);
    }
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(AppPathsTest, AWritableProgramFolderKeepsTheFilesBesideTheProgram)
{
    AppPaths::setProgramFolder(dir.path());
    EXPECT_EQ(AppPaths::settingsFile(), dir.path() + "/zuvoInvoice.ini");
    EXPECT_EQ(AppPaths::logFolder(), dir.path() + "/Log");
    EXPECT_EQ(AppPaths::dataFolder(), dir.path());
    EXPECT_EQ(AppPaths::reportsFolder(), dir.path() + "/Reports");
    EXPECT_EQ(AppPaths::helpFile(), dir.path() + "/zuvoInvoice.pdf");
    // Finding out left nothing behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(AppPathsTest, AProgramFolderThatCannotBeWrittenSendsTheFilesToTheUsersFolders)
{
    // A folder that does not exist counts as one that cannot be written, which sends the files to
    // the standard locations.
    AppPaths::setProgramFolder(dir.path() + "/not there");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(AppPaths::settingsFile(), config + "/zuvoInvoice/zuvoInvoice.ini");
    EXPECT_EQ(AppPaths::logFolder(), data + "/zuvoInvoice/Log");

    AppPaths::setBaseFolder(dir.path());
    EXPECT_EQ(AppPaths::settingsFile(), dir.path() + "/zuvoInvoice.ini");
    EXPECT_EQ(AppPaths::logFolder(), dir.path() + "/Log");
    EXPECT_EQ(AppPaths::reportsFolder(), dir.path() + "/Reports");
}
