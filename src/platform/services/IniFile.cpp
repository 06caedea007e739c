#include "platform/services/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace services {

IniError::IniError(const QString& text) : std::runtime_error(text.toStdString()) {}

namespace {

// The file as lines, kept verbatim so that a write changes only the line it must.
struct IniText {
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool bom = false;
};

const QByteArray utf8Bom("\xEF\xBB\xBF");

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
    QByteArray bytes = f.readAll();
    if (bytes.startsWith(utf8Bom)) {
        t.bom = true;
        bytes.remove(0, utf8Bom.size());
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // A file written by an older copy in a single-byte code page: keep its characters.
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    if (text.contains(QLatin1String("\r\n"))) t.eol = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.lines = text.split(QLatin1Char('\n'));
    // The final line end leaves an empty last element; it is written back by save().
    if (!t.lines.isEmpty() && t.lines.constLast().isEmpty()) t.lines.removeLast();
    return t;
}

void save(const QString& path, const IniText& t)
{
    QByteArray bytes;
    if (t.bom) bytes += utf8Bom;
    for (const QString& line : t.lines) bytes += (line + t.eol).toUtf8();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IniError(QStringLiteral("File pengaturan '%1' tidak dapat ditulis: %2").arg(path, f.errorString()));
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
    for (qsizetype i = 0; i < t.lines.size(); ++i) {
        const std::optional<QString> name = sectionOf(t.lines[i]);
        if (!name) continue;
        if (s.header >= 0) {
            s.end = i;
            return s;
        }
        if (same(*name, section)) s.header = i;
    }
    if (s.header >= 0) s.end = t.lines.size();
    return s;
}

qsizetype findKey(const IniText& t, const Span& s, const QString& key, QString* value = nullptr)
{
    QString k;
    for (qsizetype i = s.header + 1; i < s.end; ++i)
        if (keyOf(t.lines[i], &k, value) && same(k, key)) return i;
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

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const IniText t = load(path_, false);
    const Span s = findSection(t, section);
    if (s.header < 0) return defaultValue;
    QString value;
    return findKey(t, s, key, &value) < 0 ? defaultValue : value;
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
        if (keyOf(t.lines[i], &k)) keys << k;
    return keys;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    checkWritable(section, key, value);
    IniText t = load(path_, true);
    const QString line = key.trimmed() + QLatin1Char('=') + value;
    const Span s = findSection(t, section);
    if (s.header < 0) {
        if (!t.lines.isEmpty() && !t.lines.constLast().trimmed().isEmpty()) t.lines << QString();
        t.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << line;
    } else if (const qsizetype at = findKey(t, s, key); at >= 0) {
        t.lines[at] = line;
    } else {
        // After the section's last key, so comments and blank lines before the next section stay there.
        qsizetype after = s.header;
        QString k;
        for (qsizetype i = s.header + 1; i < s.end; ++i)
            if (keyOf(t.lines[i], &k)) after = i;
        t.lines.insert(after + 1, line);
    }
    save(path_, t);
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
    IniText t = load(path_, true);
    const Span s = findSection(t, section);
    if (s.header < 0) return;
    const qsizetype at = findKey(t, s, key);
    if (at < 0) return;
    t.lines.removeAt(at);
    save(path_, t);
}

}  // namespace services
