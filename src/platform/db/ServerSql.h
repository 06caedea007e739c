#pragma once
// The program's SQL is written for the file engine. A company on a server runs the same text
// after this translation, so the modules keep one statement for both engines:
// - named parameters (":Name") become $1, $2, … (one number per name);
// - IFNULL becomes COALESCE, `==` becomes `=`, LIKE (case-blind in the file engine) ILIKE,
//   a two-argument MAX/MIN the server's GREATEST/LEAST;
// - `main.` is dropped and `temp.` becomes the server's `pg_temp.`;
// - a quoted identifier is folded to lower case, as the server stores every name;
// - `staged_rows(:rows)` becomes a marker that withStagedColumns() fills in once the staged
//   rows, and so their column types, are known.
// Text inside quotes and comments is never touched. IIF, COLLATE NOCASE and MAX over a
// comparison need no translation: a server company has a function, a collation and an
// aggregate of those names (serverSetup()).

#include <string>
#include <unordered_map>
#include <vector>

namespace db {

struct ServerSql {
    struct Staged {
        int parameter = 0;     // the $n of its rows
        bool aliased = false;  // a name for the table follows the call
    };
    std::string text;
    std::vector<std::string> parameters;   // the name of $1, $2, … with its ':'
    std::vector<Staged> staged;            // the calls, in the order of their markers
    // Each word of the statement in lower case, as it was written: the server names result
    // columns in lower case, and a caller looks them up (and shows them) as written.
    std::unordered_map<std::string, std::string> spellings;
};

ServerSql toServerSql(const std::string& sql);

// The column types of one staged_rows call: 'i' integer, 'r' real, 't' text, per column.
using StagedColumnTypes = std::string;

// The translated text with each staged_rows marker replaced by a table of its rows, `types`
// giving each call's column types. The rows come as one array per column (see
// StagedRows::toArrays): column 0 in the call's own parameter, the further columns in
// parameters numbered after the statement's own, each staged parameter's columns together.
struct StagedText {
    std::string text;
    int parameters = 0;  // the statement's own and the further columns'
    // By parameter number - 1: where the staged rows of that parameter put their column 1
    // (the others follow it); 0 for a parameter of no rows or of one column.
    std::vector<int> moreColumnsAt;
};
StagedText withStagedColumns(const ServerSql& sql, const std::vector<StagedColumnTypes>& types);

// What a new server company holds besides its tables: the case-blind collation and the
// functions the program's SQL uses under their file-engine names.
std::vector<std::string> serverSetup();

}  // namespace db
