/*
 * Builds UPDATE and DELETE statements guarded by a row's key, its read values or UpdateNo, and
 * refused values, naming only tables and columns found in the database's schema. whereClause and
 * bindRows must write and fill the same placeholders, so both filter the original values through
 * compared. A guarded write that changes no row ends in raiseConflict; counters are read and
 * advanced inside one Transaction, and insertNumbered retries on duplicate keys.
 */
#include "platform/db/RowWriter.h"

#include "platform/db/Schema.h"

namespace db {

// Throws instead of returning null, so callers build SQL from the result directly; a database
// without a schema fails like an unknown table.
static const TableDef& checkedTable(Database& db, const std::string& table)
{
    const TableDef* t = db.schema() ? db.schema()->table(table) : nullptr;
    if (!t) throw DbError(DbErrorKind::Other, "Tabel '" + table + "' tidak dikenal.");
    return *t;
}

// The column is looked up case-insensitively but written in the schema's spelling, so "name" and
// "Name" give the same identifier; placeholders keep the caller's spelling.
static std::string checkedColumn(const TableDef& t, const std::string& column)
{
    const ColumnDef* c = t.column(column);
    if (!c) throw DbError(DbErrorKind::Other, "Kolom '" + column + "' tidak ada di tabel '" + t.name + "'.");
    return "\"" + c->name + "\"";
}

// Whether a column of the row as it was read is compared when it is written back: with an
// UpdateNo only that one; never the server's own row number, which a "SELECT *" returns there
// besides the table's columns.
static bool compared(const TableDef& t, const std::string& name, bool usesUpdateNo)
{
    if (usesUpdateNo) return name == "UpdateNo";
    return !(name == "rowid" && !t.column(name));
}

// usesUpdateNo is an output for the caller and bindRows. Example: key {Id 7} and original
// {UpdateNo 3, Name "A"} on a table with UpdateNo give "Id" IS :k_Id AND "UpdateNo" IS
// :o_UpdateNo.
static std::string whereClause(const TableDef& t, const Row& key, const Row& original, bool& usesUpdateNo,
                               const Row& refusedWhen = {})
{
    std::string where;
    // IS, not =: a key with an empty part (a totals row without sub-account) must still match.
    for (const auto& [name, v] : key) where += (where.empty() ? "" : " AND ") + checkedColumn(t, name) + " IS :k_" + name;
    usesUpdateNo = t.column("UpdateNo") != nullptr;
    for (const auto& [name, v] : original)
        if (compared(t, name, usesUpdateNo)) where += " AND " + checkedColumn(t, name) + " IS :o_" + name;
    for (const auto& [name, v] : refusedWhen) where += " AND " + checkedColumn(t, name) + " IS NOT :r_" + name;
    // A row another user soft-deleted is gone for this write too.
    if (!original.empty() && t.column("DeletedAt")) where += " AND \"DeletedAt\" IS NULL";
    return where;
}

// Must bind exactly the placeholders whereClause wrote, so it repeats the same compared test.
static void bindRows(Statement& st, const TableDef& t, const Row& key, const Row& original, bool usesUpdateNo,
                     const Row& refusedWhen = {})
{
    for (const auto& [name, v] : key) st.bind((":k_" + name).c_str(), v);
    for (const auto& [name, v] : original)
        if (compared(t, name, usesUpdateNo)) st.bind((":o_" + name).c_str(), v);
    for (const auto& [name, v] : refusedWhen) st.bind((":r_" + name).c_str(), v);
}

// Searches by key only: original is empty, so no DeletedAt IS NULL is added and a soft-deleted row
// is still found. No row or a set DeletedAt means Deleted; DeletedAt null, or a table without it
// (NULL is selected), means Changed.
void raiseConflict(Database& db, const std::string& table, const Row& key)
{
    const TableDef& t = checkedTable(db, table);
    bool unused = false;
    std::string sql = "SELECT " + std::string(t.column("DeletedAt") ? "\"DeletedAt\"" : "NULL") + " FROM \"" + t.name +
                      "\" WHERE " + whereClause(t, key, {}, unused);
    Statement st(db, sql);
    bindRows(st, t, key, {}, false);
    if (!st.step() || !st.isNull(0))
        throw DbError(DbErrorKind::Deleted, "Data telah dihapus oleh pengguna lain.");
    throw DbError(DbErrorKind::Changed, "Data telah diubah oleh pengguna lain.");
}

void updateRow(Database& db, const std::string& table, const Row& key, const Row& original, const Row& changes,
               const Row& refusedWhen)
{
    const TableDef& t = checkedTable(db, table);
    bool usesUpdateNo = false;
    const std::string where = whereClause(t, key, original, usesUpdateNo, refusedWhen);
    std::string set;
    for (const auto& [name, v] : changes) {
        if (usesUpdateNo && name == "UpdateNo") continue;
        set += (set.empty() ? "" : ", ") + checkedColumn(t, name) + " = :n_" + name;
    }
    // A caller's UpdateNo was skipped above and the stored one is raised instead, null counting as
    // 0. Read 4: the guard needs 4 and stores 5, so another writer that also read 4 changes
    // nothing.
    if (usesUpdateNo) set += std::string(set.empty() ? "" : ", ") + "\"UpdateNo\" = COALESCE(\"UpdateNo\",0) + 1";
    // Reached only without UpdateNo and with no changes: no statement runs, so no conflict is
    // reported either.
    if (set.empty()) return;
    Statement st(db, "UPDATE \"" + t.name + "\" SET " + set + " WHERE " + where);
    for (const auto& [name, v] : changes)
        if (!(usesUpdateNo && name == "UpdateNo")) st.bind((":n_" + name).c_str(), v);
    bindRows(st, t, key, original, usesUpdateNo, refusedWhen);
    if (st.exec() == 0) raiseConflict(db, table, key);
}

void deleteRow(Database& db, const std::string& table, const Row& key, const Row& original, const Row& refusedWhen)
{
    const TableDef& t = checkedTable(db, table);
    bool usesUpdateNo = false;
    Statement st(db, "DELETE FROM \"" + t.name + "\" WHERE " + whereClause(t, key, original, usesUpdateNo, refusedWhen));
    bindRows(st, t, key, original, usesUpdateNo, refusedWhen);
    if (st.exec() == 0) raiseConflict(db, table, key);
}

int64_t takeCounter(Database& db, const std::string& table, const std::string& column,
                    const std::function<int64_t(int64_t)>& normalize)
{
    const TableDef& t = checkedTable(db, table);
    const std::string col = checkedColumn(t, column);
    Transaction tx(db);
    Statement read(db, "SELECT " + col + " FROM \"" + t.name + "\" LIMIT 1");
    const bool exists = read.step();
    // Without a row the count starts at 0 and the INSERT below creates it; with one, the UPDATE
    // has no WHERE and sets every row.
    const int64_t current = exists ? read.getInt64(0) : 0;
    read.reset();
    const int64_t taken = normalize ? normalize(current) : current;
    Statement write(db, exists ? "UPDATE \"" + t.name + "\" SET " + col + " = :v"
                               : "INSERT INTO \"" + t.name + "\" (" + col + ") VALUES (:v)");
    // The stored value is the next to hand out: restartOutside(1000, 1999) on a stored 2000
    // returns 1000 and stores 1001.
    write.bind(":v", taken + 1);
    write.exec();
    tx.commit();
    return taken;
}

std::function<int64_t(int64_t)> restartOutside(int64_t low, int64_t high)
{
    // Both bounds are inclusive: with low 1 and high 999, 0 and 1000 become 1 while 999 stays.
    return [low, high](int64_t v) { return v < low || v > high ? low : v; };
}

void insertNumbered(int64_t& id, int64_t& number, const std::string& primaryIndex, int retries,
                    const std::function<void(int64_t id, int64_t number)>& insert)
{
    // tries counts runs: with retries 2 the third duplicate is rethrown, so insert runs at most
    // retries + 1 times.
    for (int tries = 1;; ++tries) {
        try {
            insert(id, number);
            return;
        } catch (const DbError& e) {
            if (e.kind() != DbErrorKind::Duplicate || tries > retries) throw;
            // An empty or unknown index name steps the number; any error other than a duplicate is
            // rethrown at once.
            int64_t& stepped = e.indexName() == primaryIndex ? id : number;
            if (++stepped == 0) stepped = 1;
        }
    }
}

}  // namespace db
