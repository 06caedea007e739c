/*
 * Holds the table definitions and derives SQLite DDL from them: each column becomes a typed
 * declaration with a named CHECK, each index a CREATE INDEX under a table-prefixed name. Names are
 * matched case-insensitively throughout. The prefixed names and the definitions' column lists let
 * a unique-constraint failure be traced back to the index's given name, in either form SQLite
 * reports it.
 */
#include "platform/db/Schema.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace db {

static bool iequals(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

static std::string quoted(const std::string& name) { return "\"" + name + "\""; }

static std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a `to` containing `from` is not replaced
    // again: replacing "A" with "AA" in "AB" gives "AAB".
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

const ColumnDef* TableDef::column(const std::string& n) const
{
    for (const auto& c : columns)
        if (iequals(c.name, n)) return &c;
    return nullptr;
}

const IndexDef* TableDef::primary() const
{
    for (const auto& ix : indexes)
        if (ix.options & IxPrimary) return &ix;
    return nullptr;
}

// Index column lists are rewritten by the same rule as the columns, so they keep naming the
// renamed columns.
TableDef renamedTable(const TableDef& t, const std::string& from, const std::string& to)
{
    TableDef r = t;
    r.name = replaceAll(r.name, from, to);
    for (auto& c : r.columns) c.name = replaceAll(c.name, from, to);
    for (auto& ix : r.indexes) {
        ix.name = replaceAll(ix.name, from, to);
        for (auto& c : ix.columns) c = replaceAll(c, from, to);
    }
    return r;
}

Schema::Schema(std::vector<TableDef> tables) : tables_(std::move(tables)) {}

const TableDef* Schema::table(const std::string& name) const
{
    for (const auto& t : tables_)
        if (iequals(t.name, name)) return &t;
    return nullptr;
}

// Constraint names are "<kind>_<column>", such as len_Name; a CHECK whose expression is NULL
// passes, so only required columns refuse an empty value.
static std::string columnDdl(const ColumnDef& c)
{
    const std::string q = quoted(c.name);
    const std::string notNull = c.required ? " NOT NULL" : "";
    auto check = [&](const char* kind, const std::string& expr) {
        return " CONSTRAINT " + quoted(std::string(kind) + "_" + c.name) + " CHECK(" + expr + ")";
    };
    switch (c.type) {
    // The column becomes the rowid itself, so it takes no NOT NULL or CHECK.
    case ColType::AutoInc: return q + " INTEGER PRIMARY KEY AUTOINCREMENT";
    case ColType::Integer: return q + " INT" + notNull + check("range", q + " BETWEEN -2147483648 AND 2147483647");
    case ColType::SmallInt: return q + " INT" + notNull + check("range", q + " BETWEEN -32768 AND 32767");
    case ColType::Boolean: return q + " INT" + notNull + check("bool", q + " IN (0,1)");
    case ColType::String:
        // A String column Name of size 30 gets CHECK(length("Name")<=30).
        return q + " TEXT" + notNull + check("len", "length(" + q + ")<=" + std::to_string(c.size));
    case ColType::Float: return q + " REAL" + notNull;
    case ColType::Currency: return q + " INT" + notNull;
    case ColType::Date: return q + " TEXT" + notNull + check("date", "length(" + q + ")=10");
    case ColType::DateTime: return q + " TEXT" + notNull + check("datetime", "length(" + q + ")=19");
    case ColType::Graphic: return q + " BLOB" + notNull;
    }
    return q;
}

// Index Name of table Customer becomes Customer_Name; indexForSqliteName goes back by scanning
// every table's indexes.
std::string Schema::sqliteIndexName(const TableDef& t, const IndexDef& ix) { return t.name + "_" + ix.name; }

// A primary key of one AutoInc column is that column's INTEGER PRIMARY KEY, already created with
// the table.
static bool isRowidPrimary(const TableDef& t, const IndexDef& ix)
{
    if (!(ix.options & IxPrimary) || ix.columns.size() != 1) return false;
    const ColumnDef* c = t.column(ix.columns[0]);
    return c && c->type == ColType::AutoInc;
}

std::vector<std::string> Schema::ddl(const TableDef& t) const
{
    std::vector<std::string> out;
    std::string create = "CREATE TABLE " + quoted(t.name) + " (";
    for (size_t i = 0; i < t.columns.size(); ++i) create += (i ? ", " : "") + columnDdl(t.columns[i]);
    // STRICT makes SQLite refuse a value that cannot be stored as the declared INT, REAL, TEXT or
    // BLOB.
    create += ") STRICT";
    out.push_back(create);

    for (const auto& ix : t.indexes) {
        if (isRowidPrimary(t, ix)) continue;   // the rowid is that index
        std::string cols;
        for (size_t i = 0; i < ix.columns.size(); ++i) {
            const std::string& name = ix.columns[i];
            const ColumnDef* c = t.column(name);
            std::string term = quoted(name);
            // SQLite counts NULLs as distinct in a unique index; a primary key must not let an
            // empty sub-account and a 0 sub-account stand as two rows of one key. The leading
            // column stays plain so that lookups by it can use the index.
            if ((ix.options & IxPrimary) && i > 0 && c && !c->required &&
                (c->type == ColType::Integer || c->type == ColType::SmallInt))
                term = "IFNULL(" + term + ",0)";
            // NOCASE is added only to String columns; other columns of a case-insensitive index
            // stay as they are.
            if ((ix.options & IxCaseInsensitive) && c && c->type == ColType::String) term += " COLLATE NOCASE";
            if (ix.options & IxDescending) term += " DESC";
            // A primary key on Account and an optional Integer SubAccount builds "Account",
            // IFNULL("SubAccount",0).
            cols += (cols.empty() ? "" : ", ") + term;
        }
        // Primary keys also become UNIQUE indexes, since unique() includes IxPrimary; with IFNULL
        // terms they are expression indexes, reported by index name.
        out.push_back(std::string("CREATE ") + (ix.unique() ? "UNIQUE " : "") + "INDEX " +
                      quoted(sqliteIndexName(t, ix)) + " ON " + quoted(t.name) + " (" + cols + ")");
    }
    return out;
}

std::string Schema::indexForSqliteName(const std::string& sqliteName) const
{
    for (const auto& t : tables_)
        for (const auto& ix : t.indexes)
            if (iequals(sqliteIndexName(t, ix), sqliteName)) return ix.name;
    return {};
}

std::string Schema::indexForConstraintMessage(const std::string& message) const
{
    // "UNIQUE constraint failed: index 'T_Ix'" for expression indexes.
    const auto ixPos = message.find("index '");
    if (ixPos != std::string::npos) {
        // 7 is the length of "index '"; a missing closing quote takes the rest of the message.
        const auto start = ixPos + 7;
        return indexForSqliteName(message.substr(start, message.find('\'', start) - start));
    }
    // "UNIQUE constraint failed: T.a, T.b" for column indexes.
    const auto colon = message.find(": ");
    if (colon == std::string::npos) return {};
    std::string table;
    std::vector<std::string> cols;
    // Each part must be "Table.column"; a part without a dot gives empty, and the table named by
    // the last part is the one looked up.
    const QStringList parts = QString::fromStdString(message.substr(colon + 2)).split(QStringLiteral(", "));
    for (const QString& p : parts) {
        const int dot = p.indexOf(QLatin1Char('.'));
        if (dot < 0) return {};
        table = p.left(dot).toStdString();
        cols.push_back(p.mid(dot + 1).trimmed().toStdString());
    }
    const TableDef* t = this->table(table);
    if (!t) return {};
    const IndexDef* found = nullptr;
    for (const auto& ix : t->indexes) {
        // Columns must match in count and order; a primary index replaces an earlier match.
        // "UNIQUE constraint failed: Customer.Code" finds the unique index on exactly Code.
        if (!ix.unique() || ix.columns.size() != cols.size()) continue;
        if (!std::equal(cols.begin(), cols.end(), ix.columns.begin(), iequals)) continue;
        if (!found || (ix.options & IxPrimary)) found = &ix;
    }
    return found ? found->name : std::string();
}

}  // namespace db
