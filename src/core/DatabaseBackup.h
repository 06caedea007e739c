#pragma once
// Backups of the open company database, taken with SQLite's online backup: the copy holds
// every committed change (also those still in the write-ahead log) and no other user's
// unfinished work, while the other users go on working.

#include <QDateTime>
#include <QString>

#include <stdexcept>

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
// its own name only once complete, so a failure leaves nothing behind.
void backupDatabase(db::Database& source, const QString& target);

}  // namespace core
