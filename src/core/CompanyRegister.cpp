/*
 * Reads and writes the Companies section of the settings file through the IniFile it was given. It
 * also holds static rules for company names and database paths that never touch the file.
 */
#include "core/CompanyRegister.h"

#include <QDir>
#include <QFileInfo>

#include "platform/services/IniFile.h"

namespace core {

namespace {

// The one section name used by every read and write.
const QString Companies = QStringLiteral("Companies");

// Characters a file name or a settings key cannot carry; "&" would become a menu accelerator.
const QString refusedCharacters = QStringLiteral("&/\\:*?\"<>|=[]");

}  // namespace

QStringList CompanyRegister::names() const
{
    // The section's keys are the company names, sorted ignoring case.
    QStringList list = ini_.readSection(Companies);
    list.sort(Qt::CaseInsensitive);
    return list;
}

QString CompanyRegister::path(const QString& name, const QString& defaultValue) const
{
    return ini_.readString(Companies, name, defaultValue);
}

QString CompanyRegister::registeredName(const QString& name) const
{
    // A linear scan that returns the stored spelling. For example, "acme" finds "ACME".
    for (const QString& n : ini_.readSection(Companies))
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

void CompanyRegister::write(const QString& name, const QString& path) { ini_.writeString(Companies, name, path); }

void CompanyRegister::remove(const QString& name) { ini_.deleteKey(Companies, name); }

bool CompanyRegister::isSample(const QString& name) { return name.compare(SampleDataName, Qt::CaseInsensitive) == 0; }

QString CompanyRegister::nameRefusal(const QString& name, bool nameLocked)
{
    if (name.isEmpty()) return QStringLiteral("Nama peruahaan harus diisi!");
    // Characters are checked in the order of refusedCharacters, and the first one found is named
    // in the message.
    for (const QChar c : refusedCharacters)
        if (name.contains(c)) return "Nama perusahaan tidak boleh memiliki karakter '" + QString(c) + "'.";
    // The comparison ignores case, so "sample data" is refused too unless the name is locked.
    if (!nameLocked && isSample(name))
        return QStringLiteral("Nama database/perusahaan 'Sample Data' disediakan oleh sistem untuk contoh data.");
    return {};
}

QString CompanyRegister::folderOf(const QString& stored)
{
    // A value ending in ".abs" that is not an existing folder is treated as a file, even if the
    // file does not exist yet. For example, "C:/Data/Acme.abs" gives "C:/Data".
    if (stored.endsWith(DatabaseExtension, Qt::CaseInsensitive) && !QFileInfo(stored).isDir())
        return QDir::cleanPath(QFileInfo(stored).path());
    return stored;
}

QString CompanyRegister::databasePath(const QString& folder, const QString& name)
{
    // No separator is cleaned up. For example, "C:/Data" and "Acme" give "C:/Data/Acme.abs".
    return folder + QLatin1Char('/') + name + DatabaseExtension;
}

}  // namespace core
