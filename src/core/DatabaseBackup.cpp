#include "core/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <sqlite3.h>

#include "core/CompanyFile.h"
#include "platform/db/Database.h"

namespace core {

namespace {

const QString partialPrefix = QStringLiteral(".zuvodata-");
const QString lockSuffix = QStringLiteral(".lock");

// The partial file and what SQLite may have left beside it.
void removePartial(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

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

PartialBackup::PartialBackup(const QString& folder)
{
    // The lock is taken before the file exists and let go only after it is gone, so another
    // backup never sees this file unguarded.
    for (int attempt = 0; attempt < 10 && path_.isEmpty(); ++attempt) {
        const QString candidate = QDir(folder).filePath(
            partialPrefix + QString::number(QRandomGenerator::global()->generate64(), 36));
        auto lock = std::make_unique<QLockFile>(candidate + lockSuffix);
        lock->setStaleLockTime(0);   // a backup holds its lock however long the copy takes
        if (!lock->tryLock(0)) {
            if (lock->error() != QLockFile::LockFailedError)
                throw BackupError("File backup tidak bisa dibuat di '" + folder + "'.");
            continue;
        }
        if (QFileInfo::exists(candidate)) continue;
        path_ = candidate;
        lock_ = std::move(lock);
    }
    if (path_.isEmpty()) throw BackupError("File backup tidak bisa dibuat di '" + folder + "'.");
}

PartialBackup::~PartialBackup()
{
    if (!moved_) removePartial(path_);
}

void PartialBackup::moveTo(const QString& target)
{
    // A rename never replaces an existing file: a backup that appeared meanwhile stays.
    if (!QFile::rename(path_, target)) throw BackupError("File backup '" + target + "' sudah ada atau tidak bisa ditulis.");
    moved_ = true;
}

void PartialBackup::removeLeftovers(const QString& folder)
{
    const QDir dir(folder);
    QStringList partials;
    for (const QString& name : dir.entryList({partialPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        QString base = name;
        if (base.endsWith(lockSuffix)) base.chop(lockSuffix.size());
        else if (base.endsWith(QLatin1String("-journal"))) base.chop(8);
        if (!partials.contains(base)) partials << base;
    }
    for (const QString& base : partials) {
        const QString path = dir.filePath(base);
        // Taken only when no running backup holds it: nobody does, or its process has ended.
        QLockFile lock(path + lockSuffix);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0)) continue;
        removePartial(path);
    }   // the lock file goes with the lock
}

void backupDatabase(db::Database& source, const QString& target)
{
    const QFileInfo info(target);
    if (!info.dir().exists()) throw BackupError("Direktori backup '" + info.path() + "' tidak ditemukan.");
    if (info.exists()) throw BackupError("File backup '" + target + "' sudah ada.");

    PartialBackup::removeLeftovers(info.path());
    PartialBackup partial(info.path());
    if (source.isServer()) {
        // A server company's backup is a company file holding one moment of it: it opens as
        // any company file does, and moves back to a server as one.
        try {
            copyCompany(source, partial.path());
        } catch (const std::exception& e) {
            throw BackupError("Backup database gagal: " + QString::fromUtf8(e.what()));
        }
    } else {
        copyPages(source.handle(), partial.path());
    }
    partial.moveTo(target);
}

}  // namespace core
