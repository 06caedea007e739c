/*
 * Runs one statement written for the file engine on the server. The constructor translates the
 * text once; the bind calls store each value as text with its kind, by the 1-based number the
 * translation gave its name. run() expands any staged_rows markers for the rows now bound,
 * prepares the text through preparedName() and sends the values. step() then walks the rows of the
 * result, and the getters convert a cell's text by the server's type of its column. shape() lets
 * column names and origins be read before the statement has run, from a description of the
 * prepared text.
 */
#include "platform/db/ServerStatement.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/db/DbError.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/StagedRows.h"

namespace db {

namespace {

// The server's type numbers this side reads or names.
enum : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    NumericOid = 1700,
};

// The number N of the first "$N" in a server message, 0 when there is none.
int parameterIn(const std::string& message)
{
    // atoi stops at the first non-digit: "there is no parameter $3" gives 3, and "$x" gives 0.
    const auto at = message.find('$');
    return at == std::string::npos ? 0 : std::atoi(message.c_str() + at + 1);
}

// A kind of 'r' asks for double precision and 't' for text; any other kind, NULL included, asks
// for bigint.
unsigned guessedType(char kind)
{
    switch (kind) {
    case 'r': return Float8Oid;
    case 't': return TextOid;
    default: return Int8Oid;  // a number, or NULL where a key column is most likely
    }
}

}  // namespace

// values_ has one slot per distinct parameter name, each starting as the default (NULL) value.
ServerStatement::ServerStatement(ServerConnection& connection, const std::string& sql)
    : connection_(connection), sql_(toServerSql(sql)), original_(sql), values_(sql_.parameters.size())
{}

ServerStatement::~ServerStatement()
{
    // Both results belong to the statement; PQclear does nothing for a null result.
    PQclear(result_);
    PQclear(described_);
}

// Returns the 1-based $ number, or 0 for a name the statement does not use.
int ServerStatement::index(const std::string& name) const
{
    // "@Name" and ":Name" are one parameter here, as the translation numbers them.
    std::string wanted = name;
    if (!wanted.empty() && wanted[0] == '@') wanted[0] = ':';
    for (size_t i = 0; i < sql_.parameters.size(); ++i)
        if (sql_.parameters[i] == wanted) return int(i) + 1;
    return 0;
}

std::vector<std::string> ServerStatement::parameterNames() const
{
    std::vector<std::string> out;
    // Drops the ':' each stored name carries.
    for (const std::string& p : sql_.parameters) out.push_back(p.substr(1));
    return out;
}

void ServerStatement::bindNull(int i) { values_[size_t(i - 1)] = Value{}; }
void ServerStatement::bindInt(int i, int64_t v) { values_[size_t(i - 1)] = Value{Value::Integer, std::to_string(v)}; }

void ServerStatement::bindReal(int i, double v)
{
    char text[32];
    // Seventeen significant digits bring back the same double: 0.1 is sent as
    // "0.10000000000000001".
    std::snprintf(text, sizeof text, "%.17g", v);
    values_[size_t(i - 1)] = Value{Value::Real, text};
}

void ServerStatement::bindText(int i, const QString& v) { values_[size_t(i - 1)] = Value{Value::Text, v.toStdString()}; }

void ServerStatement::bindBlob(int i, const QByteArray& v)
{
    // The bytes stay raw; run() sends a blob in binary format.
    values_[size_t(i - 1)] = Value{Value::Blob, std::string(v.constData(), size_t(v.size()))};
}

void ServerStatement::bindStaged(int i, const StagedRows& rows)
{
    // Only a pointer to the rows is kept, so they must outlive the next run().
    Value v{Value::Staged, {}};
    v.staged = &rows;
    values_[size_t(i - 1)] = v;
}

void ServerStatement::clearBindings()
{
    for (Value& v : values_) v = Value{};
}

const std::string& ServerStatement::preparedName(const std::string& text)
{
    // Type choices are cached per text and per kinds of the bound values: zero lets the server
    // infer a type, and a blob is always bytea unless a cached list replaces it.
    std::string kinds;
    for (const Value& v : values_) kinds += v.kind;
    const std::string settledKey = text + '\0' + kinds;
    std::vector<unsigned> types(values_.size(), 0);
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].kind == Value::Blob) types[i] = ByteaOid;
    auto settled = connection_.settledTypes.find(settledKey);
    if (settled != connection_.settledTypes.end()) types = settled->second;

    // A parameter the server cannot type from the text alone (":p IS NULL OR c = :p") is
    // given the type of its value; where that is the wrong guess, the other one.
    std::vector<char> guessed(values_.size(), 0);
    int lastGuess = 0;
    // Each parameter can be guessed once and switched once, which bounds the retries.
    for (size_t attempt = 0; attempt < 2 * values_.size() + 2; ++attempt) {
        const std::string* name = nullptr;
        pg_result* failed = connection_.prepare(text, types, &name);
        if (!failed) {
            connection_.settledTypes[settledKey] = types;
            return *name;
        }
        const std::string state = ServerConnection::stateOf(failed);
        const char* message = PQresultErrorField(failed, PG_DIAG_MESSAGE_PRIMARY);
        int n = message ? parameterIn(message) : 0;
        // An operator the server cannot choose for a parameter ("-:Qty") names no parameter:
        // the one is where the server points.
        if (n == 0 && state == "42725")
            if (const char* at = PQresultErrorField(failed, PG_DIAG_STATEMENT_POSITION))
                n = parameterIn(text.substr(std::min(text.size(), size_t(std::max(1, std::atoi(at)) - 1))));
        const bool untyped = isUntypedParameter(state) || state == "42725";
        // The first guess for a parameter comes from the kind of its bound value.
        if (untyped && n > 0 && n <= int(types.size()) && !guessed[size_t(n - 1)]) {
            PQclear(failed);
            guessed[size_t(n - 1)] = 1;
            types[size_t(n - 1)] = guessedType(values_[size_t(n - 1)].kind);
            lastGuess = n;
            continue;
        }
        // A type error right after a guess switches that parameter between text and bigint, only
        // once.
        if (isMistypedParameter(state) && lastGuess > 0 && guessed[size_t(lastGuess - 1)] == 1) {
            PQclear(failed);
            guessed[size_t(lastGuess - 1)] = 2;
            unsigned& t = types[size_t(lastGuess - 1)];
            t = t == TextOid ? Int8Oid : TextOid;
            continue;
        }
        connection_.raise(failed, original_);
    }
    throw DbError(DbErrorKind::Other, "Perintah SQL tidak dapat disiapkan di server:\n" + original_);
}

StagedText ServerStatement::stagedText() const
{
    // With no staged calls the text and parameter numbers stand as translated.
    if (sql_.staged.empty()) return {sql_.text, int(values_.size()), std::vector<int>(values_.size(), 0)};
    std::vector<StagedColumnTypes> types;
    for (const ServerSql::Staged& s : sql_.staged) {
        const Value& v = values_[size_t(s.parameter - 1)];
        // A staged parameter not bound to rows gets no column types, which expands to one bigint
        // column.
        types.push_back(v.staged ? v.staged->columnTypes() : StagedColumnTypes());
    }
    return withStagedColumns(sql_, types);
}

void ServerStatement::run()
{
    PQclear(result_);
    result_ = nullptr;
    // The expanded text depends on the bound rows' column types, so it is rebuilt on every run.
    const StagedText staged = stagedText();
    const std::string& name = preparedName(staged.text);

    const size_t n = size_t(staged.parameters);
    std::vector<const char*> values(n, nullptr);
    std::vector<int> lengths(n, 0), formats(n, 0);
    // Each staged parameter's columns, kept until the statement has run.
    std::vector<std::vector<std::string>> arrays;
    // The values below point into these strings; with at most one entry per parameter the reserve
    // keeps them in place.
    arrays.reserve(values_.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        const Value& v = values_[i];
        if (v.kind == Value::Staged) {
            const std::vector<std::string>& columns = arrays.emplace_back(v.staged->toArrays());
            const size_t more = size_t(staged.moreColumnsAt[i]);
            // Column 0 goes in the parameter's own slot and column c in slot more + c - 2, since
            // more is the 1-based number of column 1: with more 5, column 1 becomes $5 and column
            // 2 $6.
            for (size_t c = 0; c < columns.size() && (c == 0 || more > 0); ++c)
                values[c == 0 ? i : more + c - 2] = columns[c].c_str();
        } else if (v.kind != Value::Null) {
            values[i] = v.text.c_str();
            lengths[i] = int(v.text.size());
            // libpq reads lengths only for binary values, so text values end at their terminator.
            formats[i] = v.kind == Value::Blob ? 1 : 0;
        }
    }
    result_ = connection_.run(name, int(n), values.data(), lengths.data(), formats.data(), original_);
    rows_ = PQntuples(result_);
    // -1 so that the first step() moves to row 0.
    row_ = -1;
    done_ = false;
}

bool ServerStatement::step()
{
    // As the file engine does, a statement stepped past its end runs again.
    if (!result_ || done_) run();
    // Once past the last row, the next step() runs the statement again.
    if (++row_ < rows_) return true;
    done_ = true;
    return false;
}

int ServerStatement::exec()
{
    run();
    // The count of changed rows is read before reset() drops the result.
    const int n = int(connection_.changes());
    reset();
    return n;
}

void ServerStatement::reset()
{
    // Bindings are kept, so the statement can run again with the same values.
    PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    rows_ = 0;
    done_ = false;
}

const pg_result* ServerStatement::shape() const
{
    if (result_) return result_;
    // Not run yet: the server describes the prepared statement without running it.
    auto& self = const_cast<ServerStatement&>(*this);
    // The description is made once, for the text expanded with the bindings present at that
    // moment.
    if (!self.described_) {
        self.described_ = connection_.describe(self.preparedName(stagedText().text), original_);
    }
    return described_;
}

int ServerStatement::columnCount() const { return PQnfields(shape()); }

std::string ServerStatement::columnName(int i) const
{
    const std::string name = PQfname(shape(), i);
    const std::string origin = originColumn(i);
    // The table column's own spelling wins when it differs from the server's lower-case name only
    // in case; otherwise a word of the statement as written, else the server's name.
    if (!origin.empty() && QString::fromStdString(origin).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
        return origin;
    auto spelled = sql_.spellings.find(name);
    return spelled == sql_.spellings.end() ? name : spelled->second;
}

const char* ServerStatement::cell(int i) const
{
    // Null for no current row, a column holding NULL, or no result yet.
    if (!result_ || row_ < 0 || row_ >= rows_ || PQgetisnull(result_, row_, i)) return nullptr;
    return PQgetvalue(result_, row_, i);
}

bool ServerStatement::isNull(int i) const { return cell(i) == nullptr; }

int64_t ServerStatement::getInt64(int i) const
{
    const char* c = cell(i);
    if (!c) return 0;
    // The server sends a boolean as 't' or 'f'.
    if (PQftype(result_, i) == BoolOid) return *c == 't' ? 1 : 0;
    char* end = nullptr;
    const long long v = std::strtoll(c, &end, 10);
    // A sum of money comes back as a decimal number; a fraction is cut, as the file engine does.
    if (end && *end == '.') return static_cast<int64_t>(std::strtod(c, nullptr));
    return v;
}

double ServerStatement::getDouble(int i) const
{
    const char* c = cell(i);
    if (!c) return 0.0;
    if (PQftype(result_, i) == BoolOid) return *c == 't' ? 1.0 : 0.0;
    return std::strtod(c, nullptr);
}

QString ServerStatement::getText(int i) const
{
    const char* c = cell(i);
    if (!c) return QString();
    if (PQftype(result_, i) == BoolOid) return QString::fromLatin1(*c == 't' ? "1" : "0");
    return QString::fromUtf8(c, PQgetlength(result_, row_, i));
}

QByteArray ServerStatement::getBlob(int i) const
{
    const char* c = cell(i);
    if (!c) return QByteArray();
    // A column of another type gives its text as bytes; bytea comes back escaped and is decoded
    // here.
    if (PQftype(result_, i) != ByteaOid) return QByteArray(c, PQgetlength(result_, row_, i));
    size_t length = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(c), &length);
    QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return out;
}

QVariant ServerStatement::getValue(int i) const
{
    const char* c = cell(i);
    if (!c) return QVariant();
    switch (PQftype(result_, i)) {
    case BoolOid:
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: return QVariant(static_cast<qlonglong>(getInt64(i)));
    case NumericOid:
        // A numeric without a point stays whole: "150" gives 150, while "1.50" gives 1.5.
        if (!std::strchr(c, '.')) return QVariant(static_cast<qlonglong>(getInt64(i)));
        return QVariant(getDouble(i));
    case Float4Oid:
    case Float8Oid: return QVariant(getDouble(i));
    case ByteaOid: return QVariant(getBlob(i));
    default: return QVariant(getText(i));
    }
}

std::string ServerStatement::originTable(int i) const { return connection_.tableName(PQftable(shape(), i)); }

std::string ServerStatement::originColumn(int i) const
{
    return connection_.columnName(PQftable(shape(), i), PQftablecol(shape(), i));
}

}  // namespace db
