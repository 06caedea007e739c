#include "platform/services/IniFile.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace services {

IniError::IniError(const QString& text) : std::runtime_error(text.toStdString()) {}

namespace {

// How long a writer waits for another copy's write to finish; a write takes milliseconds.
constexpr int lockWaitMs = 10000;

// The file as lines. Each line keeps the bytes it was read from until it is changed, so a
// write leaves every other line exactly as it was on disk, whatever its encoding.
struct IniLine {
    QString text;
    QByteArray raw;      // as read, without the line feed
    bool kept = false;   // written back as `raw`; false for a changed or new line
};

struct IniText {
    QList<IniLine> lines;
    QByteArray eol = "\n";   // for changed and new lines: the ending the file's first line uses
    bool bom = false;

    qsizetype size() const { return lines.size(); }
    const QString& operator[](qsizetype i) const { return lines[i].text; }
    void set(qsizetype i, const QString& text) { lines[i] = IniLine{text, {}, false}; }
    void insert(qsizetype i, const QString& text) { lines.insert(i, IniLine{text, {}, false}); }
    void append(const QString& text) { lines.append(IniLine{text, {}, false}); }
};

const QByteArray utf8Bom("\xEF\xBB\xBF");

// A line in UTF-8 is read as such; a line that is not (written by an older copy in a
// single-byte code page) keeps its characters as Latin-1. Deciding per line means one stray
// byte changes the reading of its own line only.
QString decodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

IniText parse(QByteArray bytes);

// A missing file is an empty one. A file that exists but cannot be read is an error only
// for a writer, which would otherwise replace what it could not see.
IniText load(const QString& path, bool forWriting)
{
    IniText t;
    QFile f(path);
    if (!f.exists()) return t;
    if (!f.open(QIODevice::ReadOnly)) {
        if (forWriting)
            throw IniError(QStringLiteral("File pengaturan '%1' tidak dapat dibaca: %2").arg(path, f.errorString()));
        return t;
    }
    return parse(f.readAll());
}

IniText parse(QByteArray bytes)
{
    IniText t;
    if (bytes.startsWith(utf8Bom)) {
        t.bom = true;
        bytes.remove(0, utf8Bom.size());
    }
    bool first = true;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0) end = bytes.size();
        const QByteArray raw = bytes.mid(from, end - from);
        const bool crlf = raw.endsWith('\r');
        if (first && crlf) t.eol = "\r\n";
        first = false;
        t.lines.append(IniLine{decodeLine(QByteArrayView(raw).first(raw.size() - (crlf ? 1 : 0))), raw, true});
        from = end + 1;
    }
    return t;
}

void save(const QString& path, const IniText& t)
{
    QByteArray bytes;
    if (t.bom) bytes += utf8Bom;
    for (const IniLine& line : t.lines) bytes += line.kept ? line.raw + '\n' : line.text.toUtf8() + t.eol;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IniError(QStringLiteral("File pengaturan '%1' tidak dapat ditulis: %2").arg(path, f.errorString()));
}

// A read-modify-write of the file under its lock, so that copies of the program writing at
// the same moment each see the others' keys. `change` returns false when it changed nothing.
// Readers take no lock: the file is replaced whole, so they see it before or after a write.
template <typename Change>
void modify(const QString& path, Change change)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            throw IniError(QStringLiteral("File pengaturan '%1' sedang ditulis oleh program lain; coba lagi.").arg(path));
        throw IniError(QStringLiteral("File pengaturan '%1' tidak dapat ditulis: %2")
                           .arg(path, lock.error() == QLockFile::PermissionError
                                          ? QStringLiteral("foldernya tidak boleh ditulisi.")
                                          : QStringLiteral("file kunci tidak dapat dibuat.")));
    }
    IniText t = load(path, true);
    if (change(t)) save(path, t);
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The name of a section header line; nothing for any other line.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// Key and value of a key line; false for headers, comments, blank and other lines.
bool keyOf(const QString& line, QString* key, QString* value = nullptr)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(QLatin1Char('['))) return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    *key = t.left(eq).trimmed();
    if (value) *value = t.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where a section lies: its header line and the line after its last line (-1 when missing).
// The first section of a name counts; later ones of the same name are ignored.
struct Span {
    qsizetype header = -1;
    qsizetype end = -1;
};

Span findSection(const IniText& t, const QString& section)
{
    Span s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const std::optional<QString> name = sectionOf(t[i]);
        if (!name) continue;
        if (s.header >= 0) {
            s.end = i;
            return s;
        }
        if (same(*name, section)) s.header = i;
    }
    if (s.header >= 0) s.end = t.size();
    return s;
}

qsizetype findKey(const IniText& t, const Span& s, const QString& key, QString* value = nullptr)
{
    QString k;
    for (qsizetype i = s.header + 1; i < s.end; ++i)
        if (keyOf(t[i], &k, value) && same(k, key)) return i;
    return -1;
}

// Names and values that the line format cannot hold are refused rather than written
// into a file that would read back differently.
void checkWritable(const QString& section, const QString& key, const QString& value)
{
    auto breaksLine = [](const QString& s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
    const QString k = key.trimmed();
    if (section.trimmed().isEmpty() || section.contains(QLatin1Char(']')) || breaksLine(section))
        throw IniError(QStringLiteral("Nama bagian '%1' tidak dapat disimpan di file pengaturan.").arg(section));
    if (k.isEmpty() || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) || isComment(k) || breaksLine(k))
        throw IniError(QStringLiteral("Nama '%1' tidak dapat disimpan di file pengaturan.").arg(key));
    if (breaksLine(value))
        throw IniError(QStringLiteral("Nilai '%1' tidak dapat disimpan di file pengaturan.").arg(value));
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readStringFromText(const QByteArray& text, const QString& section, const QString& key,
                            const QString& defaultValue)
{
    const IniText t = parse(text);
    const Span s = findSection(t, section);
    if (s.header < 0) return defaultValue;
    QString value;
    return findKey(t, s, key, &value) < 0 ? defaultValue : value;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    QFile f(path_);
    return readStringFromText(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), section, key, defaultValue);
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const IniText t = load(path_, false);
    const Span s = findSection(t, section);
    return s.header >= 0 && findKey(t, s, key) >= 0;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    const int n = readString(section, key).toInt(&ok);
    return ok ? n : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::readSection(const QString& section) const
{
    const IniText t = load(path_, false);
    const Span s = findSection(t, section);
    QStringList keys;
    QString k;
    for (qsizetype i = s.header + 1; s.header >= 0 && i < s.end; ++i)
        if (keyOf(t[i], &k)) keys << k;
    return keys;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    checkWritable(section, key, value);
    const QString line = key.trimmed() + QLatin1Char('=') + value;
    modify(path_, [&](IniText& t) {
        const Span s = findSection(t, section);
        if (s.header < 0) {
            if (t.size() > 0 && !t[t.size() - 1].trimmed().isEmpty()) t.append(QString());
            t.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
            t.append(line);
        } else if (const qsizetype at = findKey(t, s, key); at >= 0) {
            t.set(at, line);
        } else {
            // After the section's last key, so comments and blank lines before the next section stay there.
            qsizetype after = s.header;
            QString k;
            for (qsizetype i = s.header + 1; i < s.end; ++i)
                if (keyOf(t[i], &k)) after = i;
            t.insert(after + 1, line);
        }
        return true;
    });
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    modify(path_, [&](IniText& t) {
        const Span s = findSection(t, section);
        const qsizetype at = s.header < 0 ? -1 : findKey(t, s, key);
        if (at >= 0) t.lines.removeAt(at);
        return at >= 0;
    });
}

}  // namespace services
