#pragma once
// The register of company databases: the section "Companies" of the settings file, one key
// per company name (as menus and lists show it) holding the path of its database file.
// Every call reads or writes the file at once; nothing is kept between calls. Names match
// without regard to case, as the settings file's keys do.

#include <QString>
#include <QStringList>

namespace services { class IniFile; }

namespace core {

// The sample company's name, reserved for it.
inline const QString SampleDataName = QStringLiteral("Sample Data");
// The extension of a company database file.
inline const QString DatabaseExtension = QStringLiteral(".abs");

class CompanyRegister {
public:
    explicit CompanyRegister(services::IniFile& ini) : ini_(ini) {}

    // Every registered name, sorted without regard to case.
    QStringList names() const;
    // The stored path of a name; `defaultValue` when it is not registered.
    QString path(const QString& name, const QString& defaultValue = {}) const;
    // The registered spelling of `name` (matched ignoring case); empty when there is none.
    QString registeredName(const QString& name) const;
    bool contains(const QString& name) const { return !registeredName(name).isEmpty(); }

    void write(const QString& name, const QString& path);
    void remove(const QString& name);

    static bool isSample(const QString& name);
    // The refusal of a typed company name, or empty when it may be used. A locked name (the
    // sample entry's own) may be the reserved one.
    static QString nameRefusal(const QString& name, bool nameLocked);
    // The folder a stored value stands for: the folder of a database file's path, or the
    // value itself when it names a folder (the sample entry before its file was made).
    static QString folderOf(const QString& stored);
    // folder + "/" + name + ".abs".
    static QString databasePath(const QString& folder, const QString& name);

private:
    services::IniFile& ini_;
};

}  // namespace core
