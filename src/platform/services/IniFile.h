#pragma once
// The settings file: a plain INI reader and writer. Every call reads the file afresh (a value
// one window writes is seen by the next reader at once); every write rewrites it atomically.
// Section and key names match without regard to case and may contain spaces; values are
// taken literally (only the spaces around them are dropped); comments, blank lines and the
// order of sections and keys are kept. Booleans are written as 1 and 0.
// Several copies of the program share the file: each write holds the lock file beside it
// (the file's name + ".lock") from reading to replacing, so no copy loses another's key.
// A line is read as UTF-8, or as Latin-1 when it is not valid UTF-8 (an older copy's code
// page); lines a write does not change are written back byte for byte.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace services {

// A write that could not be done; the text is meant for the user.
class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& text);
    QString text() const { return QString::fromStdString(what()); }
};

class IniFile {
public:
    explicit IniFile(QString path);
    const QString& path() const { return path_; }

    // A missing file, section or key gives the default.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The same reading of INI text held in memory (a description fetched from a server).
    static QString readStringFromText(const QByteArray& text, const QString& section, const QString& key,
                              const QString& defaultValue = {});
    // Read as a whole number: any number but 0 is true; a value that is no number gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // The keys of a section in file order (empty when the section is missing).
    QStringList readSection(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

    // Writes create the file and the section as needed; failures throw IniError.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, int value);
    void deleteKey(const QString& section, const QString& key);

private:
    QString path_;
};

}  // namespace services
