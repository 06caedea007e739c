/*
 * Verifies and installs an update archive in three phases. First the signature over the offered
 * version and the archive's SHA-256 is checked, and that version must be newer than the running
 * one. Next every entry's path is checked and all files are unpacked into a temporary staging
 * folder inside the program folder. Only then are files moved in one at a time, each move recorded
 * in a Swapped list; when a later step fails, putBack walks that list and the created-folder list
 * in reverse to undo everything.
 */
#include "core/UpdateInstaller.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

#include "platform/services/Signature.h"
#include "platform/services/Zip.h"

namespace core {

namespace {

struct StagedFile {
    QString path;          // inside the program's folder
    QString stagedPath;    // in the staging folder
};

// One swapped file: where the original went (empty when there was none).
struct Swapped {
    QString target;
    QString original;
    QString movedTo;
};

// Turns the Unix mode stored with an entry into Qt permissions, e.g. 0755 gives owner read, write
// and execute and group and other read and execute; the owner bits also set the matching user
// flags.
QFileDevice::Permissions permissionsOf(quint32 mode)
{
    QFileDevice::Permissions permissions;
    const std::pair<quint32, QFileDevice::Permission> bits[] = {
        {0400, QFileDevice::ReadOwner},  {0200, QFileDevice::WriteOwner}, {0100, QFileDevice::ExeOwner},
        {0040, QFileDevice::ReadGroup},  {0020, QFileDevice::WriteGroup}, {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther},  {0002, QFileDevice::WriteOther}, {0001, QFileDevice::ExeOther},
    };
    for (const auto& [bit, permission] : bits)
        if (mode & bit) permissions |= permission;
    if (mode & 0400) permissions |= QFileDevice::ReadUser;
    if (mode & 0200) permissions |= QFileDevice::WriteUser;
    if (mode & 0100) permissions |= QFileDevice::ExeUser;
    return permissions;
}

// True when a folder on the way to `path` (inside `root`) is a symbolic link, which could
// lead the file somewhere else.
bool passesThroughLink(const QString& root, const QString& path)
{
    // The last part is the file itself and is not tested: "a/b/c.txt" checks root/a and root/a/b
    // only.
    const QStringList parts = path.split(u'/');
    QString walked = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        walked += u'/' + parts[i];
        if (QFileInfo(walked).isSymLink()) return true;
    }
    return false;
}

bool isExecutableName(const QStringList& names, const QString& path)
{
    // Compared by file name alone, ignoring case, so "bin/App.exe" matches "app.exe".
    const QString fileName = QFileInfo(path).fileName();
    for (const QString& name : names)
        if (fileName.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void putBack(const std::vector<Swapped>& swapped, const QStringList& createdFolders)
{
    // Reverse order matters for executables: the current file first comes back from ".old", then
    // the older ".old" returns from the backup. Each new file is deleted and, where an original
    // was moved aside, renamed back; folders are then removed in reverse list order, and rmdir
    // leaves any that are not empty.
    for (auto it = swapped.rbegin(); it != swapped.rend(); ++it) {
        QFile::remove(it->target);
        if (!it->movedTo.isEmpty()) QFile::rename(it->movedTo, it->original);
    }
    for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) QDir().rmdir(*it);
}

}  // namespace

QByteArray signedUpdateContent(const services::TFileVersion& version, const QByteArray& archive)
{
    // Three lines: a fixed header, the offered version and the lowercase hex SHA-256 of the
    // archive; the release tool and the installer both build the text here, and any change to it
    // makes every signature made before no longer verify.
    return "zuvoInvoice update\nVersion=" + version.ToString().toLatin1() +
           "\nSHA256=" + QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex() + "\n";
}

// Examples: "a\..\b" and "C:x" give empty; "./x//y" gives "x/y"; "." gives empty after the join,
// so it is rejected as well.
QString safeEntryPath(const QString& storedName)
{
    QString name = storedName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(QChar(0))) return {};
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch()) return {};
    QStringList parts;
    for (const QString& part : name.split(u'/')) {
        if (part.isEmpty() || part == u'.') continue;
        if (part == u"..") return {};
        parts << part;
    }
    return parts.join(u'/');
}

InstallResult installUpdate(const QString& archivePath, const QByteArray& signature, const UpdateInstall& how)
{
    // how.progress is optional; this wrapper skips it when unset.
    const auto progress = [&](int position, int maximum) {
        if (how.progress) how.progress(position, maximum);
    };

    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly)) return {InstallFailure::Archive, file.errorString()};
    // The whole archive is read into memory to hash it.
    if (!services::verifyEd25519(how.publicKey, signedUpdateContent(how.offered, file.readAll()), signature))
        return {InstallFailure::Signature,
                QStringLiteral("the signature does not match the archive as version ") + how.offered.ToString()};
    file.close();
    // The version is the signed one now: a server cannot offer an older release as newer.
    if (!(how.offered > how.running))
        return {InstallFailure::NotNewer,
                how.offered.ToString() + QStringLiteral(" is not newer than the running ") + how.running.ToString()};

    // Absolute form of the program folder, the base for every link check, temporary folder and
    // target.
    const QString root = QDir(how.programFolder).absolutePath();
    try {
        // A ZipError from opening or reading any entry ends in the Archive failure of the catch
        // below.
        services::ZipReader archive(archivePath, how.password);
        const int count = archive.count();

        // Every entry is looked at before anything is written.
        std::vector<QString> paths(static_cast<size_t>(count));
        std::vector<services::ZipEntry> infos(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            infos[i] = archive.info(i);
            paths[i] = safeEntryPath(infos[i].name);
            // An entry marked as a link, with an unsafe name, or under a folder that is already a
            // link in the program folder stops the install before anything is created.
            if (infos[i].symlink || paths[i].isEmpty() || passesThroughLink(root, paths[i]))
                return {InstallFailure::UnsafeEntry, infos[i].name};
        }

        // Both temporary folders lie inside the program folder; QTemporaryDir deletes them on
        // return, so on success the backup copies of replaced non-executable files are deleted
        // with it.
        QTemporaryDir staging(root + QStringLiteral("/.update-staging-XXXXXX"));
        QTemporaryDir backup(root + QStringLiteral("/.update-backup-XXXXXX"));
        if (!staging.isValid() || !backup.isValid())
            return {InstallFailure::Write, QStringLiteral("no staging folder in ") + root};

        std::vector<StagedFile> staged;
        for (int i = 0; i < count; ++i) {
            // Directory entries are skipped: folders come only from mkpath for the files in them,
            // so an empty folder in the archive is not created.
            if (infos[i].directory) continue;
            const QByteArray data = archive.read(i);
            StagedFile entry{paths[i], staging.filePath(paths[i])};
            QDir().mkpath(QFileInfo(entry.stagedPath).absolutePath());
            QFile out(entry.stagedPath);
            if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush())
                return {InstallFailure::Write, entry.path + QStringLiteral(": ") + out.errorString()};
            out.close();
            // A mode of 0 means the archive stored none; the file keeps the permissions it was
            // created with.
            if (infos[i].unixMode) out.setPermissions(permissionsOf(infos[i].unixMode));
            staged.push_back(entry);
            // Counts entries including skipped directories, so the last report stays below count
            // when the archive ends with folders.
            progress(i + 1, count);
        }

        std::vector<Swapped> swapped;
        QStringList createdFolders;
        for (const StagedFile& entry : staged) {
            const QString target = root + u'/' + entry.path;
            Swapped step{target, target, {}};
            const auto fail = [&](const QString& why) {
                putBack(swapped, createdFolders);
                return InstallResult{InstallFailure::Write, entry.path + QStringLiteral(": ") + why};
            };
            if (how.beforeSwap && !how.beforeSwap(entry.path)) return fail(QStringLiteral("stopped"));
            // Folders the file needs, remembered so a failure can take them away again.
            const QString folder = QFileInfo(target).absolutePath();
            // Walks up from the file's folder to the first existing one, inserting each missing
            // level at the front; with only root present, root/a/b puts root/a and root/a/b at the
            // front of the list.
            for (QString walk = folder; !QFileInfo::exists(walk); walk = QFileInfo(walk).absolutePath())
                createdFolders.insert(0, walk);
            if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot create its folder"));
            if (QFileInfo(target).isDir()) return fail(QStringLiteral("a folder has its name"));
            // A dangling link at the target counts as present and is moved aside too.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
                // Executables are renamed beside themselves to ".old" rather than into the backup,
                // so the old copy outlives a successful install.
                if (isExecutableName(how.executableNames, entry.path)) {
                    step.movedTo = target + QStringLiteral(".old");
                    // The older ".old" goes to the backup too, so a failure can bring it back.
                    if (QFileInfo::exists(step.movedTo) || QFileInfo(step.movedTo).isSymLink()) {
                        const Swapped older{step.movedTo, step.movedTo, backup.filePath(entry.path + QStringLiteral(".old"))};
                        QDir().mkpath(QFileInfo(older.movedTo).absolutePath());
                        if (!QFile::rename(older.original, older.movedTo))
                            return fail(QStringLiteral("the older .old file cannot be moved aside"));
                        swapped.push_back(older);
                    }
                } else {
                    // Other files go to the same relative path in the backup folder, which
                    // QTemporaryDir deletes when the function returns.
                    step.movedTo = backup.filePath(entry.path);
                    QDir().mkpath(QFileInfo(step.movedTo).absolutePath());
                }
                if (!QFile::rename(target, step.movedTo)) return fail(QStringLiteral("cannot be moved aside"));
            }
            // Recorded before the final rename, so if that rename fails putBack still restores the
            // original that was moved aside.
            swapped.push_back(step);
            if (!QFile::rename(entry.stagedPath, target)) return fail(QStringLiteral("cannot be put in place"));
        }
        // A default InstallResult means success.
        return {};
    } catch (const services::ZipError& error) {
        return {InstallFailure::Archive, QString::fromUtf8(error.what())};
    }
}

}  // namespace core
