#include "core/CompanyFile.h"

#include <QFile>
#include <QFileInfo>

#include <set>
#include <string>

#include "core/DatabaseStructure.h"
#include "core/Session.h"

namespace core {

void createCompanyDatabase(const QString& path)
{
    // Only a path without a file: the clean-up below removes what this call made, nothing else.
    if (QFileInfo::exists(path))
        throw db::DbError(db::DbErrorKind::Other, "File '" + path.toStdString() + "' sudah ada.");
    try {
        auto db = db::Database::create(path.toStdString());
        db->setSchema(&schema());
        TDatabaseStructure(*db).CreateDatabase();
    } catch (...) {
        // The file is ours and holds nothing yet: a half-made database must not be opened later.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        throw;
    }
}

static std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void checkCompanyFile(db::Database& db)
{
    // Every table and column of the company, read from the schema its engine keeps.
    std::set<std::string> tables, columns;
    for (const auto& [t, c] : db.tableColumns()) {
        const std::string table = lower(t);
        tables.insert(table);
        columns.insert(table + "." + lower(c));
    }
    const auto has = [&](const std::string& table, const std::string& column) {
        return columns.count(lower(table) + "." + lower(column)) > 0;
    };

    // Another version first: its tables may well differ from ours.
    if (has("Company", "ApplicationVersion")) {
        auto version = db.prepare("SELECT ApplicationVersion FROM Company ORDER BY CompanyNo LIMIT 1");
        if (version.step() && version.getText(0) != QLatin1String(CompanyRecord::ApplicationVersion))
            throw db::DbError::refusal(db::DbErrorKind::OtherVersion, db.path());
    }
    for (const db::TableDef& t : schema().tables()) {
        if (!tables.count(lower(t.name)))
            throw db::DbError::refusal(db::DbErrorKind::NotCompanyFile, db.path(), "tabel '" + t.name + "' tidak ada");
        for (const db::ColumnDef& c : t.columns)
            if (!has(t.name, c.name))
                throw db::DbError::refusal(db::DbErrorKind::NotCompanyFile, db.path(),
                                           "kolom '" + t.name + "." + c.name + "' tidak ada");
    }
}

db::Database::Check companyFileCheck()
{
    return [](db::Database& db) {
        db.setSchema(&schema());
        checkCompanyFile(db);
    };
}

QString companyFileProblem(const QString& path)
{
    try {
        db::Database::open(path.toStdString(), companyFileCheck());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace core
