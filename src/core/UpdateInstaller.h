#pragma once
// Installing an update archive into the program's folder. Nothing in the folder changes
// until the archive's signature is verified (it covers the version the archive is offered as
// as well as the archive, so an older archive cannot pass for a newer one), that version is
// known to be newer than the running program's, every entry's path is known to stay inside the
// folder and every file has been unpacked into a staging folder beside the program; the
// files are then swapped in one by one, and if any step fails every replaced file is put
// back. The running executable is kept under its name with ".old" appended.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/services/FileVersion.h"

namespace core {

enum class InstallFailure {
    None,
    Signature,    // the archive is not the one we signed, or not as the version it is offered as
    NotNewer,     // what we signed is no newer than the running program
    Archive,      // unreadable, damaged or a wrong password
    UnsafeEntry,  // an entry would land outside the program's folder, or is a link
    Write,        // a file could not be unpacked or swapped in (everything was put back)
};

struct InstallResult {
    InstallFailure failure = InstallFailure::None;
    QString detail;   // what failed, for the error log
    bool ok() const { return failure == InstallFailure::None; }
};

struct UpdateInstall {
    QString programFolder;
    QStringList executableNames;   // file names (any case) kept as ".old" when replaced
    QString password;              // the archive's password
    QByteArray publicKey;          // Ed25519, raw 32 bytes
    services::TFileVersion offered;  // the version the description offers the archive as
    services::TFileVersion running;  // the running program's
    std::function<void(int position, int maximum)> progress;
    // Called before each file is swapped in, with its path inside the folder; false fails
    // that step (how a test shows the put-back).
    std::function<bool(const QString& path)> beforeSwap;
};

// The path below the program's folder an archive entry names ("\" read as "/"), or empty
// when the name is absolute, has a drive or root prefix, or steps out with "..".
QString safeEntryPath(const QString& storedName);

// What an update's signature covers: the version the archive is offered as and the archive's
// SHA-256 digest. The release tool signs it; the installer verifies it.
QByteArray signedUpdateContent(const services::TFileVersion& version, const QByteArray& archive);

InstallResult installUpdate(const QString& archivePath, const QByteArray& signature, const UpdateInstall& how);

}  // namespace core
