#include "core/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include "platform/db/Database.h"

namespace core {

namespace {

QString sqliteMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Copies every page of `source` into a new file at `path`.
void copyPages(sqlite3* source, const QString& path)
{
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString failure;
    if (rc != SQLITE_OK) {
        failure = dest ? sqliteMessage(dest) : QString::fromUtf8(sqlite3_errstr(rc));
    } else if (sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main")) {
        // One step copies the whole file inside one read of the source.
        do {
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(100);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) failure = QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        failure = sqliteMessage(dest);
    }
    sqlite3_close(dest);
    if (!failure.isEmpty()) throw BackupError("Backup database gagal: " + failure);
}

}  // namespace

QString backupFileName(const QDateTime& at)
{
    return QStringLiteral("zuvodata") + at.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".abs");
}

void backupDatabase(db::Database& source, const QString& target)
{
    const QFileInfo info(target);
    if (!info.dir().exists()) throw BackupError("Direktori backup '" + info.path() + "' tidak ditemukan.");
    if (info.exists()) throw BackupError("File backup '" + target + "' sudah ada.");

    QString temporary;
    {
        QTemporaryFile file(info.path() + QStringLiteral("/.zuvodata-XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open()) throw BackupError("File backup tidak bisa dibuat di '" + info.path() + "': " + file.errorString());
        temporary = file.fileName();
    }
    const auto removeTemporary = [&] {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
    };
    try {
        copyPages(source.handle(), temporary);
    } catch (...) {
        removeTemporary();
        throw;
    }
    // A rename never replaces an existing file: a backup that appeared meanwhile stays.
    if (!QFile::rename(temporary, target)) {
        removeTemporary();
        throw BackupError("File backup '" + target + "' sudah ada atau tidak bisa ditulis.");
    }
}

}  // namespace core
