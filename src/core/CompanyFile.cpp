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

// Where a copy is made before it takes its name: a file beside it, or a database of the same
// server. Nobody opens it under that name, and a copy left by an interrupted move is replaced.
static QString copyingPath(const QString& path)
{
    if (!isServerLocation(path)) return path + QStringLiteral(".pindahan");
    db::ServerLocation where = db::ServerLocation::parse(path.toStdString());
    where.database = where.database.substr(0, 48) + "_pindahan";
    return QString::fromStdString(where.text());
}

// Gives the finished copy at `from` the name `to`; refused when `to` was taken meanwhile.
static void renameCompanyDatabase(const QString& from, const QString& to)
{
    if (isServerLocation(from))
        return db::ServerConnection::renameDatabase(db::ServerLocation::parse(from.toStdString()),
                                                    db::ServerLocation::parse(to.toStdString()).database);
    // The copy's log went into the file when it was closed; one left would go with it.
    if (QFileInfo::exists(to) || !QFile::rename(from, to) ||
        (QFileInfo::exists(from + QStringLiteral("-wal")) && !QFile::rename(from + QStringLiteral("-wal"), to + QStringLiteral("-wal"))))
        throw db::DbError(db::DbErrorKind::Other, "Database '" + to.toStdString() + "' tidak dapat dibuat.");
}

void copyCompany(db::Database& source, const QString& path)
{
    // The copy is made under another name and takes its own when it is whole: an interrupted
    // move leaves no half-made company where a user would open it.
    if (companyDatabaseExists(path))
        throw db::DbError(db::DbErrorKind::Other, "Database '" + path.toStdString() + "' sudah ada.");
    const QString copying = copyingPath(path);
    if (companyDatabaseExists(copying)) removeCompanyDatabase(copying);
    std::unique_ptr<db::Database> target = makeCompanyDatabase(copying);
    try {
        db::copyRows(source, *target, schema());
        target.reset();
        renameCompanyDatabase(copying, path);
    } catch (...) {
        target.reset();
        removeCompanyDatabase(copying);
        throw;
    }
}

bool hasCompanyRecord(const QString& path)
{
    auto db = db::Database::open(path.toStdString(), companyFileCheck());
    return db->prepare("SELECT 1 FROM Company LIMIT 1").step();
}

static std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A server company's first table or counter (by name) the connection's user may not read and
// write; empty when there is none, and always for a file. Each right is asked for alone: the
// server's check of a list holds when any one of them is held.
static std::string tableWithoutRights(db::Database& db)
{
    if (!db.isServer()) return {};
    auto st = db.prepare("SELECT c.relname FROM pg_class c WHERE c.relnamespace = (SELECT oid FROM pg_namespace "
                         "WHERE nspname = current_schema()) AND ((c.relkind IN ('r', 'p') AND NOT "
                         "(has_table_privilege(c.oid, 'SELECT') AND has_table_privilege(c.oid, 'INSERT') AND "
                         "has_table_privilege(c.oid, 'UPDATE') AND has_table_privilege(c.oid, 'DELETE'))) OR "
                         "(c.relkind = 'S' AND NOT (has_sequence_privilege(c.oid, 'USAGE') AND "
                         "has_sequence_privilege(c.oid, 'SELECT') AND has_sequence_privilege(c.oid, 'UPDATE')))) "
                         "ORDER BY c.relname LIMIT 1");
    if (!st.step()) return {};
    const std::string name = st.getText(0).toStdString();
    const db::TableDef* def = schema().table(name);
    return def ? def->name : name;
}

// What the program added to the schema after company files were first made: a company made
// before lacks it, and gets it when it is opened (openCompany).
struct AddedColumn {
    const char* table;
    const char* column;
};
constexpr AddedColumn kAddedColumns[] = {
    {"Shipment", "ExchangeRate"},   // the rate a cash sale was booked at
};
struct AddedIndex {
    const char* table;
    const char* index;
};
constexpr AddedIndex kAddedIndexes[] = {
    {"SOReturn", "ShipmentID"},
};

static bool addedLater(const std::string& table, const std::string& column)
{
    for (const AddedColumn& a : kAddedColumns)
        if (lower(a.table) == lower(table) && lower(a.column) == lower(column)) return true;
    return false;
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

    // A desk's role on a server sees every table, but may lack the rights to use them: looked
    // for before any table is read, which the server would refuse in its own words.
    if (const std::string table = tableWithoutRights(db); !table.empty())
        throw db::DbError::withoutRights(table, db.path());
    // Another version next: its tables may well differ from ours.
    if (has("Company", "ApplicationVersion")) {
        auto version = db.prepare("SELECT ApplicationVersion FROM Company ORDER BY CompanyNo LIMIT 1");
        if (version.step() && version.getText(0) != QLatin1String(CompanyRecord::ApplicationVersion))
            throw db::DbError::refusal(db::DbErrorKind::OtherVersion, db.path());
    }
    for (const db::TableDef& t : schema().tables()) {
        if (!tables.count(lower(t.name)))
            throw db::DbError::refusal(db::DbErrorKind::NotCompanyFile, db.path(), "tabel '" + t.name + "' tidak ada");
        for (const db::ColumnDef& c : t.columns)
            if (!has(t.name, c.name) && !addedLater(t.name, c.name))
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

std::unique_ptr<db::Database> openCompany(const QString& path)
{
    std::unique_ptr<db::Database> db = db::Database::open(path.toStdString(), companyFileCheck());
    std::set<std::string> columns;
    for (const auto& [t, c] : db->tableColumns()) columns.insert(lower(t) + "." + lower(c));
    std::vector<std::string> missing;
    for (const AddedColumn& a : kAddedColumns) {
        if (columns.count(lower(a.table) + "." + lower(a.column))) continue;
        const db::TableDef& t = *schema().table(a.table);
        missing.push_back(schema().addColumnDdl(t, *t.column(a.column), db->isServer()));
    }
    if (missing.empty()) return db;
    // A company that lacks an added column lacks the indexes added with it too.
    for (const AddedIndex& a : kAddedIndexes) {
        const db::TableDef& t = *schema().table(a.table);
        for (const db::IndexDef& ix : t.indexes)
            if (ix.name == a.index) {
                const std::string ddl = schema().indexDdl(t, ix, db->isServer());
                if (!ddl.empty()) missing.push_back(ddl);
            }
    }
    db::Transaction tx(*db);
    for (const std::string& statement : missing) db->exec(statement);
    tx.commit();
    return db;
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
