#include "platform/db/StagedRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/StoredValue.h"

namespace db {

namespace {

// The pointer type SQLite checks on both sides of the binding.
constexpr const char* PointerType = "db::StagedRows";

// Every column the table can have, then the hidden argument.
std::string tableDeclaration()
{
    std::string sql = "CREATE TABLE x(";
    for (int i = 0; i < StagedRows::MaxColumns; ++i) sql.append("c").append(std::to_string(i)).append(", ");
    return sql + "rows HIDDEN)";
}

struct Cursor {
    sqlite3_vtab_cursor base;
    const StagedRows* rows = nullptr;
    size_t at = 0;
};

int connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** table, char**)
{
    const int rc = sqlite3_declare_vtab(db, tableDeclaration().c_str());
    if (rc != SQLITE_OK) return rc;
    auto* t = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!t) return SQLITE_NOMEM;
    std::memset(t, 0, sizeof(*t));
    *table = t;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table)
{
    sqlite3_free(table);
    return SQLITE_OK;
}

// The rows argument is required: without it the plan is refused rather than reading nothing.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn != StagedRows::MaxColumns || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (!c.usable) return SQLITE_CONSTRAINT;
        info->aConstraintUsage[i].argvIndex = 1;
        info->aConstraintUsage[i].omit = 1;
        // The rows are only known when the statement runs: said to be many, so the planner
        // reads them once, in the outer loop, and finds each one's row by its table's index,
        // never scanning them again for every row of the table they are joined with.
        info->estimatedRows = 1'000'000;
        info->estimatedCost = 1'000'000;
        // Read in staging order: an ORDER BY rowid needs no sort.
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc)
            info->orderByConsumed = 1;
        return SQLITE_OK;
    }
    return SQLITE_CONSTRAINT;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    auto* c = new (std::nothrow) Cursor();
    if (!c) return SQLITE_NOMEM;
    *cursor = &c->base;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor)
{
    delete reinterpret_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* cursor, int, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<Cursor*>(cursor);
    c->rows = argc > 0 ? static_cast<const StagedRows*>(sqlite3_value_pointer(argv[0], PointerType)) : nullptr;
    c->at = 0;
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cursor)
{
    ++reinterpret_cast<Cursor*>(cursor)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* cursor)
{
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    return !c->rows || c->at >= c->rows->rows();
}

int column(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int i)
{
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    if (i >= c->rows->columns()) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    const StagedRows::Value& v = c->rows->at(c->at, i);
    switch (v.kind) {
        case StagedRows::Value::Null:
            sqlite3_result_null(context);
            break;
        case StagedRows::Value::Integer:
            sqlite3_result_int64(context, v.integer);
            break;
        case StagedRows::Value::Real:
            sqlite3_result_double(context, v.real);
            break;
        case StagedRows::Value::Text:
            sqlite3_result_text(context, c->rows->text(v), static_cast<int>(v.size), SQLITE_TRANSIENT);
            break;
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* id)
{
    *id = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cursor)->at);
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m{};
    m.xConnect = connect;  // eponymous only: no xCreate, so no CREATE VIRTUAL TABLE of it
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

const sqlite3_module Module = makeModule();

}  // namespace

StagedRows::StagedRows(int columns) : columns_(columns)
{
    if (columns < 1 || columns > MaxColumns) throw std::invalid_argument("StagedRows: column count out of range");
}

StagedRows& StagedRows::add(std::nullptr_t)
{
    values_.push_back({});
    return *this;
}

StagedRows& StagedRows::add(int64_t v)
{
    Value value;
    value.kind = Value::Integer;
    value.integer = v;
    values_.push_back(value);
    return *this;
}

StagedRows& StagedRows::add(double v)
{
    Value value;
    value.kind = Value::Real;
    value.real = v;
    values_.push_back(value);
    return *this;
}

// Empty text is stored as NULL, as Statement::bind stores it.
StagedRows& StagedRows::add(const QString& v)
{
    if (v.isEmpty()) return add(nullptr);
    const qsizetype at = text_.size();
    // Most staged text is ASCII, whose UTF-8 is its own bytes: copied straight into the store,
    // without a converted copy of its own for every value.
    const QChar* units = v.constData();
    const qsizetype n = v.size();
    if (std::all_of(units, units + n, [](QChar c) { return c.unicode() < 0x80; })) {
        text_.resize(at + n);
        std::transform(units, units + n, text_.data() + at, [](QChar c) { return char(c.unicode()); });
    } else {
        text_.append(v.toUtf8());
    }
    if (text_.size() - at > qsizetype(std::numeric_limits<uint32_t>::max())) {
        text_.resize(at);
        throw std::length_error("StagedRows: text beyond its store");
    }
    Value value;
    value.kind = Value::Text;
    value.integer = at;
    value.size = static_cast<uint32_t>(text_.size() - at);
    values_.push_back(value);
    return *this;
}

StagedRows& StagedRows::add(const QDate& v) { return add(dateToText(v)); }

StagedRows& StagedRows::add(const QVariant& v)
{
    const StoredValue s = storedValue(v);
    switch (s.kind) {
    case StoredValue::Null: return add(nullptr);
    case StoredValue::Integer: return add(s.integer);
    case StoredValue::Real: return add(s.real);
    case StoredValue::Text: return add(s.text);
    case StoredValue::Blob: break;
    }
    throw std::invalid_argument("StagedRows: no blobs are staged");
}

void StagedRows::clear()
{
    values_.clear();
    text_.resize(0);
}

StagedColumnTypes StagedRows::columnTypes() const
{
    // A column with no value is most likely an identifier or an amount left empty: typed as a
    // whole number, it goes into those, and into a text column too.
    StagedColumnTypes types(size_t(columns_), 'i');
    std::vector<char> known(size_t(columns_), 0);
    for (size_t i = 0; i < values_.size(); ++i) {
        const size_t c = i % size_t(columns_);
        if (known[c] || values_[i].kind == Value::Null) continue;
        known[c] = 1;
        types[c] = values_[i].kind == Value::Integer ? 'i' : values_[i].kind == Value::Real ? 'r' : 't';
    }
    return types;
}

std::vector<std::string> StagedRows::toArrays() const
{
    std::vector<std::string> out(size_t(columns_), std::string(1, '{'));
    for (std::string& column : out) column.reserve(rows() * 8 + 2);
    char number[40];
    for (size_t r = 0; r < rows(); ++r)
        for (int c = 0; c < columns_; ++c) {
            std::string& array = out[size_t(c)];
            if (r) array += ',';
            const Value& v = at(r, c);
            switch (v.kind) {
            case Value::Null: array += "NULL"; break;
            case Value::Integer: array += std::to_string(v.integer); break;
            case Value::Real:
                // Not a number or infinite: no stored real is either, so it goes in as NULL.
                std::snprintf(number, sizeof number, "%.17g", v.real);
                array += std::isfinite(v.real) ? number : "NULL";
                break;
            case Value::Text:
                // Always quoted, so that braces, commas, blanks and a text "NULL" stay text.
                array += '"';
                for (const char* p = text(v), *end = p + v.size; p < end; ++p) {
                    if (*p == '"' || *p == '\\') array += '\\';
                    array += *p;
                }
                array += '"';
                break;
            }
        }
    for (std::string& column : out) column += '}';
    return out;
}

void StagedRows::bindTo(Statement& st, const char* name) const
{
    if (values_.size() % static_cast<size_t>(columns_) != 0)
        throw std::logic_error("StagedRows: the last row is not complete");
    std::string n;
    if (name[0] != ':') n.push_back(':');
    n.append(name);
    if (st.bindStaged(n, *this)) return;
    const int i = sqlite3_bind_parameter_index(st.handle(), n.c_str());
    if (i == 0) throw DbError(DbErrorKind::Other, "Parameter " + n + " tidak ada dalam perintah SQL: " + st.sql());
    sqlite3_bind_pointer(st.handle(), i, const_cast<StagedRows*>(this), PointerType, nullptr);
}

void StagedRows::writeWith(Database& db, const std::string& sql) const
{
    if (empty()) return;
    Statement st(db, sql);
    bindTo(st, ":rows");
    st.exec();
}

void StagedRows::registerOn(sqlite3* connection)
{
    if (sqlite3_create_module(connection, "staged_rows", &Module, nullptr) != SQLITE_OK)
        throw DbError(DbErrorKind::Other, std::string("staged_rows: ") + sqlite3_errmsg(connection));
}

}  // namespace db
