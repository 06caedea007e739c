#pragma once
// Zip archives through libzip: reading entries (AES-encrypted ones with a password) and
// writing an archive whose entries are AES-256 encrypted.

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

struct zip;

namespace services {

class ZipError : public std::runtime_error {
public:
    explicit ZipError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct ZipEntry {
    QString name;             // the stored name, "/" between folders
    QByteArray data;          // the file's bytes (a link's target for a symbolic link)
    quint32 unixMode = 0644;  // permission bits; 0 when the archive does not say
    bool symlink = false;
    bool directory = false;
};

class ZipReader {
public:
    // Throws ZipError when the file is no readable zip archive.
    ZipReader(const QString& path, const QString& password);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    int count() const;
    // The entry's name, kind and mode, without its bytes.
    ZipEntry info(int index) const;
    // The entry's bytes; throws ZipError on a wrong password or damaged data.
    QByteArray read(int index) const;

private:
    zip* archive_ = nullptr;
};

// Writes `entries` to a new archive at `path` (replacing a file there), each AES-256
// encrypted with `password` unless it is empty. Throws ZipError.
void writeZip(const QString& path, const std::vector<ZipEntry>& entries, const QString& password);

}  // namespace services
