#pragma once
// Database failures. The modules tell conflicts apart by the native codes they always used:
// -8 duplicate key, -4 row changed by another user, -6 row deleted by another user.

#include <stdexcept>
#include <string>

namespace db {

enum class DbErrorKind {
    Duplicate,     // -8
    Changed,       // -4
    Deleted,       // -6
    Required,      // a required column left empty
    TooLong,       // a text longer than its column, or a number outside its range
    Busy,          // another user holds the write lock past the busy timeout
    Corrupt,       // damaged file
    NotFound,      // no file at the path
    NotDatabase,   // the file is not an SQLite database
    ReadOnly,      // the file or its folder cannot be written
    Locked,        // another program holds the file locked
    HardLinked,    // the file has more than one name (each name would get its own log)
    NotCompanyFile,   // an SQLite file without the tables and columns of a company
    OtherVersion,     // a company file of another version of the program
    Lost,             // the connection to the server went, or was given up waiting: what was being
                      // written is not written (after a commit sent, it may be: the message says so)
    Other,
};

class DbError : public std::runtime_error {
public:
    static constexpr int DuplicateKey = -8;
    static constexpr int RowChanged = -4;
    static constexpr int RowDeleted = -6;

    DbError(DbErrorKind kind, const std::string& message, int sqliteCode = 0,
            std::string indexName = {}, std::string columnName = {});

    // A company file refused at opening, with the reason users are shown for its kind
    // (`detail` adds what was found, e.g. the missing table).
    static DbError refusal(DbErrorKind kind, const std::string& path, const std::string& detail = {},
                           int sqliteCode = 0);

    // A server company's table (or counter) the connection's role may not use, as ReadOnly: what
    // the desk is told on opening and wherever the server refuses it later.
    static DbError withoutRights(const std::string& table, const std::string& path);
    // The same for a right the server names otherwise (making temporary tables, say): its words.
    static DbError withoutRight(const std::string& serverMessage, const std::string& path);

    DbErrorKind kind() const { return kind_; }
    // -8, -4 or -6 for the conflicts; -1000 minus the SQLite extended result code otherwise.
    int nativeCode() const;
    int sqliteCode() const { return sqliteCode_; }
    // The given name of the violated index (duplicates), or the column (required, too long).
    const std::string& indexName() const { return index_; }
    const std::string& columnName() const { return column_; }

private:
    DbErrorKind kind_;
    int sqliteCode_;
    std::string index_;
    std::string column_;
};

}  // namespace db
