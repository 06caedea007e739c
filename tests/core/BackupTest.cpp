/*
 * Tests the backup dialog and its options dialog on a company that the main window has opened from
 * a file in "data". The copy must hold rows another user committed that still sit in the
 * write-ahead log, but not that user's open transaction. Other cases cover removing a killed
 * backup's leftovers while keeping a running one's, refusing unusable folders with one message
 * each, and refusing while module windows are shown. Options must be stored only by OK. Every
 * backup goes through backup(), which types a folder and presses OK.
 */
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include "CompanyFixture.h"
#include "core/BackupForm.h"
#include "core/BackupOptionsForm.h"
#include "core/DatabaseBackup.h"
#include "platform/ui/WindowRegistry.h"

using testing_support::CompanyFixture;

namespace {

class BackupTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        path = companyFile("data", "Acme");
        ASSERT_TRUE(mainWindow().ConnectToDatabase("Acme", path));
        backups = folder("cadangan");
    }
    // Counts the Carrier rows seen through a given connection, to tell which rows a copy holds.
    static int carriers(db::Database& db)
    {
        auto st = db.prepare("SELECT COUNT(*) FROM Carrier");
        st.step();
        return st.getInt(0);
    }
    // Runs the dialog's "Backup" with the folder typed.
    std::unique_ptr<TfrmBackup> backup(const QString& typed)
    {
        // Returns the dialog so tests can read its result and backupPath after it runs.
        auto d = std::make_unique<TfrmBackup>(mainWindow());
        d->editFolder->setText(typed);
        d->btnOKClick();
        return d;
    }

    QString path, backups;
};

}  // namespace

TEST_F(BackupTest, ALiveFileIsCopiedWithEveryCommittedRowAndNoUnfinishedWork)
{
    // Another user commits rows that still sit in the write-ahead log, then starts more work.
    auto other = db::Database::open(path.toStdString());
    // Each insert commits on its own, so these 50 rows are committed but may still sit only in the
    // write-ahead log.
    for (int i = 1; i <= 50; ++i)
        other->prepare("INSERT INTO Carrier (CarrierID, CarrierName) VALUES (:id, :n)").bind(":id", i).bind(":n", "Kurir " + std::to_string(i)).exec();
    // Row 999 stays uncommitted until the end of the test and must not appear in the copy.
    db::Transaction open(*other);
    other->exec("INSERT INTO Carrier (CarrierID, CarrierName) VALUES (999, 'Belum jadi')");
    // A non-empty log confirms the committed rows have not yet reached the main file.
    ASSERT_GT(QFileInfo(path + "-wal").size(), 0);
    // A plain copy of the file would miss them.
    QFile::copy(path, dir.path() + "/raw.abs");
    EXPECT_EQ(carriers(*db::Database::open((dir.path() + "/raw.abs").toStdString())), 0);

    auto d = backup(backups);
    // The backup is named zuvodata plus a date and time stamp and placed in the typed folder.
    const QString expected = backups + "/zuvodata20240315_140509.abs";
    // One confirmation that says where the copy went.
    EXPECT_EQ(messageTexts(), QStringList{"Backup selesai, tersimpan di:\n" + QDir::toNativeSeparators(expected)});
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->backupPath(), expected);
    // Hidden files included, the folder holds only the backup, with no lock or partial file left
    // behind.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList{"zuvodata20240315_140509.abs"});

    auto copy = db::Database::open(expected.toStdString());   // checks the file whole
    EXPECT_EQ(carriers(*copy), 50);
    auto name = copy->prepare("SELECT CompanyName FROM Company");
    ASSERT_TRUE(name.step());
    EXPECT_EQ(name.getText(0), "Acme");

    // The other user's work goes on, and the company stays open.
    open.commit();
    // Committing after the backup gives 51 rows, so the backup did not disturb the other user's
    // transaction.
    EXPECT_EQ(carriers(*other), 51);
    ASSERT_TRUE(core::Session::current().connected());
    EXPECT_EQ(core::Session::current().company().text("CompanyName"), "Acme");
}

TEST_F(BackupTest, AKilledBackupsLeftoverIsRemovedByTheNextOneAndARunningOnesIsKept)
{
    // Two backups stopped halfway by other copies of the program: one is killed, one runs on.
    const auto start = [&](QProcess& p) {
        // Runs backup_holder on the backup folder and reads the partial file path it prints, or
        // gives an empty string when it does not start or print within ten seconds.
        p.start(testing_support::testBinDir() + "/backup_holder", {backups});
        if (!p.waitForStarted(10000) || !p.waitForReadyRead(10000)) return QString();
        return QString::fromLocal8Bit(p.readLine()).trimmed();
    };
    QProcess killed, running;
    const QString left = start(killed), busy = start(running);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_TRUE(QFileInfo(left).fileName().startsWith("."));   // hidden from the user's listing
    // Killing the holder leaves its partial file and its .lock behind.
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
    QFile(left + "-journal").open(QIODevice::WriteOnly);   // what SQLite leaves beside it
    ASSERT_TRUE(QFile::exists(left));
    ASSERT_TRUE(QFile::exists(left + ".lock"));

    // The new backup removes the killed holder's file, journal and lock, but keeps the running
    // holder's file and lock; sorted by name, the dot-named files come first.
    auto d = backup(backups);
    EXPECT_EQ(d->result(), QDialog::Accepted) << messageTexts().join("|").toStdString();
    const QString own = QFileInfo(d->backupPath()).fileName();
    const QString other = QFileInfo(busy).fileName();
    EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({other, other + ".lock", own}));

    // The running one, once finished, removes its own file.
    running.write("\n");
    // The holder waits for a line on stdin; closing the channel after the newline lets it finish,
    // and once it exits only the new backup remains.
    running.closeWriteChannel();
    ASSERT_TRUE(running.waitForFinished(10000));
    EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList{own});
}

TEST_F(BackupTest, TheDialogRefusesWhatCannotBeABackupFolder)
{
    const QString dataFolder = QFileInfo(path).path();
    // The proposed folder is "Backup" inside the database's folder.
    EXPECT_EQ(TfrmBackup(mainWindow()).editFolder->text(), dataFolder + "/Backup");
    struct Case {
        const char* what;
        QString typed;
        QString message;
    };
    // The database folder is refused even in upper case with a trailing separator, so the
    // comparison ignores both.
    const Case cases[] = {
        {"empty", "", "Lokasi direktori backup harus diisi"},
        {"too short", "/ab", "Direktori backup invalid"},
        {"the database's own folder", dataFolder.toUpper() + "/", "Direktori backup tidak boleh sama dengan direktori database"},
        {"a folder that does not exist", dir.path() + "/tidakada",
         "Direktori backup '" + dir.path() + "/tidakada' tidak ditemukan."},
    };
    // Each case shows exactly one message, is not accepted, and leaves the company connected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        auto d = backup(c.typed);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_TRUE(core::Session::current().connected());
    }

    // A trailing separator is dropped, in the field too.
    prompter.messages.clear();
    // The trailing separator is removed from the field as well as from the path used.
    auto d = backup(backups + "/");
    EXPECT_EQ(d->editFolder->text(), backups);
    EXPECT_EQ(d->result(), QDialog::Accepted);

    // A second backup within the same second never replaces the first.
    QFile first(d->backupPath());
    // The first backup's size is read before the second attempt, to show that attempt left the
    // file unchanged.
    const qint64 size = first.size();
    prompter.messages.clear();
    auto again = backup(backups);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), "File backup '" + d->backupPath() + "' sudah ada.");
    EXPECT_NE(again->result(), QDialog::Accepted);
    EXPECT_EQ(first.size(), size);
    EXPECT_TRUE(core::Session::current().connected());
}

// The folder the dialog proposes is made when it is missing; a folder typed elsewhere is not.
TEST_F(BackupTest, TheProposedFolderIsMadeOnFirstUse)
{
    // The proposed folder does not exist yet; OK creates it and writes the backup inside it.
    TfrmBackup d(mainWindow());
    const QString proposed = d.editFolder->text();
    ASSERT_FALSE(QDir(proposed).exists());
    d.btnOKClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.backupPath(), proposed + "/zuvodata20240315_140509.abs");
    EXPECT_TRUE(QFileInfo::exists(d.backupPath()));
}

TEST_F(BackupTest, OpenModuleWindowsStopItHiddenOnesAreReleased)
{
    auto& registry = ui::WindowRegistry::instance();
    // A registered module window that is shown blocks the backup and leaves the folder empty.
    registry.registerFactory("frmTestList", [] { return new QWidget; });
    QPointer<QWidget> list = registry.findOrCreate("frmTestList");
    list->show();

    auto refused = backup(backups);
    EXPECT_EQ(prompter.lastText(), "Semua form harus ditutup sebelum melakukan backup.");
    EXPECT_NE(refused->result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(backups).isEmpty());

    // Once hidden, the window no longer blocks; the backup releases it and shows only its
    // confirmation.
    list->hide();
    prompter.messages.clear();
    auto done = backup(backups);
    ASSERT_EQ(prompter.messages.size(), 1u);   // the confirmation only
    EXPECT_TRUE(prompter.lastText().startsWith("Backup selesai")) << prompter.lastText().toStdString();
    EXPECT_EQ(done->result(), QDialog::Accepted);
    // Flushing deferred deletes lets the released window actually be destroyed, so the QPointer
    // becomes null and the registry no longer finds it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(registry.find("frmTestList"), nullptr);
}

TEST_F(BackupTest, TheOptionsAreStoredOnlyByOK)
{
    // Cancel leaves BackupOnExit unset, which reads as 0 through COALESCE, while OK stores 3. Both
    // the file, read on a fresh connection, and the session's company are checked.
    for (const auto& [button, stored] : {std::pair{"btnCancel", 0}, std::pair{"btnOK", 3}}) {
        SCOPED_TRACE(button);
        TfrmBackupOptions d(mainWindow());
        d.setChoice(3);
        d.findChild<QPushButton*>(button)->click();
        auto db = db::Database::open(path.toStdString());
        auto st = db->prepare("SELECT COALESCE(BackupOnExit, 0) FROM Company");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.getInt(0), stored);
        EXPECT_EQ(core::Session::current().company().number("BackupOnExit"), stored);
    }
    // A newly opened options dialog shows the stored choice of 3.
    TfrmBackupOptions reopened(mainWindow());
    EXPECT_EQ(reopened.choice(), 3);
}
