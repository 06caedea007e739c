/*
 * Builds a release: packs every file of the build folder into Update.zip with release.password,
 * signs the archive together with the version, and writes AutoUpdate.ini describing the download.
 * Before anything is written the download address must be HTTPS and the private key must yield an
 * Ed25519 public key. Returns an empty string on success, otherwise a message naming what failed.
 */
#include "core/UpdateRelease.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "core/UpdateCheck.h"
#include "core/UpdateInstaller.h"
#include "platform/services/Signature.h"
#include "platform/services/Zip.h"

namespace core {

namespace {

// Turns Qt owner, group and other flags into Unix bits, e.g. ReadOwner, WriteOwner and ReadGroup
// give 0640; the user flags are not read.
quint32 unixMode(QFileDevice::Permissions permissions)
{
    quint32 mode = 0;
    const std::pair<QFileDevice::Permission, quint32> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 0040}, {QFileDevice::WriteGroup, 0020}, {QFileDevice::ExeGroup, 0010},
        {QFileDevice::ReadOther, 0004}, {QFileDevice::WriteOther, 0002}, {QFileDevice::ExeOther, 0001},
    };
    for (const auto& [permission, bit] : bits)
        if (permissions & permission) mode |= bit;
    return mode;
}

}  // namespace

QString makeUpdateRelease(const UpdateRelease& release)
{
    if (QUrl(release.downloadUrl).scheme() != QLatin1String("https"))
        return QStringLiteral("the download address must be an HTTPS address: ") + release.downloadUrl;
    if (services::ed25519PublicKey(release.privateKeyPem).isEmpty())
        return QStringLiteral("the key is no Ed25519 private key in PEM form");
    const QDir build(release.buildFolder);
    if (!build.exists()) return QStringLiteral("no build folder: ") + release.buildFolder;

    std::vector<services::ZipEntry> entries;
    // Hidden and system files are included; directories themselves become no entries, so an empty
    // folder is not shipped.
    QDirIterator it(build.absolutePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The program refuses links in an archive, so none goes in.
        if (info.isSymLink()) return QStringLiteral("a symbolic link cannot be shipped: ") + path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return path + QStringLiteral(": ") + file.errorString();
        // Stored under its path relative to the build folder, together with its Unix mode, which
        // the installer applies after unpacking.
        entries.push_back({build.relativeFilePath(path), file.readAll(), unixMode(info.permissions())});
    }
    if (entries.empty()) return QStringLiteral("the build folder is empty: ") + release.buildFolder;
    // Sorted by name so the archive's entry order does not depend on the order of the directory
    // walk.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    QDir().mkpath(release.outputFolder);
    const QString archivePath = QDir(release.outputFolder).filePath(QStringLiteral("Update.zip"));
    try {
        services::writeZip(archivePath, entries, release.password);
    } catch (const services::ZipError& error) {
        return archivePath + QStringLiteral(": ") + QString::fromUtf8(error.what());
    }
    // The archive is read back from disk so the signature covers exactly the bytes that writeZip
    // wrote.
    QFile archive(archivePath);
    if (!archive.open(QIODevice::ReadOnly)) return archivePath + QStringLiteral(": ") + archive.errorString();

    UpdateDescription description;
    description.version = release.version;
    description.download = release.downloadUrl;
    description.signature =
        services::signEd25519(release.privateKeyPem, signedUpdateContent(release.version, archive.readAll()));
    // QSaveFile writes to a temporary file and replaces AutoUpdate.ini only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile text(QDir(release.outputFolder).filePath(QStringLiteral("AutoUpdate.ini")));
    const QByteArray bytes = describeUpdate(description, QStringLiteral("Main"));
    if (!text.open(QIODevice::WriteOnly) || text.write(bytes) != bytes.size() || !text.commit())
        return text.fileName() + QStringLiteral(": ") + text.errorString();
    return {};
}

}  // namespace core
