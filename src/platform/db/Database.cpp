#include "platform/db/Database.h"
#include "platform/db/JoinedWrites.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerStatement.h"
#include "platform/db/StagedRows.h"
#include "platform/db/StoredValue.h"
#include "platform/db/DiskErrors.h"
#include "platform/db/WriteTransaction.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "platform/db/Diagnostics.h"
#include "platform/db/Schema.h"

namespace db {

QString dateToText(const QDate& d)
{
    if (!d.isValid()) return QString();
    // Written by hand, as dateFromText reads it: the format parser costs about a microsecond a
    // value, which a run staging a date for every row feels.
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year < 1 || year > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
    const char text[10] = {char('0' + year / 1000),
                           char('0' + year / 100 % 10),
                           char('0' + year / 10 % 10),
                           char('0' + year % 10),
                           '-',
                           char('0' + month / 10),
                           char('0' + month % 10),
                           '-',
                           char('0' + day / 10),
                           char('0' + day % 10)};
    return QString::fromLatin1(text, 10);
}
QString dateTimeToText(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
QDate dateFromText(const QString& s)
{
    // The stored form 'YYYY-MM-DD' is read by hand: the format parser costs microseconds a
    // value, which reports and lists of many rows feel. Anything else goes to the parser.
    auto digit = [&s](int i) { return s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9'; };
    auto number = [&s](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) n = n * 10 + (s.at(i).unicode() - '0');
        return n;
    };
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-') && digit(0) && digit(1) &&
        digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9))
        return QDate(number(0, 4), number(5, 2), number(8, 2));
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}
QDateTime dateTimeFromText(const QString& s)
{
    if (s.size() == 10) return QDateTime(dateFromText(s), QTime(0, 0));
    return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// ---------------------------------------------------------------------------------------
// Statement

Statement::Statement(Database& db, const std::string& sql) : db_(&db), sql_(sql)
{
    if (db.server()) {
        server_ = std::make_unique<ServerStatement>(*db.server(), sql);
        return;
    }
    const int rc = sqlite3_prepare_v2(db.handle(), sql.c_str(), static_cast<int>(sql.size()), &st_, nullptr);
    if (rc != SQLITE_OK) db.raise(rc, sql);
}

Statement::~Statement() { sqlite3_finalize(st_); }

Statement::Statement(Statement&& o) noexcept
    : db_(o.db_), st_(o.st_), server_(std::move(o.server_)), sql_(std::move(o.sql_))
{
    o.st_ = nullptr;
}

// The name as the statement spells it: ":Name" unless it already starts with a marker.
static std::string parameterName(const char* name)
{
    std::string n;
    if (name[0] != '\0' && name[0] != ':' && name[0] != '@' && name[0] != '$') n.push_back(':');
    n.append(name);
    return n;
}

int Statement::index(const char* name) const
{
    const std::string n = parameterName(name);
    const int i = server_ ? server_->index(n) : sqlite3_bind_parameter_index(st_, n.c_str());
    if (i == 0) throw DbError(DbErrorKind::Other, "Parameter " + n + " tidak ada dalam perintah SQL: " + sql_);
    return i;
}

bool Statement::hasParameter(const char* name) const
{
    std::string n;
    if (name[0] != '\0' && name[0] != ':') n.push_back(':');
    n.append(name);
    if (server_) return server_->index(n) != 0;
    return sqlite3_bind_parameter_index(st_, n.c_str()) != 0;
}

bool Statement::bindStaged(const std::string& name, const StagedRows& rows)
{
    if (!server_) return false;
    const int i = server_->index(name);
    if (i == 0) throw DbError(DbErrorKind::Other, "Parameter " + name + " tidak ada dalam perintah SQL: " + sql_);
    server_->bindStaged(i, rows);
    return true;
}

std::vector<std::string> Statement::parameterNames() const
{
    if (server_) return server_->parameterNames();
    std::vector<std::string> out;
    const int n = sqlite3_bind_parameter_count(st_);
    for (int i = 1; i <= n; ++i)
        if (const char* p = sqlite3_bind_parameter_name(st_, i)) out.emplace_back(p + 1);
    return out;
}

Statement& Statement::bind(const char* name, std::nullptr_t)
{
    if (server_) {
        server_->bindNull(index(name));
        return *this;
    }
    sqlite3_bind_null(st_, index(name));
    return *this;
}

Statement& Statement::bind(const char* name, int64_t v)
{
    if (server_) {
        server_->bindInt(index(name), v);
        return *this;
    }
    sqlite3_bind_int64(st_, index(name), v);
    return *this;
}

Statement& Statement::bind(const char* name, double v)
{
    if (server_) {
        server_->bindReal(index(name), v);
        return *this;
    }
    sqlite3_bind_double(st_, index(name), v);
    return *this;
}

Statement& Statement::bind(const char* name, const QString& v)
{
    if (v.isEmpty()) return bind(name, nullptr);
    if (server_) {
        server_->bindText(index(name), v);
        return *this;
    }
    const QByteArray u = v.toUtf8();
    sqlite3_bind_text(st_, index(name), u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(const char* name, const QDate& v) { return bind(name, dateToText(v)); }
Statement& Statement::bind(const char* name, const QDateTime& v) { return bind(name, dateTimeToText(v)); }

Statement& Statement::bind(const char* name, const QByteArray& v)
{
    if (v.isNull()) return bind(name, nullptr);
    if (server_) {
        server_->bindBlob(index(name), v);
        return *this;
    }
    sqlite3_bind_blob(st_, index(name), v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}

StoredValue storedValue(const QVariant& v)
{
    StoredValue s;
    if (!v.isValid() || v.isNull()) return s;
    const auto integer = [&s](int64_t i) {
        s.kind = StoredValue::Integer;
        s.integer = i;
        return s;
    };
    const auto text = [&s](const QString& t) {
        if (!t.isEmpty()) {
            s.kind = StoredValue::Text;
            s.text = t;
        }
        return s;
    };
    if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>()) return integer(v.value<Money>().raw());
    switch (v.typeId()) {
        case QMetaType::Bool:
            return integer(v.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULongLong:
            return integer(static_cast<int64_t>(v.toLongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            s.kind = StoredValue::Real;
            s.real = v.toDouble();
            return s;
        case QMetaType::QDate:
            return text(dateToText(v.toDate()));
        case QMetaType::QDateTime:
            return text(dateTimeToText(v.toDateTime()));
        case QMetaType::QByteArray:
            s.blob = v.toByteArray();
            if (!s.blob.isNull()) s.kind = StoredValue::Blob;
            return s;
        default:
            return text(v.toString());
    }
}

Statement& Statement::bind(const char* name, const QVariant& v)
{
    const StoredValue s = storedValue(v);
    switch (s.kind) {
        case StoredValue::Null:
            return bind(name, nullptr);
        case StoredValue::Integer:
            return bind(name, s.integer);
        case StoredValue::Real:
            return bind(name, s.real);
        case StoredValue::Text:
            return bind(name, s.text);
        case StoredValue::Blob:
            return bind(name, s.blob);
    }
    return *this;
}

void Statement::clearBindings()
{
    if (server_) return server_->clearBindings();
    sqlite3_clear_bindings(st_);
}

bool Statement::step()
{
    if (server_) return server_->step();
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(st_);
    db_->raise(rc, sql_);
}

int Statement::exec()
{
    if (server_) return server_->exec();
    while (step()) {}
    const int n = sqlite3_changes(db_->handle());
    sqlite3_reset(st_);
    return n;
}

void Statement::reset()
{
    if (server_) return server_->reset();
    sqlite3_reset(st_);
}

int Statement::columnCount() const { return server_ ? server_->columnCount() : sqlite3_column_count(st_); }
std::string Statement::columnName(int i) const
{
    if (server_) return server_->columnName(i);
    const char* n = sqlite3_column_name(st_, i);
    return n ? n : "";
}

int Statement::columnIndex(const std::string& name) const
{
    const int n = columnCount();
    if (server_) {
        const QString wanted = QString::fromStdString(name);
        for (int i = 0; i < n; ++i)
            if (QString::fromStdString(server_->columnName(i)).compare(wanted, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    for (int i = 0; i < n; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(st_, i), name.c_str()) == 0) return i;
    return -1;
}

bool Statement::isNull(int i) const
{
    return server_ ? server_->isNull(i) : sqlite3_column_type(st_, i) == SQLITE_NULL;
}
int64_t Statement::getInt64(int i) const { return server_ ? server_->getInt64(i) : sqlite3_column_int64(st_, i); }
double Statement::getDouble(int i) const { return server_ ? server_->getDouble(i) : sqlite3_column_double(st_, i); }

QString Statement::getText(int i) const
{
    if (server_) return server_->getText(i);
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st_, i)) : QString();
}

QByteArray Statement::getBlob(int i) const
{
    if (server_) return server_->getBlob(i);
    const void* b = sqlite3_column_blob(st_, i);
    return b ? QByteArray(static_cast<const char*>(b), sqlite3_column_bytes(st_, i)) : QByteArray();
}

QVariant Statement::getValue(int i) const
{
    if (server_) return server_->getValue(i);
    switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(getInt64(i)));
        case SQLITE_FLOAT:
            return QVariant(getDouble(i));
        case SQLITE_TEXT:
            return QVariant(getText(i));
        case SQLITE_BLOB:
            return QVariant(getBlob(i));
        default:
            return QVariant();
    }
}

std::string Statement::originTable(int i) const
{
    if (server_) return server_->originTable(i);
    const char* t = sqlite3_column_table_name(st_, i);
    return t ? t : "";
}

std::string Statement::originColumn(int i) const
{
    if (server_) return server_->originColumn(i);
    const char* c = sqlite3_column_origin_name(st_, i);
    return c ? c : "";
}

// ---------------------------------------------------------------------------------------
// Database

Database::Database(std::unique_ptr<SQLite::Database> conn, std::string path)
    : conn_(std::move(conn)), path_(std::move(path))
{}

Database::Database(std::unique_ptr<ServerConnection> server, std::string path)
    : server_(std::move(server)), path_(std::move(path))
{}

namespace {

// What db::JoinedWrites sets for a connection: the depth from which its transactions join the
// one below (0: none do), the level of the transaction a rolled-back joined one spoiled (-1:
// none), and whether the transaction open at each depth joined.
struct JoinState {
    int joinFrom = 0;
    int spoiledLevel = -1;
    std::vector<char> joinedAt;
    uint64_t writeTransaction = 0;  // see openWriteTransaction()
};

uint64_t nextWriteTransaction()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

std::mutex joinMutex;
std::unordered_map<const Database*, JoinState> joinStates;

JoinState& joinState(const Database& db)
{
    std::lock_guard lock(joinMutex);
    return joinStates[&db];
}

void forgetJoinState(const Database& db)
{
    std::lock_guard lock(joinMutex);
    joinStates.erase(&db);
}

}  // namespace

Database::~Database() { forgetJoinState(*this); }

void Database::setSchema(const Schema* schema)
{
    schema_ = schema;
    if (server_) server_->setSchema(schema);
}

sqlite3* Database::handle() const { return conn_ ? conn_->getHandle() : nullptr; }

static bool hasSqliteHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    static const char magic[16] = "SQLite format 3";
    const QByteArray head = f.read(16);
    return head.size() == 16 && std::memcmp(head.constData(), magic, 16) == 0;
}

std::unique_ptr<Database> Database::open(const std::string& path, const Check& check)
{
    if (ServerLocation::names(path)) return openServer(path, false, check);
    return openImpl(path, false, check);
}
std::unique_ptr<Database> Database::create(const std::string& path)
{
    if (ServerLocation::names(path)) return openServer(path, true, {});
    return openImpl(path, true, {});
}

std::unique_ptr<Database> Database::openServer(const std::string& path, bool create, const Check& check)
{
    const ServerLocation where = ServerLocation::parse(path);
    if (create) ServerConnection::createDatabase(where);
    std::unique_ptr<Database> db(new Database(ServerConnection::connect(where), where.text()));
    if (create)
        for (const std::string& sql : serverSetup()) db->server_->command(sql);
    if (check) check(*db);
    return db;
}

// The number of names the file has in its file system (1 where that cannot be told).
static int linkCount(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return static_cast<int>(st.st_nlink);
#else
    (void)path;
#endif
    return 1;
}

// Marked read-only for everybody, or not writable by this user. The folder counts too: the
// write-ahead log and its index are made beside the file.
static bool cannotWrite(const QFileInfo& info)
{
    const auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

// How long opening waits for a lock another program holds before it says so.
static constexpr int OpenProbeMs = 250;
static constexpr int BusyTimeoutMs = 10000;

// Library-wide settings, made once before the first connection. SQLite's count of the memory
// it holds is read by nothing here, and keeping it takes a global lock on every allocation
// (about 4% of a large posting). Too late once the library is in use: then it stays as it is.
static void configureLibrary()
{
    static const int done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)done;
}

// Runs a step of opening `path`, turning what the engine reports into the refusal users are
// shown. A refusal already made (by a caller's check too) passes unchanged.
template <typename Step> static void refuseFailures(const std::string& path, Step step)
{
    try {
        step();
    } catch (const DbError& e) {
        switch (e.kind()) {
            case DbErrorKind::Busy:
                throw DbError::refusal(DbErrorKind::Locked, path, {}, e.sqliteCode());
            case DbErrorKind::Corrupt:
                throw DbError::refusal(DbErrorKind::Corrupt, path, e.what(), e.sqliteCode());
            case DbErrorKind::NotDatabase:
            case DbErrorKind::ReadOnly:
            case DbErrorKind::Locked:
            case DbErrorKind::NotCompanyFile:
            case DbErrorKind::OtherVersion:
                throw;
            default:
                break;
        }
        const int primary = e.sqliteCode() & 0xff;
        if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
            throw DbError::refusal(DbErrorKind::ReadOnly, path, {}, e.sqliteCode());
        throw DbError::refusal(DbErrorKind::Other, path, e.what(), e.sqliteCode());
    }
}

std::unique_ptr<Database> Database::connect(const std::string& path, int flags)
{
    std::unique_ptr<SQLite::Database> conn;
    try {
        conn = std::make_unique<SQLite::Database>(path, flags | SQLITE_OPEN_NOMUTEX, BusyTimeoutMs);
    } catch (const std::exception& e) {
        throw DbError::refusal(DbErrorKind::Other, path, e.what());
    }
    std::unique_ptr<Database> db(new Database(std::move(conn), path));
    sqlite3_extended_result_codes(db->handle(), 1);
    StagedRows::registerOn(db->handle());
    return db;
}

// The first read, with a short probe: a file another program keeps locked is refused at once,
// not after the busy timeout every later statement waits.
void Database::readSchema()
{
    sqlite3_busy_timeout(handle(), OpenProbeMs);
    const auto read = [&] {
        Statement schema(*this, "SELECT COUNT(*) FROM sqlite_master");
        schema.step();
    };
    try {
        read();
    } catch (const DbError& e) {
        // Another program recovering the log left by a crash is busy, not locking us out.
        if (e.sqliteCode() != SQLITE_BUSY_RECOVERY) throw;
        sqlite3_busy_timeout(handle(), BusyTimeoutMs);
        read();
        sqlite3_busy_timeout(handle(), OpenProbeMs);
    }
}

std::unique_ptr<Database> Database::openImpl(const std::string& path, bool create, const Check& check)
{
    configureLibrary();
    const QString qpath = QString::fromStdString(path);
    const QFileInfo info(qpath);
    const bool exists = info.exists();
    if (!exists && !create) throw DbError::refusal(DbErrorKind::NotFound, path);
    if (exists && !info.isFile()) throw DbError::refusal(DbErrorKind::NotDatabase, path);
    // An empty file would silently become a new database; only create() may do that.
    if (exists && !hasSqliteHeader(qpath) && !(create && info.size() == 0))
        throw DbError::refusal(DbErrorKind::NotDatabase, path);
    if (exists) {
        // SQLite keeps one write-ahead log per name: two names of one file would corrupt it.
        if (linkCount(qpath) > 1) throw DbError::refusal(DbErrorKind::HardLinked, path);
        if (cannotWrite(info) || cannotWrite(QFileInfo(info.absolutePath())))
            throw DbError::refusal(DbErrorKind::ReadOnly, path);
    }

    if (check) {
        // The first look writes nothing: a file the check refuses keeps every byte (a
        // rollback-journal file of another program would otherwise be switched to the log).
        std::unique_ptr<Database> look = connect(path, SQLite::OPEN_READONLY);
        refuseFailures(path, [&] {
            try {
                look->readSchema();
            } catch (const DbError& e) {
                // A journal another program left by a crash: undoing it would write the file.
                if (e.sqliteCode() != SQLITE_READONLY_ROLLBACK) throw;
                throw DbError::refusal(DbErrorKind::NotCompanyFile, path,
                                       "berisi transaksi program lain yang belum selesai", e.sqliteCode());
            }
            sqlite3_busy_timeout(look->handle(), BusyTimeoutMs);
            check(*look);
        });
    }
    std::unique_ptr<Database> db = connect(path, SQLite::OPEN_READWRITE | (create ? SQLite::OPEN_CREATE : 0));
    refuseFailures(path, [&] {
        db->readSchema();
        if (sqlite3_db_readonly(db->handle(), "main") == 1) throw DbError::refusal(DbErrorKind::ReadOnly, path);
        db->configure();
    });
    sqlite3_busy_timeout(db->handle(), BusyTimeoutMs);
    return db;
}

void Database::configure()
{
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=OFF");
    // Postings touch many pages of a few tables; a larger page cache keeps them in memory.
    exec("PRAGMA cache_size=-65536");
    // Statement journals and temporary tables stay in memory: on disk every statement of a
    // posting would spill its journal to a temporary file.
    exec("PRAGMA temp_store=MEMORY");
}

std::string quickCheck(const std::string& path)
{
    configureLibrary();
    try {
        SQLite::Database conn(path, SQLite::OPEN_READONLY | SQLITE_OPEN_NOMUTEX, BusyTimeoutMs);
        std::string verdict;
        SQLite::Statement check(conn, "PRAGMA quick_check");
        while (check.executeStep()) {
            const std::string line = check.getColumn(0).getString();
            if (line == "ok") continue;
            if (!verdict.empty()) verdict += "\n";
            verdict += line;
        }
        return verdict;
    } catch (const SQLite::Exception& e) {
        // Only damage is a verdict; a file that is gone or busy just could not be checked.
        const int primary = e.getErrorCode() & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? std::string(e.what()) : std::string();
    }
}

// The statements that open, end or mark a transaction: never guarded by a savepoint of their own.
static bool controlsTransaction(const std::string& sql)
{
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) word += char(std::toupper(sql[i++]));
    return word == "BEGIN" || word == "COMMIT" || word == "ROLLBACK" || word == "SAVEPOINT" || word == "RELEASE" ||
           word == "END";
}

// Writers take this lock for their whole transaction, as the file engine's BEGIN IMMEDIATE
// takes its write lock: one writer at a time, readers never wait.
static constexpr const char* ServerWriteLock = "SELECT pg_advisory_xact_lock(7403301)";

void Database::beginWrite()
{
    if (server_) {
        server_->command("BEGIN");
        try {
            server_->command(ServerWriteLock);
        } catch (...) {
            server_->command("ROLLBACK");
            throw;
        }
    } else {
        exec("BEGIN IMMEDIATE");
    }
    joinState(*this).writeTransaction = nextWriteTransaction();
}

uint64_t openWriteTransaction(const Database& db)
{
    return db.inTransaction() ? joinState(db).writeTransaction : 0;
}

void Database::exec(const std::string& sql)
{
    if (server_) {
        if (controlsTransaction(sql)) {
            const std::string text = toServerSql(sql).text;
            if (text.find("IMMEDIATE") != std::string::npos || text.find("immediate") != std::string::npos) {
                beginWrite();
                return;
            }
            server_->command(text);
            return;
        }
        server_->guardedCommand(toServerSql(sql).text);
        return;
    }
    char* err = nullptr;
    const int rc = sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) raise(rc, sql);
}

int64_t Database::lastInsertId() const
{
    return server_ ? server_->lastInsertId() : sqlite3_last_insert_rowid(handle());
}

int64_t Database::lastKeyGiven(const std::string& table, const std::string& column)
{
    Statement st(*this, server_ ? "SELECT GREATEST(COALESCE(MAX(" + column + "), 0), COALESCE(pg_sequence_last_value("
                                      "pg_get_serial_sequence(lower(:t), lower(:c))), 0)) FROM " + table
                                : "SELECT MAX(IFNULL(MAX(" + column + "), 0), IFNULL((SELECT seq FROM main.sqlite_sequence "
                                  "WHERE name = :t), 0)) FROM main." + table);
    st.bind(":t", table);
    if (server_) st.bind(":c", column);
    return st.step() ? st.getInt64(0) : 0;
}

void Database::setProgressHandler(int instructions, std::function<void()> tick)
{
    progress_ = std::move(tick);
    if (server_) return;  // the server reports no progress inside a statement
    if (!progress_) {
        sqlite3_progress_handler(handle(), 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        handle(), instructions,
        [](void* self) {
            static_cast<Database*>(self)->progress_();
            return 0;  // never interrupts
        },
        this);
}
int Database::changes() const { return server_ ? int(server_->changes()) : sqlite3_changes(handle()); }
bool Database::inTransaction() const
{
    return server_ ? server_->inTransaction() : sqlite3_get_autocommit(handle()) == 0;
}

bool Database::tableExists(const std::string& name) const
{
    if (server_) {
        Statement st(const_cast<Database&>(*this),
                     "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                     "AND table_name = lower(:name)");
        st.bind(":name", name);
        return st.step();
    }
    Statement st(const_cast<Database&>(*this),
                 "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :name COLLATE NOCASE");
    st.bind(":name", name);
    return st.step();
}

// The schema the server keeps a company's tables in (the connection's own).
static const std::string ServerCompanySchema = "(SELECT oid FROM pg_namespace WHERE nspname = current_schema())";

std::vector<std::pair<std::string, std::string>> Database::tableColumns(const std::string& table) const
{
    auto& self = const_cast<Database&>(*this);
    const std::string one = table.empty() ? std::string() : " AND m.name = :t COLLATE NOCASE";
    // The server's catalog, not its information schema: that shows only what the user may use.
    Statement st(self, server_ ? "SELECT c.relname, a.attname FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                                 "WHERE c.relnamespace = " + ServerCompanySchema + " AND c.relkind IN ('r', 'p') "
                                 "AND a.attnum > 0 AND NOT a.attisdropped AND NOT (a.attname = 'rowid' AND a.attidentity <> '')" +
                                     std::string(table.empty() ? "" : " AND c.relname = lower(:t)") +
                                     " ORDER BY c.relname, a.attnum"
                               : "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                 "WHERE m.type = 'table'" + one);
    if (!table.empty()) st.bind(":t", table);
    std::vector<std::pair<std::string, std::string>> out;
    while (st.step()) {
        std::string t = st.getText(0).toStdString(), c = st.getText(1).toStdString();
        // The server keeps names in lower case: the schema knows how they are written.
        if (const TableDef* def = server_ && schema_ ? schema_->table(t) : nullptr) {
            t = def->name;
            if (const ColumnDef* col = def->column(c)) c = col->name;
        }
        out.emplace_back(std::move(t), std::move(c));
    }
    return out;
}

std::vector<std::string> Database::columnsOf(const std::string& table) const
{
    std::vector<std::string> out;
    for (auto& [t, c] : tableColumns(table)) out.push_back(std::move(c));
    return out;
}

void Database::raise(int rc, const std::string& context) const
{
    const int ext = sqlite3_extended_errcode(handle());
    const std::string msg = sqlite3_errmsg(handle());
    const int primary = ext & 0xff;
    const std::string where = context.empty() ? std::string() : "\n" + context;

    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_ROWID) {
        const std::string ix = schema_ ? schema_->indexForConstraintMessage(msg) : std::string();
        throw DbError(
            DbErrorKind::Duplicate,
            "Key violation: data sudah ada" + (ix.empty() ? std::string() : " (index " + ix + ")") + ". " + msg, ext,
            ix);
    }
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        const auto dot = msg.rfind('.');
        const std::string col = dot == std::string::npos ? std::string() : msg.substr(dot + 1);
        throw DbError(DbErrorKind::Required, "Data '" + col + "' harus diisi", ext, {}, col);
    }
    if (ext == SQLITE_CONSTRAINT_CHECK || ext == SQLITE_CONSTRAINT_DATATYPE) {
        // Checks are named "<kind>_<column>" by the DDL.
        std::string col;
        const auto us = msg.find('_');
        if (ext == SQLITE_CONSTRAINT_CHECK && us != std::string::npos) col = msg.substr(us + 1);
        throw DbError(DbErrorKind::TooLong, "Nilai untuk data '" + col + "' tidak sesuai: " + msg, ext, {}, col);
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DbError(DbErrorKind::Busy, "Database sedang dipakai pengguna lain. Coba lagi sebentar lagi.", ext);
    if (primary == SQLITE_CORRUPT) throw DbError(DbErrorKind::Corrupt, "Database rusak: " + msg, ext);
    if (primary == SQLITE_FULL) throw DbError(DbErrorKind::Other, diskFullMessage(), ext);
    if (primary == SQLITE_IOERR) throw DbError(DbErrorKind::Other, diskFailureMessage(), ext);
    if (primary == SQLITE_NOTADB)
        throw DbError(DbErrorKind::NotDatabase, "File '" + path_ + "' bukan database perusahaan yang sah.", ext);
    (void)rc;
    throw DbError(DbErrorKind::Other, msg + where, ext);
}

// ---------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database& db) : db_(db), level_(db.transactionDepth())
{
    JoinState& join = joinState(db_);
    const bool joined = join.joinFrom > 0 && level_ >= join.joinFrom;
    if (joined) {
        // Joins the run's transaction: nothing to open.
    } else if (level_ == 0) {
        db_.beginWrite();
    } else {
        db_.exec("SAVEPOINT sp" + std::to_string(level_));
    }
    if (join.joinedAt.size() <= size_t(level_)) join.joinedAt.resize(size_t(level_) + 1);
    join.joinedAt[size_t(level_)] = joined;
    ++db_.transactionDepth();
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the connection ends the transaction when it closes.
            ZUVO_LOG_SWALLOWED("rolling back an unfinished transaction");
        }
    }
}

void Transaction::commit()
{
    if (!open_) return;
    JoinState& join = joinState(db_);
    const bool joined = join.joinedAt[size_t(level_)];
    if (!joined && join.spoiledLevel == level_) {
        // A write that joined this transaction failed and was abandoned: what it wrote is
        // still here, so this transaction must not keep it.
        rollback();
        throw DbError(DbErrorKind::Other, "Penulisan salah satu dokumen gagal; seluruh posting dibatalkan.");
    }
    if (joined) {
        // The run's transaction commits what this one wrote.
    } else if (level_ == 0) {
        db_.exec("COMMIT");
        joinState(db_).writeTransaction = 0;
    } else {
        db_.exec("RELEASE sp" + std::to_string(level_));
    }
    open_ = false;
    --db_.transactionDepth();
}

void Transaction::rollback()
{
    if (!open_) return;
    open_ = false;
    --db_.transactionDepth();
    JoinState& join = joinState(db_);
    if (join.joinedAt[size_t(level_)]) {
        join.spoiledLevel = join.joinFrom - 1;
        return;
    }
    if (join.spoiledLevel >= level_) join.spoiledLevel = -1;
    if (level_ == 0) {
        join.writeTransaction = 0;
        if (db_.inTransaction()) db_.exec("ROLLBACK");
    } else {
        db_.exec("ROLLBACK TO sp" + std::to_string(level_) + "; RELEASE sp" + std::to_string(level_));
    }
}

JoinedWrites::JoinedWrites(Database& db) : db_(db)
{
    // Only the outermost guard decides; one nested inside it changes nothing.
    JoinState& join = joinState(db_);
    decides_ = join.joinFrom == 0;
    if (decides_) join.joinFrom = std::max(db_.transactionDepth(), 1);
}

JoinedWrites::~JoinedWrites()
{
    if (decides_) joinState(db_).joinFrom = 0;
}

// ---------------------------------------------------------------------------------------
// CheckpointAfterRun

namespace {

int autoCheckpointPages(Database& db)
{
    if (db.isServer()) return 0;  // the server keeps its own log
    Statement st(db, "PRAGMA wal_autocheckpoint");
    return st.step() ? static_cast<int>(st.getInt64(0)) : 1000;
}

}  // namespace

CheckpointAfterRun::CheckpointAfterRun(Database& db) : db_(db), autoCheckpoint_(autoCheckpointPages(db))
{
    if (db_.isServer()) return;
    sqlite3_wal_autocheckpoint(db_.handle(), 0);
}

CheckpointAfterRun::~CheckpointAfterRun()
{
    if (db_.isServer()) return;
    sqlite3_wal_autocheckpoint(db_.handle(), autoCheckpoint_);
    // Inside an enclosing transaction that one's commit checkpoints as usual. A log busy
    // with another user's checkpoint is left to the next one; nothing is lost either way.
    if (!db_.inTransaction() && autoCheckpoint_ > 0)
        sqlite3_wal_checkpoint_v2(db_.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace db
