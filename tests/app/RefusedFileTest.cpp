// A file the program refuses is left exactly as it was: the company check runs before the
// connection writes anything, so a file in SQLite's rollback-journal mode is not switched to
// the write-ahead log on its way to being refused. Each refused file keeps its hash when it
// is opened by the session, asked about by the company dialogs, and named on the program's
// command line.

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>

#include "app/Program.h"
#include "core/BS1Form.h"
#include "core/CompanyFile.h"
#include "core/Session.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "platform/services/AppPaths.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

struct RefusedFile {
    const char* name;
    db::DbErrorKind kind;
    bool rollbackJournal;                     // left in SQLite's rollback-journal mode (else in the write-ahead log)
    std::function<void(db::Database&)> make;  // from an empty company file with its company record
};

void otherProgramsFile(db::Database& db)
{
    for (const db::TableDef& t : db.schema()->tables()) db.exec("DROP TABLE \"" + t.name + "\"");
    db.exec("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT); INSERT INTO Notes (Text) VALUES ('catatan')");
}

const std::vector<RefusedFile>& refusedFiles()
{
    static const std::vector<RefusedFile> files = {
        {"another program's SQLite file", db::DbErrorKind::NotCompanyFile, true, otherProgramsFile},
        {"a company file missing a table", db::DbErrorKind::NotCompanyFile, true,
         [](db::Database& db) { db.exec("DROP TABLE Users"); }},
        {"a company file of another version", db::DbErrorKind::OtherVersion, true,
         [](db::Database& db) { db.exec("UPDATE Company SET ApplicationVersion = '2019.1'"); }},
        {"another version in the write-ahead log", db::DbErrorKind::OtherVersion, false,
         [](db::Database& db) { db.exec("UPDATE Company SET ApplicationVersion = '2019.1'"); }},
    };
    return files;
}

QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(testing_support::fileBytes(path), QCryptographicHash::Sha256);
}

class RefusedFileTest : public ::testing::Test {
protected:
    void SetUp() override { services::AppPaths::setBaseFolder(dir.path()); }
    void TearDown() override
    {
        core::Session::current().disconnect();
        core::Session::current().currentDatabasePath.clear();
        services::AppPaths::setBaseFolder({});
    }

    // The refused file, alone in a folder of its own.
    QString make(const RefusedFile& f)
    {
        const QString folder = dir.path() + "/" + QString::number(++made_);
        QDir().mkpath(folder);
        const QString path = folder + "/company.abs";
        {
            auto db = testing_support::newLocalCompanyFile(path.toStdString());
            db->exec("INSERT INTO Company (CompanyNo, CompanyName, ApplicationVersion) VALUES (1, 'Maju', '2020.1')");
            f.make(*db);
            if (f.rollbackJournal) db->exec("PRAGMA journal_mode=DELETE");
        }
        return path;
    }

    testing_support::TempDir dir;
    testing_support::TempDir lock;
    services::ScriptedPrompter prompter;
    int made_ = 0;
};

}  // namespace

TEST_F(RefusedFileTest, ARefusedFileKeepsEveryByte)
{
    for (const RefusedFile& f : refusedFiles()) {
        SCOPED_TRACE(f.name);
        const QString path = make(f);
        const QByteArray before = hashOf(path);
        const QStringList beside = QDir(QFileInfo(path).path()).entryList(QDir::Files);

        // The session and the company dialogs' question.
        QString refusal;
        EXPECT_FALSE(core::Session::current().connectTo(path, &refusal));
        const QString reason = QString::fromUtf8(db::DbError::refusal(f.kind, path.toStdString()).what());
        EXPECT_TRUE(refusal.startsWith(reason.section(QLatin1Char('\n'), 0, 0))) << refusal.toStdString();
        EXPECT_FALSE(core::companyFileProblem(path).isEmpty());
        EXPECT_EQ(hashOf(path), before);
        // A rollback-journal file gets no log or index beside it either.
        if (f.rollbackJournal) {
            EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), beside);
        }

        // The program started with the file on its command line: a message, and the file as it was.
        {
            app::Program program(app::StartOptions{{path}, lock.path(), {}});
            ASSERT_TRUE(program.start());
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.lastText(), refusal);
            EXPECT_FALSE(core::Session::current().connected());
            program.mainWindow()->close();
        }
        prompter.messages.clear();
        EXPECT_EQ(hashOf(path), before);
        if (f.rollbackJournal) {
            EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), beside);
        }
    }
}

// A file that passes the check is opened and configured as before: in the write-ahead log.
TEST_F(RefusedFileTest, AnAcceptedRollbackJournalCompanyFileIsOpenedInTheLog)
{
    const RefusedFile sound{"sound", db::DbErrorKind::Other, true, [](db::Database&) {}};
    const QString path = make(sound);
    QString refusal;
    ASSERT_TRUE(core::Session::current().connectTo(path, &refusal)) << refusal.toStdString();
    auto mode = core::Session::current().database()->prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.getText(0), "wal");
}
