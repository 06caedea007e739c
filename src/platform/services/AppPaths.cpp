/*
 * Resolves the program's folders. configFolder and dataFolder are the program folder when a trial
 * write there succeeds, else a zuvoInvoice folder under the user's standard config or data
 * location. Shipped files are looked for beside the executable before the system data folders. A
 * base folder set for tests overrides all of these, and the writable answer is cached until
 * setProgramFolder resets it.
 */
#include "platform/services/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <optional>

namespace services {

namespace {

const QString folderName = QStringLiteral("zuvoInvoice");

QString baseOverride;
QString programOverride;
// Whether the program's folder takes our files; found out once per run.
std::optional<bool> programFolderWritable;

// Tried by writing, not by permission bits: a read-only file system or a folder that does
// not exist both count as not writable.
bool canWriteIn(const QString& folder)
{
    // A missing folder is answered at once; the probe file is removed again when the
    // QTemporaryFile goes out of scope.
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(folder + QStringLiteral("/.zuvo-write-test-XXXXXX"));
    return probe.open();
}

bool portable()
{
    // The trial write runs once per program folder; later calls reuse the cached answer.
    if (!programFolderWritable) programFolderWritable = canWriteIn(AppPaths::programFolder());
    return *programFolderWritable;
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QLatin1Char('/') + folderName;
}

}  // namespace

QString AppPaths::programFolder()
{
    if (!programOverride.isEmpty()) return programOverride;
    return QCoreApplication::applicationDirPath();
}

QString AppPaths::configFolder()
{
    if (!baseOverride.isEmpty()) return baseOverride;
    return portable() ? programFolder() : userFolder(QStandardPaths::GenericConfigLocation);
}

QString AppPaths::dataFolder()
{
    if (!baseOverride.isEmpty()) return baseOverride;
    return portable() ? programFolder() : userFolder(QStandardPaths::GenericDataLocation);
}

QString AppPaths::settingsFile() { return configFolder() + QStringLiteral("/zuvoInvoice.ini"); }
QString AppPaths::logFolder() { return dataFolder() + QStringLiteral("/Log"); }
QString AppPaths::reportsFolder() { return shippedPath(QStringLiteral("Reports")); }
QString AppPaths::helpFile() { return shippedPath(QStringLiteral("zuvoInvoice.pdf")); }

QString AppPaths::shippedPath(const QString& name)
{
    if (!baseOverride.isEmpty()) return baseOverride + QLatin1Char('/') + name;
    const QString beside = programFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside)) return beside;
    // An installed program finds its files under share/zuvoInvoice.
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString candidate = dir + QLatin1Char('/') + folderName + QLatin1Char('/') + name;
        if (QFileInfo::exists(candidate)) return candidate;
    }
    // Found nowhere, the path beside the executable is returned, so the caller still gets a path
    // even for a missing file.
    return beside;
}

void AppPaths::setBaseFolder(const QString& folder) { baseOverride = folder; }

void AppPaths::setProgramFolder(const QString& folder)
{
    programOverride = folder;
    // Forgets the cached writable answer so the next configFolder or dataFolder call tests the new
    // folder.
    programFolderWritable.reset();
}

}  // namespace services
