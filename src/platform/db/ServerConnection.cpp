#include "platform/db/ServerConnection.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/db/DbError.h"
#include "platform/db/DiskErrors.h"
#include "platform/db/Schema.h"

namespace db {

namespace {

// How long a statement waits for a lock another user holds, as the file engine's busy timeout.
constexpr const char* LockTimeout = "10s";

std::string percentEncoded(const std::string& s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string field(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? v : "";
}

// Class 08, the server shutting down or restarting (57P01…57P03), and a session the server
// ended for idling in a transaction (25P03): the connection is gone either way.
bool connectionLost(const std::string& state)
{
    return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03" || state == "25P03";
}

const char* const LostMessage =
    "Hubungan ke server database terputus; yang sedang disimpan tidak tertulis. "
    "Program menghubungkan kembali dengan sendirinya: ulangi sebentar lagi.";

const char* const UnansweredMessage =
    "Server database tidak menjawab; yang sedang disimpan tidak tertulis. "
    "Program menghubungkan kembali dengan sendirinya: ulangi sebentar lagi.";

// A commit whose answer never came may have been written: the desk must look before repeating.
const char* const UnsureCommitMessage =
    "Hubungan ke server database terputus saat menyimpan; belum pasti tersimpan atau tidak. "
    "Periksa datanya sebelum mengulang.";

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The first word of a command, in capitals, and the one after it.
std::pair<std::string, std::string> leadingWords(const std::string& sql)
{
    std::pair<std::string, std::string> words;
    size_t i = 0;
    for (std::string* w : {&words.first, &words.second}) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
            *w += char(std::toupper(static_cast<unsigned char>(sql[i++])));
    }
    return words;
}

bool isIpv6(const std::string& host)
{
    // An address the system's own parser takes, and a zone naming an interface (letters,
    // digits, '.', '_', '-'): "127.0.0.1:5432" is a host with a port, not an address.
    const size_t zone = host.find('%');
    const std::string address = host.substr(0, zone);
    in6_addr parsed{};
    if (address.find(':') == std::string::npos || ::inet_pton(AF_INET6, address.c_str(), &parsed) != 1) return false;
    if (zone == std::string::npos) return true;
    const std::string name = host.substr(zone + 1);
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

bool isHostName(const std::string& host)
{
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; });
}

}  // namespace

bool isUntypedParameter(const std::string& state) { return state == "42P18" || state == "42P08"; }
bool isMistypedParameter(const std::string& state) { return state == "42883" || state == "42804"; }

// ---------------------------------------------------------------------------------------
// ServerLocation

bool ServerLocation::names(const std::string& text)
{
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

ServerLocation ServerLocation::parse(const std::string& text)
{
    char* err = nullptr;
    PQconninfoOption* options = names(text) ? PQconninfoParse(text.c_str(), &err) : nullptr;
    if (!options) {
        const std::string why = err ? err : "";
        PQfreemem(err);
        throw DbError(DbErrorKind::NotFound, "Alamat server database '" + text + "' tidak sah. " + why);
    }
    ServerLocation where;
    bool password = false;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const std::string key = o->keyword;
        if (key == "host") where.host = o->val;
        if (key == "port") where.port = o->val;
        if (key == "dbname") where.database = o->val;
        if (key == "user") where.user = o->val;
        if (key == "password" && *o->val) password = true;
        if (key == "sslmode") where.ssl = std::string(o->val).find("require") != std::string::npos ||
                                          std::string(o->val).rfind("verify", 0) == 0;
    }
    PQconninfoFree(options);
    if (password)
        throw DbError(DbErrorKind::Other, "Alamat server database tidak boleh memuat kata sandi; "
                                          "simpan kata sandi di file kata sandi PostgreSQL (~/.pgpass).");
    if (where.database.empty())
        throw DbError(DbErrorKind::NotFound, "Alamat server database '" + text + "' tidak menyebut nama database.");
    if (const std::string why = where.refusal(); !why.empty()) throw DbError(DbErrorKind::NotFound, why);
    return where;
}

std::string ServerLocation::refusal() const
{
    const bool socket = !host.empty() && host[0] == '/';
    // libpq reads a comma as a list of servers, tried one after the other.
    if (host.find(',') != std::string::npos)
        return "Nama server '" + host + "' tidak sah: tulis satu server saja, tanpa koma.";
    if (!host.empty() && !socket && !isIpv6(host) && !isHostName(host))
        return "Nama server '" + host + "' tidak sah: tulis nama server, alamat IPv4 atau IPv6, atau folder "
               "socket; port diisi di kolom Port.";
    if (socket && host.find_first_of(std::string("?#\0", 3)) != std::string::npos)
        return "Folder socket '" + host + "' tidak sah.";
    if (!port.empty()) {
        const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535) return "Port server harus angka 1 sampai 65535.";
    }
    return {};
}

std::string ServerLocation::text() const
{
    const bool socket = !host.empty() && host[0] == '/';
    std::string t = "postgresql://";
    if (!user.empty()) t.append(percentEncoded(user)).append("@");
    if (!socket && isIpv6(host)) {
        std::string address;
        for (char c : host) address += c == '%' ? std::string("%25") : std::string(1, c);
        t += "[" + address + "]";
    } else if (!socket) {
        t += percentEncoded(host);
    }
    if (!port.empty()) t.append(":").append(percentEncoded(port));
    t.append("/").append(percentEncoded(database));
    std::string query;
    if (socket) query.append("&host=").append(percentEncoded(host));
    if (ssl) query.append("&sslmode=require");
    if (!query.empty()) t.append("?").append(query, 1);
    return t;
}

// ---------------------------------------------------------------------------------------
// ServerConnection

namespace {

const char* const RefusedConnection =
    "Server database '{host}' tidak menerima hubungan: server database tidak berjalan di sana, atau portnya lain. "
    "Periksa nama server dan port; bila benar, minta pengelola server menjalankan server database.";

// What a desk that cannot connect is told first: what happened and what to do, libpq's own
// words after it. Told apart by the server's code where the server refused (it sends one), by
// libpq's words where libpq gave up itself. "{user}", "{host}" and "{database}" are the
// location's.
struct ConnectRefusal {
    const char* state;
    const char* libpqWords;
    DbErrorKind kind;
    const char* message;
};
const ConnectRefusal ConnectRefusals[] = {
    {"3D000", nullptr, DbErrorKind::NotFound, "Database '{database}' tidak ada di server."},
    {"28P01", nullptr, DbErrorKind::Other,
     "Server database menolak kata sandi pengguna '{user}'. Perbaiki kata sandinya di file kata sandi PostgreSQL "
     "(~/.pgpass) komputer ini."},
    {"28000", nullptr, DbErrorKind::Other,
     "Server database menolak pengguna '{user}': pengguna itu tidak ada di server, atau tidak diizinkan masuk dari "
     "komputer ini. Periksa nama pengguna; bila benar, minta pengelola server membuat pengguna itu atau "
     "mengizinkannya masuk (pg_hba.conf)."},
    {nullptr, "SSL was required", DbErrorKind::Other,
     "Server database '{host}' tidak menawarkan hubungan terenkripsi, padahal SSL diminta. Minta pengelola server "
     "menyalakan SSL di server, atau hilangkan centang SSL bila hubungan tanpa enkripsi diizinkan."},
    {nullptr, "no password supplied", DbErrorKind::Other,
     "Server database meminta kata sandi pengguna '{user}', tetapi file kata sandi PostgreSQL (~/.pgpass) komputer "
     "ini tidak memuatnya. Tambahkan baris untuk server ini ke file itu."},
    {nullptr, "could not translate host name", DbErrorKind::Other,
     "Nama server '{host}' tidak dikenal. Periksa nama server, atau tulis alamat IP-nya."},
    {nullptr, "Connection refused", DbErrorKind::Other, RefusedConnection},
    {nullptr, "No such file or directory", DbErrorKind::Other, RefusedConnection},   // no socket in the folder
    {nullptr, "timeout expired", DbErrorKind::Other,
     "Server database '{host}' tidak menjawab. Periksa jaringan dan nama server, lalu coba lagi."},
};

std::string replaced(std::string text, const std::string& key, const std::string& value)
{
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// The server's code in libpq's verbose message ("…failed: FATAL:  28000: role … does not exist"),
// and the message as libpq says it by default: without the code and the server's source line.
std::pair<std::string, std::string> codeAndWords(const std::string& verbose)
{
    std::string state, words;
    size_t from = 0;
    while (from < verbose.size()) {
        const size_t end = std::min(verbose.find('\n', from), verbose.size());
        std::string line = verbose.substr(from, end - from);
        from = end + 1;
        if (line.rfind("LOCATION:", 0) == 0) continue;
        const size_t at = line.find(":  ");
        if (state.empty() && at != std::string::npos && line.size() >= at + 10 && line.compare(at + 8, 2, ": ") == 0 &&
            std::all_of(line.begin() + long(at) + 3, line.begin() + long(at) + 8,
                        [](unsigned char c) { return std::isdigit(c) || std::isupper(c); })) {
            state = line.substr(at + 3, 5);
            line.erase(at + 3, 7);
        }
        if (!line.empty()) words += (words.empty() ? "" : "\n") + line;
    }
    return {state, words};
}

DbError connectionRefusal(pg_conn* conn, const ServerLocation& where, bool timedOut)
{
    std::string said = PQerrorMessage(conn);
    if (timedOut) said += "timeout expired";
    const auto [state, words] = codeAndWords(said);
    const ConnectRefusal* match = nullptr;
    for (const ConnectRefusal& r : ConnectRefusals)
        if (r.state ? state == r.state : words.find(r.libpqWords) != std::string::npos) {
            match = &r;
            break;
        }
    const char* host = PQhost(conn);
    const char* user = PQuser(conn);
    std::string message = match ? match->message : "Server database tidak dapat dihubungi.";
    message = replaced(message, "{host}", !where.host.empty() || !host ? where.host : host);
    message = replaced(message, "{user}", !where.user.empty() || !user ? where.user : user);
    message = replaced(message, "{database}", where.database);
    return DbError(match ? match->kind : DbErrorKind::Other, message + "\n(" + words + ")");
}

enum class Connected { Yes, Refused, TimedOut };

// Takes a connection libpq started to its end, as libpq's own blocking call does, within the
// connect timeout.
Connected awaitConnection(pg_conn* conn)
{
    const long long deadline = nowMs() + 1000LL * ServerConnection::timeouts().connectSeconds;
    PostgresPollingStatusType s = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (s != PGRES_POLLING_OK) {
        if (s == PGRES_POLLING_FAILED) return Connected::Refused;
        const long long left = deadline - nowMs();
        if (left <= 0) return Connected::TimedOut;
        pollfd wait{PQsocket(conn), short(s == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = wait.fd < 0 ? 1 : ::poll(&wait, 1, int(std::min<long long>(left, INT_MAX)));
        if (ready < 0 && errno != EINTR) return Connected::Refused;
        if (ready > 0) s = PQconnectPoll(conn);
    }
    return Connected::Yes;
}

// The server's notices ("… does not exist, skipping") are not for the program's users.
void quieten(pg_conn* conn) { PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr); }

// A connection to the database `where` names; throws what the desk is told when there is none.
pg_conn* connectTo(const ServerLocation& where)
{
    std::vector<const char*> keys;
    std::vector<const char*> values;
    auto add = [&](const char* k, const std::string& v) {
        if (v.empty()) return;
        keys.push_back(k);
        values.push_back(v.c_str());
    };
    add("host", where.host);
    add("port", where.port);
    add("dbname", where.database);
    add("user", where.user);
    const ServerTimeouts& t = ServerConnection::timeouts();
    const std::string encoding = "UTF8", application = "zuvo", on = "1",
                      idle = std::to_string(t.keepaliveIdleSeconds), interval = std::to_string(t.keepaliveIntervalSeconds),
                      count = std::to_string(t.keepaliveCount), userTimeout = std::to_string(t.userTimeoutMs),
                      sslmode = where.ssl ? "require" : "";
    add("client_encoding", encoding);
    add("application_name", application);
    add("sslmode", sslmode);
    // A desk whose server stops answering (a cable pulled, a machine gone) gives up in about
    // half a minute instead of waiting for the system's two hours.
    add("keepalives", on);
    add("keepalives_idle", idle);
    add("keepalives_interval", interval);
    add("keepalives_count", count);
    add("tcp_user_timeout", userTimeout);
    keys.push_back(nullptr);
    values.push_back(nullptr);
    pg_conn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!conn) throw DbError(DbErrorKind::Other, "Server database tidak dapat dihubungi: memori tidak cukup.");
    // The server's code for a refusal is in libpq's verbose message only; the statements'
    // errors are read field by field, in the default form again.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    const Connected done = awaitConnection(conn);
    if (done != Connected::Yes) {
        DbError refused = connectionRefusal(conn, where, done == Connected::TimedOut);
        PQfinish(conn);
        throw refused;
    }
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    quieten(conn);
    return conn;
}

}  // namespace

std::string sessionSettings(const ServerTimeouts& t, int serverVersion)
{
    // The server drops a desk that stopped answering as the desk drops the server, and rolls
    // back a transaction left open by a desk that went silent, so its lock is not kept.
    std::string sql = std::string("SET lock_timeout = '") + LockTimeout + "'; SET client_min_messages = warning; " +
                      "SET idle_in_transaction_session_timeout = '" + std::to_string(t.idleInTransactionSeconds) +
                      "s'; " + "SET tcp_keepalives_idle = " + std::to_string(t.keepaliveIdleSeconds) + "; " +
                      "SET tcp_keepalives_interval = " + std::to_string(t.keepaliveIntervalSeconds) + "; " +
                      "SET tcp_keepalives_count = " + std::to_string(t.keepaliveCount) + "; " +
                      "SET tcp_user_timeout = " + std::to_string(t.userTimeoutMs) + "; " +
                      // A statement the server cannot finish in time is cancelled there, answering
                      // the desk before the desk gives up waiting.
                      "SET statement_timeout = '" + std::to_string(t.statementSeconds) + "s'; ";
    // One whose desk left is cancelled too, where the server can tell (from version 14; 13
    // refuses a session that names the setting).
    if (serverVersion >= 140000)
        sql += "SET client_connection_check_interval = '" + std::to_string(t.keepaliveIdleSeconds) + "s'; ";
    // The program's statements are short: compiling one to machine code first, as the server
    // does above some cost, took longer than running it (50 ms of an 80 ms read).
    return sql + "SET jit = off";
}

ServerConnection::ServerConnection(pg_conn* conn, ServerLocation where) : conn_(conn), where_(std::move(where)) {}

ServerConnection::~ServerConnection() { PQfinish(conn_); }

std::unique_ptr<ServerConnection> ServerConnection::connect(const ServerLocation& where)
{
    std::unique_ptr<ServerConnection> c(new ServerConnection(connectTo(where), where));
    c->setUpSession();
    return c;
}

ServerTimeouts& ServerConnection::timeouts()
{
    static ServerTimeouts t;
    return t;
}

void ServerConnection::setUpSession()
{
    command(sessionSettings(timeouts(), PQserverVersion(conn_)));
    session_ = true;
}

void ServerConnection::noteTransaction()
{
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    if (s != PQTRANS_UNKNOWN && s != PQTRANS_ACTIVE) inTransaction_ = s != PQTRANS_IDLE;
}

void ServerConnection::reconnectIfLost()
{
    if (PQstatus(conn_) != CONNECTION_BAD) return;
    if (inTransaction_) throw DbError(DbErrorKind::Lost, LostMessage);
    pg_conn* fresh = nullptr;
    try {
        fresh = connectTo(where_);
    } catch (const DbError& e) {
        throw DbError(DbErrorKind::Lost,
                      std::string("Hubungan ke server database terputus dan belum dapat disambung kembali. ") + e.what());
    }
    PQfinish(conn_);
    conn_ = fresh;
    unanswered_ = false;
    prepared_.clear();
    if (session_) setUpSession();
}

std::unique_ptr<ServerConnection> ServerConnection::maintenance(const ServerLocation& where)
{
    ServerLocation server = where;
    server.database = "postgres";
    return std::unique_ptr<ServerConnection>(new ServerConnection(connectTo(server), server));
}

std::string ServerConnection::quotedName(const std::string& name) const
{
    char* quoted = PQescapeIdentifier(conn_, name.data(), name.size());
    if (!quoted) throw DbError(DbErrorKind::Other, PQerrorMessage(conn_));
    std::string out = quoted;
    PQfreemem(quoted);
    return out;
}

void ServerConnection::dropDatabase(const ServerLocation& where)
{
    auto admin = maintenance(where);
    admin->command("DROP DATABASE IF EXISTS " + admin->quotedName(where.database) + " WITH (FORCE)");
}

void ServerConnection::renameDatabase(const ServerLocation& where, const std::string& newName)
{
    auto admin = maintenance(where);
    admin->command("ALTER DATABASE " + admin->quotedName(where.database) + " RENAME TO " + admin->quotedName(newName));
}

static bool exists(ServerConnection& admin, const std::string& database)
{
    const char* name = database.c_str();
    PGresult* found = admin.query("SELECT 1 FROM pg_database WHERE datname = $1", 1, &name);
    if (PQresultStatus(found) != PGRES_TUPLES_OK) admin.raise(found, "pg_database");
    const bool there = PQntuples(found) > 0;
    PQclear(found);
    return there;
}

bool ServerConnection::databaseExists(const ServerLocation& where)
{
    auto admin = maintenance(where);
    return exists(*admin, where.database);
}

void ServerConnection::createDatabase(const ServerLocation& where, const std::string& templateName)
{
    auto admin = maintenance(where);
    if (exists(*admin, where.database)) return;
    // Plain byte order and ASCII case rules, as the file engine compares text.
    admin->command("CREATE DATABASE " + admin->quotedName(where.database) + " TEMPLATE " +
                   (templateName.empty() ? std::string("template0") : admin->quotedName(templateName)) +
                   " ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'" +
                   // A company copied whole: its files, not each page through the log (quicker
                   // for a database as small as a new company).
                   (templateName.empty() ? "" : " STRATEGY FILE_COPY"));
}

PGresult* ServerConnection::exec(const std::string& sql) { return collect(PQsendQuery(conn_, sql.c_str())); }

long long ServerConnection::answerDeadline()
{
    const ServerTimeouts& t = timeouts();
    return nowMs() + 1000LL * (t.statementSeconds + t.answerGraceSeconds);
}

PGresult* ServerConnection::collect(bool sent)
{
    if (!sent) return PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
    const long long deadline = answerDeadline();
    PGresult* last = nullptr;
    while (PGresult* r = nextResult(deadline)) {
        const bool failed = PQresultStatus(r) == PGRES_FATAL_ERROR;
        PQclear(last);
        last = r;
        if (failed && PQstatus(conn_) == CONNECTION_BAD) break;
    }
    return last ? last : PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
}

PGresult* ServerConnection::nextResult(long long deadline)
{
    // libpq's own wait has no end: a peer that keeps the connection open but passes nothing is
    // waited for for ever. So the desk waits on the socket itself and reads what comes.
    while (PQisBusy(conn_)) {
        const int socket = PQsocket(conn_);
        const long long left = deadline - nowMs();
        if (socket < 0) break;   // gone already: libpq's result says so
        if (left <= 0) {
            // Given up: the connection is closed from this side, so libpq counts it lost and the
            // server, when it hears, rolls back whatever transaction it held.
            unanswered_ = true;
            ::shutdown(socket, SHUT_RDWR);
            PQconsumeInput(conn_);
            break;
        }
        pollfd wait{socket, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<long long>(left, INT_MAX)));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && !PQconsumeInput(conn_)) break;   // lost: PQgetResult reports it
    }
    return PQgetResult(conn_);
}

PGresult* ServerConnection::query(const char* sql, int count, const char* const* values)
{
    return collect(PQsendQueryParams(conn_, sql, count, nullptr, values, nullptr, nullptr, 0));
}

void ServerConnection::command(const std::string& sql)
{
    if (PQstatus(conn_) == CONNECTION_BAD && leadingWords(sql).first == "ROLLBACK") {
        // The server undid the transaction when the connection went.
        if (leadingWords(sql).second != "TO") inTransaction_ = false;
        return;
    }
    reconnectIfLost();
    PGresult* r = exec(sql);
    noteTransaction();
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY) raise(r, sql);
    const char* n = PQcmdTuples(r);
    changes_ = n && *n ? std::atoll(n) : 0;
    PQclear(r);
}

void ServerConnection::guardedCommand(const std::string& sql)
{
    if (!inTransaction()) return command(sql);
    command("SAVEPOINT zuvo_statement");
    try {
        command(sql);
    } catch (const DbError&) {
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
            command("ROLLBACK TO SAVEPOINT zuvo_statement; RELEASE SAVEPOINT zuvo_statement");
        throw;
    }
    command("RELEASE SAVEPOINT zuvo_statement");
}

pg_result* ServerConnection::prepare(const std::string& text, const std::vector<unsigned>& types, const std::string** name)
{
    reconnectIfLost();
    std::string key = text;
    key += '\0';
    for (unsigned t : types) key += std::to_string(t) + ',';
    auto at = prepared_.find(key);
    if (at != prepared_.end()) {
        *name = &at->second;
        return nullptr;
    }
    // A failed prepare inside a transaction must not end it.
    const bool guard = inTransaction();
    if (guard) command("SAVEPOINT zuvo_prepare");
    const std::string id = std::string("z").append(std::to_string(prepared_.size() + 1));
    PGresult* r = collect(
        PQsendPrepare(conn_, id.c_str(), text.c_str(), int(types.size()), types.empty() ? nullptr : types.data()));
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        if (guard && PQtransactionStatus(conn_) == PQTRANS_INERROR)
            command("ROLLBACK TO SAVEPOINT zuvo_prepare; RELEASE SAVEPOINT zuvo_prepare");
        return r;
    }
    PQclear(r);
    if (guard) command("RELEASE SAVEPOINT zuvo_prepare");
    at = prepared_.emplace(std::move(key), id).first;
    *name = &at->second;
    return nullptr;
}

// Runs the prepared statement `name` under a savepoint of its own, so that a failed statement
// leaves the transaction as it was (the file engine undoes a failed statement alone). The
// savepoint, the statement and the savepoint's release go to the server together, in one
// round trip; after a failure the release is skipped and the caller rolls back to the
// savepoint. Returns the statement's result (a failure's when it failed); never nullptr.
template <typename Next>
static PGresult* runGuarded(pg_conn* conn, const Next& next, const std::string& name, int count,
                            const char* const* values, const int* lengths, const int* formats)
{
    PGresult* statement = nullptr;
    const auto send = [&](const char* sql) {
        return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    };
    if (PQenterPipelineMode(conn) && send("SAVEPOINT zuvo_statement") &&
        PQsendQueryPrepared(conn, name.c_str(), count, values, lengths, formats, 0) &&
        send("RELEASE SAVEPOINT zuvo_statement") && PQpipelineSync(conn)) {
        // Every result up to the sync's, the statement's (the second query's) kept.
        for (int query = 0; query < 4;) {
            PGresult* r = next();
            if (!r) {
                ++query;
                if (PQstatus(conn) == CONNECTION_BAD) break;
                continue;
            }
            const ExecStatusType s = PQresultStatus(r);
            if (s == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (query == 1 && !statement) statement = r;
            else if (query == 0 && s == PGRES_FATAL_ERROR && !statement) statement = r;  // the savepoint failed
            else PQclear(r);
        }
    }
    PQexitPipelineMode(conn);
    return statement ? statement : PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR);
}

pg_result* ServerConnection::run(const std::string& name, int count, const char* const* values, const int* lengths,
                                 const int* formats, const std::string& sqlForErrors)
{
    const bool guard = inTransaction();
    const long long deadline = answerDeadline();
    PGresult* r = guard ? runGuarded(conn_, [&] { return nextResult(deadline); }, name, count, values, lengths, formats)
                        : collect(PQsendQueryPrepared(conn_, name.c_str(), count, values, lengths, formats, 0));
    noteTransaction();
    const ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) {
        const char* n = PQcmdTuples(r);
        changes_ = n && *n ? std::atoll(n) : 0;
        return r;
    }
    if (guard && PQtransactionStatus(conn_) == PQTRANS_INERROR)
        command("ROLLBACK TO SAVEPOINT zuvo_statement; RELEASE SAVEPOINT zuvo_statement");
    raise(r, sqlForErrors);
}

pg_result* ServerConnection::describe(const std::string& name, const std::string& sqlForErrors)
{
    reconnectIfLost();
    PGresult* r = collect(PQsendDescribePrepared(conn_, name.c_str()));
    if (PQresultStatus(r) != PGRES_COMMAND_OK) raise(r, sqlForErrors);
    return r;
}

bool ServerConnection::inTransaction() const
{
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_UNKNOWN ? inTransaction_ : s != PQTRANS_IDLE;
}

int64_t ServerConnection::lastInsertId()
{
    const std::string* name = nullptr;
    if (PGresult* failed = prepare("SELECT lastval()", {}, &name)) raise(failed, "SELECT lastval()");
    try {
        const int64_t keep = changes_;
        PGresult* r = run(*name, 0, nullptr, nullptr, nullptr, "SELECT lastval()");
        const int64_t id = PQntuples(r) ? std::atoll(PQgetvalue(r, 0, 0)) : 0;
        PQclear(r);
        changes_ = keep;
        return id;
    } catch (const DbError&) {
        if (PQstatus(conn_) == CONNECTION_BAD) throw;
        return 0;  // nothing inserted with a key yet
    }
}

std::string ServerConnection::tableName(unsigned oid)
{
    if (oid == 0) return {};
    auto at = tables_.find(oid);
    if (at != tables_.end()) return at->second;
    const std::string id = std::to_string(oid);
    const char* v = id.c_str();
    PGresult* r = query("SELECT relname FROM pg_class WHERE oid = $1::oid", 1, &v);
    std::string name = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    if (schema_)
        if (const TableDef* t = schema_->table(name)) name = t->name;
    return tables_[oid] = name;
}

std::string ServerConnection::columnName(unsigned oid, int column)
{
    if (oid == 0 || column <= 0) return {};
    const std::string key = std::to_string(oid) + "." + std::to_string(column);
    auto at = columns_.find(key);
    if (at != columns_.end()) return at->second;
    const std::string id = std::to_string(oid), number = std::to_string(column);
    const char* v[2] = {id.c_str(), number.c_str()};
    PGresult* r = query("SELECT attname FROM pg_attribute WHERE attrelid = $1::oid AND attnum = $2::int", 2, v);
    std::string name = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    if (schema_)
        if (const TableDef* t = schema_->table(tableName(oid)))
            if (const ColumnDef* c = t->column(name)) name = c->name;
    return columns_[key] = name;
}

std::string ServerConnection::stateOf(const pg_result* failed) { return field(failed, PG_DIAG_SQLSTATE); }

void ServerConnection::raise(pg_result* failed, const std::string& sql) const
{
    const std::string state = field(failed, PG_DIAG_SQLSTATE);
    const std::string constraint = field(failed, PG_DIAG_CONSTRAINT_NAME);
    const std::string column = field(failed, PG_DIAG_COLUMN_NAME);
    const std::string table = field(failed, PG_DIAG_TABLE_NAME);
    std::string message = field(failed, PG_DIAG_MESSAGE_PRIMARY);
    if (message.empty()) message = PQerrorMessage(conn_);
    PQclear(failed);

    const TableDef* t = schema_ && !table.empty() ? schema_->table(table) : nullptr;
    auto spelled = [t](const std::string& c) {
        const ColumnDef* def = t ? t->column(c) : nullptr;
        return def ? def->name : c;
    };
    if (state == "23505") {
        const std::string ix = schema_ ? schema_->indexForSqliteName(constraint) : std::string();
        throw DbError(DbErrorKind::Duplicate,
                      "Key violation: data sudah ada" + (ix.empty() ? std::string() : " (index " + ix + ")") + ". " +
                          message,
                      0, ix);
    }
    if (state == "23502") {
        const std::string col = spelled(column);
        throw DbError(DbErrorKind::Required, "Data '" + col + "' harus diisi", 0, {}, col);
    }
    if (state == "23514" || state == "22001" || state == "22003") {
        // Checks are named "<kind>_<column>" by the DDL.
        const auto us = constraint.find('_');
        const std::string col = spelled(us == std::string::npos ? column : constraint.substr(us + 1));
        throw DbError(DbErrorKind::TooLong, "Nilai untuk data '" + col + "' tidak sesuai: " + message, 0, {}, col);
    }
    const bool lost = unanswered_ || connectionLost(state) || PQstatus(conn_) == CONNECTION_BAD;
    const std::string word = leadingWords(sql).first;
    if (lost && (word == "COMMIT" || word == "END")) throw DbError(DbErrorKind::Lost, UnsureCommitMessage);
    if (unanswered_) throw DbError(DbErrorKind::Lost, UnansweredMessage);
    if (state == "57014" && message.find("statement timeout") != std::string::npos)
        throw DbError(DbErrorKind::Other, std::string("Server database tidak menyelesaikan perintah dalam ") +
                                              std::to_string(timeouts().statementSeconds) +
                                              " detik; yang sedang disimpan tidak tertulis.");
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "57014")
        throw DbError(DbErrorKind::Busy, "Database sedang dipakai pengguna lain. Coba lagi sebentar lagi.");
    if (state == "42501") {
        // "permission denied for table company": the server's words end with what it refused.
        const std::string object = message.substr(message.find_last_of(' ') + 1);
        const TableDef* def = schema_ ? schema_->table(object) : nullptr;
        if (def || message.find("for table ") != std::string::npos || message.find("for sequence ") != std::string::npos)
            throw DbError::withoutRights(def ? def->name : object, where_.text());
        throw DbError::withoutRight(message, where_.text());
    }
    if (state == "XX001" || state == "XX002") throw DbError(DbErrorKind::Corrupt, "Database rusak: " + message);
    if (state == "53100") throw DbError(DbErrorKind::Other, diskFullMessage());
    if (state == "58030") throw DbError(DbErrorKind::Other, diskFailureMessage());
    if (lost) throw DbError(DbErrorKind::Lost, LostMessage);
    throw DbError(DbErrorKind::Other, message + " [" + state + "]" + (sql.empty() ? std::string() : "\n" + sql));
}

}  // namespace db
