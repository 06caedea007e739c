/*
 * Builds the SELECT text for one schema table, where every table, column and index name comes from
 * the schema definition, and an unknown one throws DbError before any SQL runs. Master links
 * become a WHERE clause with one named parameter per detail field. Row order comes either from a
 * named schema index or from a ';'-separated field list. Setting one of the two clears the other,
 * so only the last one set takes effect.
 */
#include "platform/db/Table.h"

#include "platform/db/Schema.h"

namespace db {

Table::Table(Database& db, const QString& tableName) : Dataset(db), name_(tableName) { setUpdateTable(tableName); }

void Table::setIndexFieldNames(const QString& fields)
{
    orderFields_.clear();
    // "GLAccount; AccountName" gives two trimmed names, and the empty pieces of ";;" are dropped.
    // Names are not checked here; an unknown one throws only when statementText reaches column().
    for (const QString& p : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) orderFields_ << p.trimmed();
    indexName_.clear();
}

void Table::setIndexName(const QString& indexName)
{
    indexName_ = indexName;
    orderFields_.clear();
}

bool Table::exists() const { return database().tableExists(name_.toStdString()); }

const TableDef& Table::def() const
{
    const Schema* schema = database().schema();
    const TableDef* t = schema ? schema->table(name_.toStdString()) : nullptr;
    if (!t) throw DbError(DbErrorKind::Other, "Tabel '" + name_.toStdString() + "' tidak dikenal.");
    return *t;
}

// Names come from the schema, never from the caller's text.
static std::string column(const TableDef& t, const QString& name)
{
    const ColumnDef* c = t.column(name.toStdString());
    if (!c) throw DbError(DbErrorKind::Other, "Kolom '" + name.toStdString() + "' tidak ada di tabel '" + t.name + "'.");
    return "\"" + c->name + "\"";
}

QString Table::statementText() const
{
    const TableDef& t = def();
    std::string sql = "SELECT * FROM \"" + t.name + "\"";
    std::string where;
    // Each link adds "col = :detail" joined with AND. The column is spelled as the schema has it,
    // while the parameter takes the caller's detail text as given.
    for (const auto& [detail, masterField] : masterLinks())
        where += (where.empty() ? "\nWHERE " : " AND ") + column(t, detail) + " = :" + detail.toStdString();
    sql += where;

    std::string order;
    if (!indexName_.isEmpty()) {
        const IndexDef* ix = nullptr;
        // Names match without case, and when two indexes match, the last one in the schema wins.
        for (const IndexDef& i : t.indexes)
            if (QString::fromStdString(i.name).compare(indexName_, Qt::CaseInsensitive) == 0) ix = &i;
        if (!ix)
            throw DbError(DbErrorKind::Other,
                          "Index '" + indexName_.toStdString() + "' tidak ada di tabel '" + t.name + "'.");
        for (const std::string& c : ix->columns) {
            std::string term = column(t, QString::fromStdString(c));
            const ColumnDef* def = t.column(c);
            // NOCASE is added only to string columns of a case-insensitive index, while DESC is
            // added to every column of a descending index.
            if ((ix->options & IxCaseInsensitive) && def && def->type == ColType::String) term += " COLLATE NOCASE";
            if (ix->options & IxDescending) term += " DESC";
            order += (order.empty() ? "" : ", ") + term;
        }
    } else {
        for (const QString& f : orderFields_) order += (order.empty() ? "" : ", ") + column(t, f);
    }
    // With neither an index nor fields set, no ORDER BY is written, and rows come in whatever
    // order SQLite returns them.
    if (!order.empty()) sql += "\nORDER BY " + order;
    return QString::fromStdString(sql);
}

}  // namespace db
