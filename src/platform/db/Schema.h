#pragma once
// The schema as data: every table, column and index of a company file is one entry here.
// DDL, creation order, required/length checks and the mapping of SQLite constraint
// errors back to index names are all derived from these entries.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace db {

enum class ColType { Integer, SmallInt, String, Boolean, Float, Currency, Date, DateTime, AutoInc, Graphic };

struct ColumnDef {
    std::string name;
    ColType type = ColType::Integer;
    int size = 0;          // characters, for String only
    bool required = false;
};

enum IndexOption : unsigned {
    IxNone = 0,
    IxPrimary = 1,
    IxUnique = 2,
    IxDescending = 4,
    IxCaseInsensitive = 8,
    // Most rows leave the column empty (sub-accounts, lots): a server company indexes only the
    // rows that name one, which every lookup by a value reads. Company files index every row.
    IxSparse = 16,
};

struct IndexDef {
    std::string name;                 // the given name, unique only within its table
    std::vector<std::string> columns;
    unsigned options = IxNone;
    bool unique() const { return options & (IxPrimary | IxUnique); }
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;

    const ColumnDef* column(const std::string& name) const;   // case-insensitive
    const IndexDef* primary() const;
};

// Copy of a table under another name, with every occurrence of `from` in the table name,
// column names and index names replaced by `to` (tables that share one layout).
TableDef renamedTable(const TableDef& t, const std::string& from, const std::string& to);

class Schema {
public:
    Schema() = default;
    explicit Schema(std::vector<TableDef> tables);

    const std::vector<TableDef>& tables() const { return tables_; }   // in creation order
    const TableDef* table(const std::string& name) const;             // case-insensitive

    // CREATE TABLE and CREATE INDEX statements for one table.
    std::vector<std::string> ddl(const TableDef& t) const;
    // The same for a server company: names in lower case (as the server folds the program's
    // unquoted names), 64-bit integers for every whole number and for money, and a `rowid`
    // identity column on tables whose key is not one, which the program's SQL orders by.
    std::vector<std::string> serverDdl(const TableDef& t) const;
    // The statement that adds column `c` of `t` to a table made without it (empty in its
    // rows), and the one that makes index `ix` of `t` where it is not there yet; the index's
    // is empty where the engine has no such index of its own (see ddl).
    std::string addColumnDdl(const TableDef& t, const ColumnDef& c, bool server) const;
    std::string indexDdl(const TableDef& t, const IndexDef& ix, bool server) const;
    // Columns of `t` as a run's temporary table declares them ("Name TYPE, …"), in the order
    // given: INTEGER for whole numbers and money, REAL, TEXT, BLOB. Both engines take them.
    static std::string scratchColumns(const TableDef& t, const std::vector<std::string>& names);
    // The SQLite name of an index (index names are global in SQLite).
    static std::string sqliteIndexName(const TableDef& t, const IndexDef& ix);
    // Maps an SQLite index name, or a "UNIQUE constraint failed: T.a, T.b" message, back to
    // the given index name; empty when unknown.
    std::string indexForSqliteName(const std::string& sqliteName) const;
    std::string indexForConstraintMessage(const std::string& message) const;

private:
    std::vector<TableDef> tables_;
};

}  // namespace db
