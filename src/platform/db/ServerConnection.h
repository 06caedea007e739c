#pragma once
// A company on a PostgreSQL server: where it is, and the one connection a running program
// keeps to it. db::Database and db::Statement use this for a server company; nothing else
// does. The password is never part of a location: libpq takes it from the user's password
// file (~/.pgpass) or the server trusts the user, so no location written anywhere holds it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace db {

class Schema;

struct ServerLocation {
    std::string host;       // a name, an address or a socket folder; empty: the local socket
    std::string port;       // empty: 5432
    std::string database;
    std::string user;       // empty: the system user's name
    bool ssl = false;       // the connection must be encrypted (libpq's sslmode=require)

    // Whether `text` names a server company ("postgresql://…" or "postgres://…").
    static bool names(const std::string& text);
    // Reads "postgresql://user@host:port/database" (libpq's URI form, "?host=/folder" for a
    // socket folder). A password in the text is refused, not dropped: it must not be kept.
    static ServerLocation parse(const std::string& text);
    // "postgresql://…", each part encoded, so that what was typed names only itself.
    std::string text() const;
    // Why the host or the port cannot be part of a location (empty when both can): a host is
    // a name, an IPv4 or IPv6 address, or a socket folder; a port is a number 1…65535.
    std::string refusal() const;
};

// How soon a lost desk lets go of the company and a lost server is noticed.
struct ServerTimeouts {
    // How long a desk waits for a server to take its connection.
    int connectSeconds = 10;
    // A desk that stops answering inside a transaction is rolled back by the server after this
    // long, releasing the write lock for the others.
    int idleInTransactionSeconds = 60;
    // A connection whose peer stops answering is given up after about this long.
    int keepaliveIdleSeconds = 10, keepaliveIntervalSeconds = 5, keepaliveCount = 3;
    int userTimeoutMs = 30000;
    // The longest one statement may run on the server before the server cancels it. Far beyond
    // any statement of the program's (a posting's chunk, a report over a year's rows), so that
    // only a server that hangs reaches it.
    int statementSeconds = 300;
    // How much longer than that the desk waits for an answer before giving the connection up.
    // A server that is alive always answers first, with its own cancel; only one that cannot
    // answer (hung, or behind a network peer that stays connected but passes nothing, which
    // keepalives never notice) is waited out.
    int answerGraceSeconds = 30;
};

// The settings a company's session starts with, for a server of this version (PQserverVersion's
// number: 140000 for 14.0).
std::string sessionSettings(const ServerTimeouts& t, int serverVersion);

class ServerConnection {
public:
    // Connects; throws DbError (NotFound when the database is not there, Other otherwise), its
    // message saying in the users' words what happened and what to do, libpq's own after it.
    static std::unique_ptr<ServerConnection> connect(const ServerLocation& where);
    // The timeouts of the connections made from now on (tests shorten them).
    static ServerTimeouts& timeouts();
    // Makes the database on its server when it is not there yet (the server's own rules decide
    // who may).
    // A copy of the database `templateName` of the same server when one is named (nobody may
    // be connected to that one meanwhile).
    static void createDatabase(const ServerLocation& where, const std::string& templateName = {});
    static bool databaseExists(const ServerLocation& where);
    // A connection to the server's own database "postgres", for making and removing databases.
    static std::unique_ptr<ServerConnection> maintenance(const ServerLocation& where);
    // Removes the database and everything in it, closing other users' connections to it.
    static void dropDatabase(const ServerLocation& where);
    // Gives the database `where` names the name `newName` (refused when one has it already).
    static void renameDatabase(const ServerLocation& where, const std::string& newName);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    void setSchema(const Schema* schema) { schema_ = schema; }

    // Runs commands without parameters (several, separated by ';').
    void command(const std::string& sql);
    // The same, where a failure inside a transaction undoes only these commands.
    void guardedCommand(const std::string& sql);
    // Sets `name` to the prepared statement for `text` with these parameter types, preparing
    // it once per connection. A text the server refuses returns its failed result (the
    // caller's to raise or retry); inside a transaction the failure leaves it usable.
    pg_result* prepare(const std::string& text, const std::vector<unsigned>& types, const std::string** name);
    // Runs a prepared statement; the result belongs to the caller. Inside a transaction a
    // failed statement is undone alone, as in the file engine, and the transaction goes on.
    pg_result* run(const std::string& name, int count, const char* const* values, const int* lengths,
                   const int* formats, const std::string& sqlForErrors);

    // Runs `sql` with these text parameters, unprepared; the result, failed or not, is the
    // caller's.
    pg_result* query(const char* sql, int count, const char* const* values);

    // The columns of a prepared statement, without running it; the result is the caller's.
    pg_result* describe(const std::string& name, const std::string& sqlForErrors);

    // The parameter types a text was prepared with, by its text and the kinds of its values.
    std::unordered_map<std::string, std::vector<unsigned>> settledTypes;

    // Whether a transaction is open; after a lost connection, whether one was, until the
    // program rolls it back (a ROLLBACK then succeeds: the server has undone it already).
    bool inTransaction() const;
    int64_t changes() const { return changes_; }
    void setChanges(int64_t n) { changes_ = n; }
    int64_t lastInsertId();

    // Where a result column comes from.
    std::string tableName(unsigned oid);
    std::string columnName(unsigned oid, int column);

    // The error of a failed result (freed here) as a DbError.
    [[noreturn]] void raise(pg_result* failed, const std::string& sql) const;
    // The server's code of an error this connection raised ("23505", …), kept in DbError.
    static std::string stateOf(const pg_result* failed);

    // `name` as a quoted identifier, safe to put into a command.
    std::string quotedName(const std::string& name) const;

private:
    ServerConnection(pg_conn* conn, ServerLocation where);
    pg_result* exec(const std::string& sql);
    // The results of what was just sent, as libpq's blocking calls gather them (the last one;
    // a failed one when `sent` is false), waiting no longer than the statement limit allows.
    pg_result* collect(bool sent);
    // The server's next result, or nullptr after the last one; when the server gives no answer
    // before `deadline`, the connection is given up and a failed result returned.
    pg_result* nextResult(long long deadlineMs);
    // When the desk stops waiting for the statement it sent: now plus the limit, in ms.
    static long long answerDeadline();
    // The session's settings, after connecting and after every reconnect.
    void setUpSession();
    // Connects again when the connection was lost and no transaction was open on it; a
    // transaction that was open is the program's to roll back first. Statements prepared on
    // the lost session are prepared again as they are used.
    void reconnectIfLost();
    // Remembers whether a transaction is open, for when the connection is lost.
    void noteTransaction();

    pg_conn* conn_;
    ServerLocation where_;          // what it connected to, and connects to again
    bool session_ = false;          // setUpSession() ran: this is a company's connection
    bool inTransaction_ = false;
    bool unanswered_ = false;       // the connection was given up waiting for an answer
    const Schema* schema_ = nullptr;
    int64_t changes_ = 0;
    std::unordered_map<std::string, std::string> prepared_;
    std::unordered_map<unsigned, std::string> tables_;
    std::unordered_map<std::string, std::string> columns_;
};

// The server's code for a statement whose parameter it could not type ("42P18"), and for a
// parameter typed wrongly ("42883", "42804"): Statement retries with types of its own.
bool isUntypedParameter(const std::string& state);
bool isMistypedParameter(const std::string& state);

}  // namespace db
