#pragma once
// One connection to a company file. Every dataset of the running program works through it.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/Money.h"

struct sqlite3;
struct sqlite3_stmt;
namespace SQLite { class Database; }

namespace db {

class Schema;
class Database;
class ServerConnection;
class ServerStatement;
class StagedRows;

// Text forms the file uses for dates and times (local time).
QString dateToText(const QDate& d);                 // 'YYYY-MM-DD'
QString dateTimeToText(const QDateTime& dt);        // 'YYYY-MM-DD HH:MM:SS'
QDate dateFromText(const QString& s);
QDateTime dateTimeFromText(const QString& s);

// A prepared statement with named parameters (":Name"). Values are always bound, never
// pasted into the text. An empty text binds as NULL.
class Statement {
public:
    Statement(Database& db, const std::string& sql);
    ~Statement();
    Statement(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const char* name, std::nullptr_t);
    Statement& bind(const char* name, int v) { return bind(name, static_cast<int64_t>(v)); }
    Statement& bind(const char* name, int64_t v);
    Statement& bind(const char* name, bool v) { return bind(name, static_cast<int64_t>(v ? 1 : 0)); }
    Statement& bind(const char* name, double v);
    Statement& bind(const char* name, Money v) { return bind(name, v.raw()); }
    Statement& bind(const char* name, const QString& v);
    Statement& bind(const char* name, const char* v) { return bind(name, QString::fromUtf8(v)); }
    Statement& bind(const char* name, const std::string& v) { return bind(name, QString::fromStdString(v)); }
    Statement& bind(const char* name, const QDate& v);
    Statement& bind(const char* name, const QDateTime& v);
    Statement& bind(const char* name, const QByteArray& v);
    Statement& bind(const char* name, const QVariant& v);
    // Binds staged rows for a server company (true); the file engine binds them itself.
    bool bindStaged(const std::string& name, const StagedRows& rows);
    bool hasParameter(const char* name) const;
    std::vector<std::string> parameterNames() const;
    void clearBindings();

    // Steps once: true while a row is there.
    bool step();
    // Runs to the end; returns the number of rows changed.
    int exec();
    void reset();

    int columnCount() const;
    std::string columnName(int i) const;
    int columnIndex(const std::string& name) const;   // -1 when missing (case-insensitive)
    bool isNull(int i) const;
    int64_t getInt64(int i) const;
    int getInt(int i) const { return static_cast<int>(getInt64(i)); }
    bool getBool(int i) const { return getInt64(i) != 0; }
    double getDouble(int i) const;
    Money getMoney(int i) const { return Money::fromRaw(getInt64(i)); }
    QString getText(int i) const;
    QDate getDate(int i) const { return dateFromText(getText(i)); }
    QDateTime getDateTime(int i) const { return dateTimeFromText(getText(i)); }
    QByteArray getBlob(int i) const;
    // The raw stored value: integer, real, text or blob; invalid for NULL.
    QVariant getValue(int i) const;
    // Where a result column comes from (empty for an expression).
    std::string originTable(int i) const;
    std::string originColumn(int i) const;

    // The file engine's statement; null for a server company.
    sqlite3_stmt* handle() const { return st_; }
    bool isServer() const { return server_ != nullptr; }
    const std::string& sql() const { return sql_; }

private:
    int index(const char* name) const;
    Database* db_;
    sqlite3_stmt* st_ = nullptr;
    std::unique_ptr<ServerStatement> server_;
    std::string sql_;
};

class Database {
public:
    // What a caller checks before the file is opened for writing; it refuses by throwing.
    using Check = std::function<void(Database&)>;

    // Opens an existing SQLite file. Refuses, each with its own kind and message: a missing
    // path, a file that is not an SQLite database, a file with a second (hard-linked) name, a
    // read-only file or folder, a file another program keeps locked (after a short wait) and
    // one whose schema is damaged. Nothing is ever created by this call. Damage elsewhere in
    // the file is found by quickCheck, which grows with the file and is not run here.
    // `check` runs first, on a read-only connection of its own that writes nothing (not even
    // the journal mode): a file it refuses stays byte for byte as it was. Only a file that
    // passed is opened for writing and configured (write-ahead log and the rest).
    static std::unique_ptr<Database> open(const std::string& path, const Check& check = {});
    // Opens the file, creating an empty database when there is none (new company only).
    static std::unique_ptr<Database> create(const std::string& path);
    // A path that names a server company ("postgresql://user@host:port/database", see
    // ServerLocation) opens or creates that company on its server instead: open() refuses a
    // database that is not there; create() makes it, with what the program's SQL needs there.
    ~Database();

    const std::string& path() const { return path_; }
    // The file engine's connection; null for a server company.
    sqlite3* handle() const;
    ServerConnection* server() const { return server_.get(); }
    bool isServer() const { return server_ != nullptr; }
    // Starts the outermost write transaction: no other user writes until it ends.
    void beginWrite();

    // The schema whose index names duplicate-key errors are reported with.
    void setSchema(const Schema* schema);
    const Schema* schema() const { return schema_; }

    Statement prepare(const std::string& sql) { return Statement(*this, sql); }
    // Runs one or more statements without parameters.
    void exec(const std::string& sql);
    int64_t lastInsertId() const;
    // The last key the table's AutoInc `column` handed out, even when its row is gone since
    // (0: none yet). The names are the program's own, never typed by a user.
    int64_t lastKeyGiven(const std::string& table, const std::string& column);
    int changes() const;
    // Calls `tick` every `instructions` steps of whatever statement runs, until called again with
    // an empty `tick`: progress through one long statement (lastInsertId() tells how far an
    // INSERT … SELECT got). `tick` must not run statements on the connection.
    void setProgressHandler(int instructions, std::function<void()> tick);
    bool inTransaction() const;
    bool tableExists(const std::string& name) const;
    // Every table's columns, as (table, column) in the order of their table; and one table's.
    // The server's own rowid column (see Schema::serverDdl) is not one of them.
    std::vector<std::pair<std::string, std::string>> tableColumns(const std::string& table = {}) const;
    std::vector<std::string> columnsOf(const std::string& table) const;

    // Turns the current SQLite error into a DbError (duplicate keys carry the index name).
    [[noreturn]] void raise(int rc, const std::string& context = {}) const;

    // Used by Transaction to nest savepoints inside an open transaction.
    int& transactionDepth() { return depth_; }

private:
    Database(std::unique_ptr<SQLite::Database> conn, std::string path);
    Database(std::unique_ptr<ServerConnection> server, std::string path);
    static std::unique_ptr<Database> openImpl(const std::string& path, bool create, const Check& check);
    static std::unique_ptr<Database> openServer(const std::string& path, bool create, const Check& check);
    static std::unique_ptr<Database> connect(const std::string& path, int flags);
    void readSchema();
    void configure();

    std::unique_ptr<SQLite::Database> conn_;
    std::unique_ptr<ServerConnection> server_;
    std::string path_;
    const Schema* schema_ = nullptr;
    std::function<void()> progress_;
    int depth_ = 0;
};

// SQLite's quick check of the file on a read-only connection of its own (any thread may run
// it): what was found when the file is damaged; empty when it is sound or could not be
// checked (gone, or locked past the busy timeout).
std::string quickCheck(const std::string& path);

// A write transaction. The outermost one starts with BEGIN IMMEDIATE so that a write that
// reads first never meets a lock upgrade failure; inner ones are savepoints. Anything not
// committed is rolled back when the guard goes out of scope.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Database& db_;
    int level_;
    bool open_ = true;
};

// Keeps SQLite from checkpointing the write-ahead log while a long run commits: for the
// guard's life the automatic checkpoint is off, and when it ends (outside any transaction) a
// passive checkpoint copies the log back without waiting for other users' readers. The
// commit itself still syncs the log, so durability is unchanged.
class CheckpointAfterRun {
public:
    explicit CheckpointAfterRun(Database& db);
    ~CheckpointAfterRun();
    CheckpointAfterRun(const CheckpointAfterRun&) = delete;
    CheckpointAfterRun& operator=(const CheckpointAfterRun&) = delete;

private:
    Database& db_;
    int autoCheckpoint_;
};

}  // namespace db

Q_DECLARE_METATYPE(db::Money)
