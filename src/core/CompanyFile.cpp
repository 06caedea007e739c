#include "core/CompanyFile.h"

#include <QFile>
#include <QFileInfo>

#include <set>
#include <string>

#include "core/DatabaseStructure.h"
#include "core/Session.h"
#include "platform/db/SchemaCopy.h"
#include "platform/db/ServerConnection.h"

namespace core {

namespace {

// What a half-made company database left at `path`: the file and its logs, or the server's
// database. Only called for a path this program made.
void removeCompanyDatabase(const QString& path)
{
    if (isServerLocation(path)) return db::ServerConnection::dropDatabase(db::ServerLocation::parse(path.toStdString()));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// A new company database at `path`, open; refused when there is one.
std::unique_ptr<db::Database> makeCompanyDatabase(const QString& path)
{
    // Only a path without a database: the clean-up below removes what this call made, nothing else.
    if (companyDatabaseExists(path))
        throw db::DbError(db::DbErrorKind::Other, "Database '" + path.toStdString() + "' sudah ada.");
    try {
        auto db = db::Database::create(path.toStdString());
        db->setSchema(&schema());
        TDatabaseStructure(*db).CreateDatabase();
        return db;
    } catch (...) {
        // The database is ours and holds nothing yet: a half-made one must not be opened later.
        removeCompanyDatabase(path);
        throw;
    }
}

}  // namespace

bool isServerLocation(const QString& path) { return db::ServerLocation::names(path.toStdString()); }

bool companyDatabaseExists(const QString& path)
{
    return isServerLocation(path) ? db::ServerConnection::databaseExists(db::ServerLocation::parse(path.toStdString()))
                          : QFileInfo::exists(path);
}

void createCompanyDatabase(const QString& path) { makeCompanyDatabase(path); }

void copyCompany(db::Database& source, const QString& path)
{
    std::unique_ptr<db::Database> target = makeCompanyDatabase(path);
    try {
        db::copyRows(source, *target, schema());
    } catch (...) {
        target.reset();
        removeCompanyDatabase(path);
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
