/*
 * Wraps libzip for reading and writing archives. ZipReader opens the archive once, read-only and
 * with consistency checks; info and read then address entries by index, and each libzip failure
 * becomes a ZipError carrying libzip's message. writeZip builds a whole archive in one pass. Each
 * entry is added, given its Unix type and mode in the external attributes, and optionally AES-256
 * encrypted. Everything is written when the archive is closed, and any failure discards the
 * partial archive.
 */
#include "platform/services/Zip.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

namespace services {

namespace {

// A failed zip_open leaves no archive to ask for a message, so the bare code is turned into text
// through a temporary zip_error_t, which is released once the text is copied.
QString errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipReader::ZipReader(const QString& path, const QString& password)
{
    int code = 0;
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_) throw ZipError(errorText(code));
    // The default password applies to every entry read later; an empty password sets none.
    if (!password.isEmpty()) zip_set_default_password(archive_, password.toUtf8().constData());
}

ZipReader::~ZipReader()
{
    if (archive_) zip_discard(archive_);
}

int ZipReader::count() const { return static_cast<int>(zip_get_num_entries(archive_, 0)); }

ZipEntry ZipReader::info(int index) const
{
    ZipEntry entry;
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    if (!name) throw ZipError(QString::fromUtf8(zip_strerror(archive_)));
    entry.name = QString::fromUtf8(name);
    entry.directory = entry.name.endsWith(u'/');
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    entry.unixMode = 0;
    // Unix archives keep st_mode in the high 16 bits: for example 0120777 << 16 decodes to a
    // symlink with mode 0777. Entries from other systems keep unixMode 0 and symlink false.
    if (zip_file_get_external_attributes(archive_, static_cast<zip_uint64_t>(index), 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX) {
        const quint32 mode = attributes >> 16;
        entry.symlink = (mode & S_IFMT) == S_IFLNK;
        entry.unixMode = mode & 07777;
    }
    return entry;
}

QByteArray ZipReader::read(int index) const
{
    zip_stat_t stat;
    // The header's size sizes the buffer, so an entry whose size is not known is refused rather
    // than read by guess.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE))
        throw ZipError(QString::fromUtf8(zip_strerror(archive_)));
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file) throw ZipError(QString::fromUtf8(zip_strerror(archive_)));
    QByteArray data;
    data.resize(static_cast<qsizetype>(stat.size));
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // One byte more proves the entry ends where its header says (and runs the final check).
    char extra = 0;
    const zip_int64_t more = read == static_cast<zip_int64_t>(stat.size) ? zip_fread(file, &extra, 1) : -1;
    const QString error = QString::fromUtf8(zip_file_strerror(file));
    zip_fclose(file);
    // A short read, or a one-byte extra read returning anything but 0 (more data, or an error such
    // as a failed check), throws; the error text was taken before zip_fclose freed the file.
    if (read != static_cast<zip_int64_t>(stat.size) || more != 0) throw ZipError(error);
    return data;
}

void writeZip(const QString& path, const std::vector<ZipEntry>& entries, const QString& password)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw ZipError(errorText(code));
    // fail discards the unfinished archive, so nothing is written at path, and then throws; it
    // never returns, so the code after each call runs only on success.
    const auto fail = [&] {
        const QString text = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        throw ZipError(text);
    };
    const QByteArray key = password.toUtf8();
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.directory) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer when the archive is closed; the entries outlive that.
            zip_source_t* source = zip_source_buffer(archive, entry.data.constData(),
                                                     static_cast<zip_uint64_t>(entry.data.size()), 0);
            if (!source) fail();
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
            // zip_file_add takes the source only when it succeeds; on failure the source is still
            // ours and is freed here.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) fail();
        // The file-type bits join the permission bits in the high half: a regular file with 0644
        // stores (0100000 | 0644) << 16.
        const quint32 type = entry.symlink ? S_IFLNK : entry.directory ? S_IFDIR : S_IFREG;
        if (zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (type | (entry.unixMode & 07777)) << 16) != 0)
            fail();
        // Directories carry no data and stay unencrypted; with an empty password no entry is
        // encrypted.
        if (!entry.directory && !key.isEmpty()
            && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, key.constData()) != 0)
            fail();
    }
    // The entries' buffers are read, compressed, encrypted and written only here; on failure the
    // archive is discarded.
    if (zip_close(archive) != 0) fail();
}

}  // namespace services
