#pragma once
// Backups of the open company database, taken with SQLite's online backup: the copy holds
// every committed change (also those still in the write-ahead log) and no other user's
// unfinished work, while the other users go on working. A company on a server is backed up
// the same way into a company file, from one read transaction of it.

#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>

class QLockFile;

namespace db { class Database; }

namespace core {

// A backup that could not be made; the text is meant for the user.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// "zuvodata" + the moment as yyyyMMdd_HHmmss + ".abs".
QString backupFileName(const QDateTime& at);

// Copies the database into `target`, which must not exist yet (a backup is never
// overwritten), in a folder that exists. The copy is made under a temporary name and takes
// its own name only once complete, so a failure leaves nothing behind. Partial files that
// killed backups left in the folder are removed first.
void backupDatabase(db::Database& source, const QString& target);

// A backup being written: a hidden file ".zuvodata-…" in the backup folder, guarded by a
// lock file of the same name + ".lock" for as long as the copy runs. A backup killed midway
// leaves both behind; its lock then names a process that has ended, which is how the next
// backup tells a leftover from a copy another user is making at that moment.
class PartialBackup {
public:
    explicit PartialBackup(const QString& folder);   // throws BackupError
    ~PartialBackup();                                  // removes the file unless moved
    PartialBackup(const PartialBackup&) = delete;
    PartialBackup& operator=(const PartialBackup&) = delete;

    const QString& path() const { return path_; }
    // Gives the finished copy its name; never replaces an existing file. Throws BackupError.
    void moveTo(const QString& target);

    // Removes the partial files in `folder` whose backup is no longer running.
    static void removeLeftovers(const QString& folder);

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool moved_ = false;
};

}  // namespace core
