/*
 * Holds a SQL statement's result as rows in memory, with a view of the rows that pass the filter,
 * a current row and an edit buffer, and tells registered listeners of resets, moves and changes.
 * Opening builds the fields from the statement's columns and then reads every row, or, for a
 * windowed list, only its keys (Window), reading the rows themselves by page through their keys as
 * they are asked for. Edits go through edit or insert, setValue, then post or cancel, and
 * checkBrowseMode ends any edit before a move or reload. Posting writes to the update table that
 * TableInfo describes, guarded by the values read, or, with cached updates, keeps originals and
 * deleted rows until applyUpdates, commitUpdates or cancelUpdates. A detail dataset takes its
 * parameters from a master's current row and reloads through MasterFollower when the master moves.
 */
#include "platform/db/Dataset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "platform/db/Diagnostics.h"
#include "platform/db/RowWriter.h"
#include "platform/db/Schema.h"
#include "platform/db/Clock.h"

namespace db {

// One row's values, indexed by result column (a field's dataIndex_); a NULL column holds an
// invalid QVariant.
struct Dataset::RowData {
    std::vector<QVariant> values;
    // As stored in the file, while a cached change of the row is pending.
    std::unique_ptr<std::vector<QVariant>> original;
    // False only for a new row not yet inserted: cancelUpdates drops such rows, and commitUpdates
    // or post sets it once the insert is written.
    bool stored = false;   // the row is in the file
    // The values a write's guard and a delete compare against: the copy taken at the first cached
    // post of the row, else the row's own values.
    const std::vector<QVariant>& storedValues() const { return original ? *original : values; }
};

// A row removed while updates are cached, kept with the index it had in rows_ so cancelUpdates can
// put it back and applyUpdates can delete it by its stored values.
struct Dataset::Deleted {
    std::unique_ptr<RowData> row;
    size_t rowsPos;
};

// What a post writes: the update table's columns present in the result, its key, and the
// columns the writer treats specially.
struct Dataset::TableInfo {
    // Null when the result has no single table known to the schema; canModify is then false.
    const TableDef* table = nullptr;
    std::vector<std::pair<std::string, int>> columns;   // column name → value index
    std::vector<std::pair<std::string, int>> key;
    // Index of the UpdateNo column, which afterWrite raises by one after an update; -1 when the
    // table has none in the result.
    int updateNo = -1;
    // Index of the table's auto-increment column, filled from the file's last insert id after an
    // insert that left it empty.
    int autoInc = -1;
    int givenKey = -1;   // the key column the write gives (setKeyGivenAtWrite)
};

// A hash from key text to row that findIn builds for exact searches on one list of fields; it
// starts at the highest version, so its first use always builds it, and it is rebuilt whenever
// version differs from the dataset's version_.
struct Dataset::LookupIndex {
    quint64 version = std::numeric_limits<quint64>::max();
    QHash<QString, int> rows;   // key text → first row
};

// Doubles every inner quote, so a name holding a quote stays one identifier: a"b becomes "a""b".
static QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Memory for the arrays a list holds an entry of per row: handed out zeroed and untouched,
// and an element made without a value is left as it is, so the system provides a page only
// when something is first written to it (a million rows of which a screenful was read cost
// next to nothing).
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    // No state: every instance frees what any other allocated, which equality returning true
    // declares to the containers.
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        // calloc checks n * sizeof(T) for overflow and returns null on it or on lack of memory,
        // which becomes bad_alloc as the standard allocator would throw.
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    // Value construction with no arguments is default-initialisation, which writes nothing for
    // scalars, so a resize to a million entries leaves the calloc'd zeros and untouched pages in
    // place.
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// Fills `v` with n copies of `value`. A long list's entries are asked for in huge pages where
// the system gives them on request: a million rows' entries then come in a few page faults,
// not in thousands.
template <typename T>
static void assignLarge(std::vector<T>& v, size_t n, const T& value)
{
    // Only a buffer too small is replaced: dropping the old one before reserving avoids holding
    // both, and the advice is given to the new block alone.
    if (v.capacity() < n) {
        v = std::vector<T>();
        v.reserve(n);
#ifdef __linux__
        constexpr uintptr_t huge = uintptr_t(2) << 20;
        const uintptr_t at = reinterpret_cast<uintptr_t>(v.data());
        // Only whole 2 MiB pages inside the buffer get the advice: data at 0x1001000 holding 8 MiB
        // gives begin 0x1200000 and end 0x1800000, so 6 MiB are advised and the ragged edges are
        // left as they are.
        const uintptr_t begin = (at + huge - 1) & ~(huge - 1);
        const uintptr_t end = (at + n * sizeof(T)) & ~(huge - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
    }
    // Writes every element, so the pages are touched here whatever the allocator does.
    v.assign(n, value);
}

// The open rows of a windowed dataset: their keys in order, the map from key to row, the
// page reads' statement and the pages held, most recent last. A statement that ends in an
// ORDER BY on its result's columns has its keys read block by block as rows are asked for,
// each block from a neighbour whose order values are known (a keyset read), so opening a
// long list reads its count and its first block only; any other statement has every key
// read when it opens.
struct Dataset::Window {
    // A term of the list's order: a column of the result, its collation and direction.
    struct Term {
        // Index of the result column the term orders by, the same index the row values use.
        int column;
        QString collate;
        bool desc;
    };
    // One block read fetches keys for this many rows; nearestKnown and readBlock divide rows by
    // it.
    static constexpr int BlockRows = 4 * PageRows;   // keys read at once
    // An order term's expression as the order compares it: with its collation.
    static QString collated(const QString& expression, const Term& t);
    // "ORDER BY" the order's terms, each named by `name` (its place in the order), in the
    // order or reversed.
    static QString orderBy(const std::vector<Term>& order, bool reversed, const std::function<QString(size_t)>& name);

    QString statement;                 // as it was opened: every page is read with the same text
    QHash<QString, QVariant> params;   // and the same parameters
    QStringList columns;               // the result's columns as the statements around it name them
    // The list's key fields in key order; every key vector in the window holds one value per field
    // in this order.
    std::vector<Field*> keys;
    bool intKey = false;               // one integer key: held as numbers
    // One entry per row; kNoKey marks a place whose key is not known (a new row before its post,
    // or a place a block read found no row for).
    std::vector<qint64, ZeroedAllocator<qint64>> intKeys;
    std::vector<QVariant> keyValues;   // otherwise keys.size() values per row
    // Read by block: the statement without its ORDER BY, the order (the key fields last, so
    // no two rows tie), which rows' keys are read (empty: all), and the order values of rows
    // at the edges of reads.
    QString base;
    // Holds at least the key fields as terms, so the order is total and keyset conditions never
    // skip or repeat a row.
    std::vector<Term> order;
    // One byte per row, non-zero once its key is read; empty when the keys were all read at open,
    // so byBlock is false and isKnown is true for every row.
    std::vector<unsigned char, ZeroedAllocator<unsigned char>> known;
    std::vector<int> knownInBlock;   // rows read per block, so a search skips unread blocks whole
    bool blockCountsValid = false;   // false once rows were added or removed
    // Key text to order values for rows at the edges of reads and rows placed from the file;
    // orderValuesOf looks here before asking the file.
    QHash<QString, std::vector<QVariant>> edges;
    std::vector<QVariant> wanted;   // before a refresh: the key of the row to come back to
    // Integer keys close together: row = dense[key - denseBase] (-1: none); else the hashes.
    qint64 denseBase = 0;
    // Dense table used only when every key was read at open and the integer keys lie close
    // together; rowOf checks it before the hashes.
    std::vector<int> dense;
    QHash<qint64, int> rowOfInt;
    QHash<QString, int> rowOfText;
    bool mapValid = false;             // false once rows were added or removed
    // Page numbers whose rows are held, least recently read first; fetchPage moves a page to the
    // back when it reads it and drops pages from the front.
    std::deque<int> pages;

    // For keys of several fields keyValues holds keys.size() values per row, so 3 rows of a
    // two-field key are 6 values.
    size_t keyCount() const { return intKey ? intKeys.size() : keyValues.size() / keys.size(); }
    // A field of the result in a statement around the list's: an unknown name in quotes
    // would be taken for a text.
    QString column(const Field* f) const { return quoted(columns[f->dataIndex_]); }
    // Whether that name says which column: the server names a column the statement repeats
    // alike both times (the file engine adds a suffix).
    bool namedOnce(const Field* f) const
    {
        // Counted without case, as SQL compares names: two result columns "Code" and "code" make
        // neither one named once.
        const QString& name = columns[f->dataIndex_];
        return std::count_if(columns.begin(), columns.end(), [&](const QString& c) {
                   return c.compare(name, Qt::CaseInsensitive) == 0;
               }) == 1;
    }
    QVariant keyValue(size_t row, size_t key) const;
    std::vector<QVariant> keyOf(size_t row) const;
    // Builds the map, the first row of a key winning; false when a key names several rows.
    bool buildMap();
    int rowOf(Dataset& ds, const std::vector<QVariant>& key);

    // Reading by block.
    // The list's order from the statement's ORDER BY when every term is a column of the
    // result, the key fields added last; false otherwise.
    bool takeOrder(const QString& text, const std::vector<Field*>& fields);
    void noteEdges(const std::vector<std::vector<QVariant>>& rows);
    // Known has entries only when the list was longer than one block at open.
    bool byBlock() const { return !known.empty(); }
    // What the rows are read from: the statement, without its ORDER BY when it has the order.
    const QString& source() const { return base.isEmpty() ? statement : base; }
    bool isKnown(size_t row) const { return known.empty() || known[row]; }
    // The nearest row read from `from` on, going by `step` (-1 or 1); -1 or the count when none.
    int nearestKnown(int from, int step);
    QString orderSql(bool reversed) const;
    // Conditions (ORed) on the rows after `at` in the order (before it when reversed), each
    // usable with an index, with the values they bind.
    QStringList after(const std::vector<QVariant>& at, bool reversed, std::vector<QVariant>& binds) const;
    // Up to `limit` rows' keys and order values after `at` (from the first row without it),
    // skipping `offset` rows, in the order or reversed.
    std::vector<std::vector<QVariant>> readRuns(Dataset& ds, const std::vector<QVariant>* at, bool reversed,
                                                int offset, int limit) const;
    // False when an earlier row holds the key.
    bool setKey(size_t row, const std::vector<QVariant>& values);
    bool mapKey(size_t row);
    bool orderValuesOf(Dataset& ds, size_t row, std::vector<QVariant>& values);
    std::optional<std::vector<QVariant>> orderValuesInFile(Dataset& ds, const std::vector<QVariant>& key) const;
    // Reads the keys of the unread rows around `row` within its block.
    void readBlock(Dataset& ds, int row);
    // A key not read yet: its row from the count of rows before it in the file.
    int placeFromFile(Dataset& ds, const std::vector<QVariant>& key);
    // The expression that counts the rows before a row of these order values, in one pass
    // over the rows (the conditions on their own would send SQLite through an index and the
    // table by turns); empty when none can be.
    QString countBefore(const std::vector<QVariant>& values, std::vector<QVariant>& binds) const;
    // Puts a key read from the file at its row; -1 when another key was read there (the file
    // changed since the list opened).
    int place(int row, const std::vector<QVariant>& key, const std::vector<QVariant>& values);
};

// Listens on the master for the detail: a reset or a move of the master always reloads the detail,
// while a change of a linked field, or of the whole record, reloads it only when the master's
// values differ from the detail's parameters.
class Dataset::MasterFollower : public DatasetListener {
public:
    explicit MasterFollower(Dataset& detail) : d_(detail) {}
    void datasetReset(Dataset&) override { d_.followMaster(false); }
    void currentChanged(Dataset&) override { d_.followMaster(false); }
    void recordChanged(Dataset&, const Field* f) override
    {
        // A null field means the whole record changed (a post, a cancel, a new row), so any linked
        // value may differ.
        if (!f) return d_.followMaster(true);
        for (const auto& [detail, masterField] : d_.links_)
            if (masterField.compare(f->name(), Qt::CaseInsensitive) == 0) return d_.followMaster(true);
    }
    // Clears the detail's pointer so its destructor does not remove its listener from a dataset
    // that is gone.
    void datasetDestroyed(Dataset&) override { d_.master_ = nullptr; }

private:
    Dataset& d_;
};

// Parameter and field names are kept lower-cased, so every lookup by name ignores case.
static QString lower(const QString& s) { return s.toLower(); }

// SQLite's own case-insensitive compare, the one it uses for table and column names.
static bool iequals(const std::string& a, const std::string& b) { return sqlite3_stricmp(a.c_str(), b.c_str()) == 0; }

// The parameters a windowed read adds to the statement.
static constexpr std::string_view kOwnParam = "_window";

// The i-th parameter a windowed read adds, e.g. ownParam(3) gives ":_window3"; bindNamed skips
// every name starting with kOwnParam.
static std::string ownParam(size_t i)
{
    std::string name = ":";
    name.append(kOwnParam);
    name.append(std::to_string(i));
    return name;
}

// Every error of this file goes through here as a DbError carrying its kind and, for a field's
// value, the field's name as column.
[[noreturn]] static void fail(const QString& message, DbErrorKind kind = DbErrorKind::Other,
                              const QString& column = {})
{
    throw DbError(kind, message.toStdString(), 0, {}, column.toStdString());
}

template <typename F>
void Dataset::notify(F f)
{
    // Walks a copy, so a listener may add or remove listeners from its callback; one removed
    // earlier in the round is not called, and one added during it waits for the next event.
    const std::vector<DatasetListener*> copy = listeners_;
    for (DatasetListener* l : copy)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(l);
}

Dataset::Dataset(Database& db) : db_(&db) {}

Dataset::~Dataset()
{
    // The follower is detached from the master before listeners hear of the destruction, so the
    // master never calls into a dataset being destroyed.
    if (master_) master_->removeListener(follower_.get());
    notify([this](DatasetListener* l) { l->datasetDestroyed(*this); });
}

void Dataset::addListener(DatasetListener* l)
{
    // A listener added twice is held once, so it gets one call per event.
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void Dataset::removeListener(DatasetListener* l) { std::erase(listeners_, l); }

// ---------------------------------------------------------------------------------------
// Parameters

void Dataset::setParam(const QString& name, const QVariant& value)
{
    QString n = name;
    // ":CustId" and "custid" name the same parameter: the colon is dropped and the name
    // lower-cased, and a later value replaces an earlier one.
    if (n.startsWith(QLatin1Char(':'))) n.remove(0, 1);
    params_.insert(lower(n), value);
}

// An absent parameter gives an invalid QVariant; hasParam tells it apart from one set to NULL.
QVariant Dataset::param(const QString& name) const { return params_.value(lower(name)); }
bool Dataset::hasParam(const QString& name) const { return params_.contains(lower(name)); }
void Dataset::clearParams() { params_.clear(); }

// Binds every parameter the statement names from `params`; the ones the windowed reads
// add are bound by them.
static void bindNamed(Statement& st, const QHash<QString, QVariant>& params)
{
    // The statement's names come without the colon, which the bind below adds back; any name with
    // no value set fails before anything is read.
    for (const std::string& name : st.parameterNames()) {
        if (name.starts_with(kOwnParam)) continue;
        const auto it = params.constFind(lower(QString::fromStdString(name)));
        if (it == params.cend())
            fail(QStringLiteral("Parameter '%1' belum diisi.").arg(QString::fromStdString(name)));
        st.bind((":" + name).c_str(), *it);
    }
}

void Dataset::bindParams(Statement& st) const { bindNamed(st, params_); }

// ---------------------------------------------------------------------------------------
// Fields

Field& Dataset::fieldEntry(const QString& name)
{
    // One Field per name, whatever its case, created on first use and owned by allFields_ for the
    // dataset's life, so pointers in fields_ and byName_ stay valid across reopens.
    if (Field* f = byName_.value(lower(name))) return *f;
    allFields_.push_back(std::unique_ptr<Field>(new Field(*this, name)));
    Field* f = allFields_.back().get();
    byName_.insert(lower(name), f);
    return *f;
}

Field& Dataset::declareField(const QString& name) { return fieldEntry(name); }

// A declared type is kept over the schema's at every open; a size of zero or less leaves the size
// as it was.
Field& Dataset::declareField(const QString& name, ColType type, int size)
{
    Field& f = fieldEntry(name);
    f.type_ = type;
    f.typeDeclared_ = true;
    if (size > 0) f.setSize(size);
    return f;
}

Field& Dataset::addCalculatedField(const QString& name, ColType type, std::function<QVariant(const Record&)> calc,
                                   int size)
{
    Field& f = fieldEntry(name);
    // A calculated field may not take the name of a column the open statement returns; a field
    // already calculated may be redefined.
    if (f.kind_ == FieldKind::Data && f.dataIndex_ >= 0)
        fail(QStringLiteral("Field '%1' sudah ada dalam hasil perintah SQL.").arg(name));
    const bool present = std::find(fields_.begin(), fields_.end(), &f) != fields_.end();
    f.kind_ = FieldKind::Calculated;
    f.type_ = type;
    f.typeDeclared_ = true;
    f.size_ = size;
    f.calc_ = std::move(calc);
    // When the dataset is closed the field joins fields_ at the next open, after the data columns.
    if (isActive() && !present) fields_.push_back(&f);
    return f;
}

Field& Dataset::addLookupField(const QString& name, ColType type, const QString& keyFields, Dataset& source,
                               const QString& sourceKeyFields, const QString& resultField, int size)
{
    Field& f = addCalculatedField(name, type, {}, size);
    f.kind_ = FieldKind::Lookup;
    // Splits on ';', trims and drops empty parts: "A; B;" gives A and B.
    const auto split = [](const QString& s) {
        QStringList out;
        for (const QString& p : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << p.trimmed();
        return out;
    };
    f.lookupKeys_ = split(keyFields);
    f.sourceKeys_ = split(sourceKeyFields);
    f.lookupSource_ = &source;
    f.lookupResult_ = resultField;
    return f;
}

Field* Dataset::findField(const QString& name) const
{
    Field* f = byName_.value(lower(name));
    if (!f) return nullptr;
    // A data field the current statement does not return (declared, or left from an earlier
    // statement) counts as absent.
    if (f->kind_ == FieldKind::Data && f->dataIndex_ < 0) return nullptr;
    return f;
}

Field& Dataset::field(const QString& name) const
{
    Field* f = findField(name);
    if (!f) fail(QStringLiteral("Field '%1' tidak ada.").arg(name));
    return *f;
}

std::vector<Field*> Dataset::fieldList(const QString& names) const
{
    std::vector<Field*> out;
    // Fails on the first name that is not a field; spaces around each name are ignored.
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out.push_back(&field(n.trimmed()));
    return out;
}

void Dataset::buildFields(Statement& st)
{
    // Every data field's index is reset first, so fields of an earlier statement drop out of
    // findField until the new statement returns them again.
    for (auto& f : allFields_)
        if (f->kind_ == FieldKind::Data) f->dataIndex_ = -1;
    fields_.clear();
    const Schema* schema = db_->schema();
    const int n = st.columnCount();
    QHash<QString, int> seen;
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromStdString(st.columnName(i));
        // A repeated column name (two joined tables' DeletedAt) gets a suffix.
        const int count = seen.value(lower(name));
        seen.insert(lower(name), count + 1);
        // Repeats are counted without case: columns "Id", "Id", "id" become Id, Id_1 and id_2.
        if (count > 0) name += QLatin1Char('_') + QString::number(count);
        Field& f = fieldEntry(name);
        if (f.kind_ != FieldKind::Data)
            fail(QStringLiteral("Field '%1' sudah ada dalam hasil perintah SQL.").arg(name));
        f.dataIndex_ = i;
        f.originTable_ = st.originTable(i);
        f.originColumn_ = st.originColumn(i);
        const TableDef* t = schema && !f.originTable_.empty() ? schema->table(f.originTable_) : nullptr;
        const ColumnDef* c = t ? t->column(f.originColumn_) : nullptr;
        // Schema facts fill the type, size and required flag only where the caller set none of
        // them.
        if (c) {
            if (!f.typeDeclared_) f.type_ = c->type;
            if (!f.sizeSet_) f.size_ = c->size;
            if (!f.requiredSet_) f.required_ = c->required;
        }
        fields_.push_back(&f);
    }
    // fields_ holds the data columns first, in column order, so fields_[i] for i below
    // dataColumns_ is the i-th column; conversions relies on this, and calculated fields follow.
    dataColumns_ = n;
    undecided_.clear();
    for (Field* f : fields_)
        if (!f->typeDeclared_ && f->originColumn_.empty()) undecided_.push_back(f);
    for (auto& f : allFields_)
        if (f->kind_ != FieldKind::Data) fields_.push_back(f.get());
    // The write mapping depends on the fields, so it is rebuilt on its next use.
    tableInfo_.reset();
}

// Dates as the file keeps them, read without the cost of a general parser.
static int digits(const unsigned char* p, int n)
{
    // Any character that is not a digit gives -1: "2025" gives 2025, "20x5" gives -1, which no
    // QDate accepts.
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

static QDate readDate(const unsigned char* t, int n)
{
    // The fast path takes "YYYY-MM-DD" at the start, e.g. "2025-03-15 10:20:30" gives 15 March
    // 2025; any other form, or an impossible date, goes through dateFromText.
    if (n >= 10 && t[4] == '-' && t[7] == '-') {
        const QDate d(digits(t, 4), digits(t + 5, 2), digits(t + 8, 2));
        if (d.isValid()) return d;
    }
    return dateFromText(QString::fromUtf8(reinterpret_cast<const char*>(t), n));
}

static QDateTime readDateTime(const unsigned char* t, int n)
{
    const QDate d = readDate(t, n);
    if (!d.isValid()) return {};
    // The time is read only when a space and two colons stand where "YYYY-MM-DD HH:MM:SS" puts
    // them; otherwise the time is midnight.
    if (n >= 19 && t[10] == ' ' && t[13] == ':' && t[16] == ':')
        return QDateTime(d, QTime(digits(t + 11, 2), digits(t + 14, 2), digits(t + 17, 2)));
    return QDateTime(d, QTime(0, 0));
}

namespace {
// One code per result column, one byte each, chosen once per read rather than per value.
enum Conv : unsigned char { Int, Bool, Float, Cur, Date, DateTime, Text, Blob, Raw };
}

// How each result column is read; the expressions nobody declared are left to the rows.
std::vector<unsigned char> Dataset::conversions() const
{
    const int n = dataColumns_;
    std::vector<unsigned char> conv(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Field* f = fields_[static_cast<size_t>(i)];
        // A column whose type nobody knows keeps what the statement gives (Raw), so decideTypes
        // can judge it from its values.
        const bool known = f->typeDeclared_ || !f->originColumn_.empty();
        Conv c = Raw;
        if (known) {
            switch (f->type_) {
            case ColType::Integer:
            case ColType::SmallInt:
            case ColType::AutoInc: c = Int; break;
            case ColType::Boolean: c = Bool; break;
            case ColType::Float: c = Float; break;
            case ColType::Currency: c = Cur; break;
            case ColType::Date: c = Date; break;
            case ColType::DateTime: c = DateTime; break;
            case ColType::String: c = Text; break;
            case ColType::Graphic: c = Blob; break;
            }
        }
        conv[static_cast<size_t>(i)] = c;
    }
    return conv;
}

// A server company's row, read through the statement (the file engine's is read straight from
// SQLite below, which lists of many rows feel).
static void readServerRow(Statement& st, const std::vector<unsigned char>& conv, std::vector<QVariant>& values)
{
    for (int i = 0; i < static_cast<int>(conv.size()); ++i) {
        // A NULL column is left as the invalid QVariant the row starts with.
        if (st.isNull(i)) continue;
        QVariant& v = values[static_cast<size_t>(i)];
        switch (conv[static_cast<size_t>(i)]) {
        case Int: v = QVariant(static_cast<qlonglong>(st.getInt64(i))); break;
        case Bool: v = QVariant(st.getInt64(i) != 0); break;
        case Float: v = QVariant(st.getDouble(i)); break;
        case Cur: {
            const QVariant raw = st.getValue(i);
            // Currency is held in raw units; a stored REAL is rounded to the nearest unit, e.g.
            // 1234.6 gives 1235.
            v = moneyValue(raw.typeId() == QMetaType::Double ? Money::fromRaw(std::llround(raw.toDouble()))
                                                             : Money::fromRaw(st.getInt64(i)));
            break;
        }
        case Date: {
            const QDate d = dateFromText(st.getText(i));
            if (d.isValid()) v = QVariant(d);
            break;
        }
        case DateTime: {
            const QDateTime d = dateTimeFromText(st.getText(i));
            if (d.isValid()) v = QVariant(d);
            break;
        }
        case Text: v = QVariant(st.getText(i)); break;
        case Blob: v = QVariant(st.getBlob(i)); break;
        case Raw: v = st.getValue(i); break;
        }
    }
}

std::unique_ptr<Dataset::RowData> Dataset::readRow(Statement& st, const std::vector<unsigned char>& conv) const
{
    // A null handle means the statement does not run on SQLite, so the row is read through the
    // statement's own getters.
    sqlite3_stmt* h = st.handle();
    const int n = static_cast<int>(conv.size());
    auto r = std::make_unique<RowData>();
    // Rows read here are in the file, so a later edit updates rather than inserts them.
    r->stored = true;
    r->values.resize(static_cast<size_t>(n));
    if (!h) {
        readServerRow(st, conv, r->values);
        return r;
    }
    for (int i = 0; i < n; ++i) {
        const int type = sqlite3_column_type(h, i);
        if (type == SQLITE_NULL) continue;
        QVariant& v = r->values[static_cast<size_t>(i)];
        switch (conv[static_cast<size_t>(i)]) {
        case Int: v = QVariant(static_cast<qlonglong>(sqlite3_column_int64(h, i))); break;
        case Bool: v = QVariant(sqlite3_column_int64(h, i) != 0); break;
        case Float: v = QVariant(sqlite3_column_double(h, i)); break;
        case Cur:
            v = moneyValue(type == SQLITE_FLOAT ? Money::fromRaw(std::llround(sqlite3_column_double(h, i)))
                                                : Money::fromRaw(sqlite3_column_int64(h, i)));
            break;
        case Date: {
            // The text is fetched before its byte count, the order SQLite requires for the count
            // to describe that text.
            const QDate d = readDate(sqlite3_column_text(h, i), sqlite3_column_bytes(h, i));
            if (d.isValid()) v = QVariant(d);
            break;
        }
        case DateTime: {
            const QDateTime d = readDateTime(sqlite3_column_text(h, i), sqlite3_column_bytes(h, i));
            if (d.isValid()) v = QVariant(d);
            break;
        }
        case Text: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
            // The explicit byte count keeps the whole value, embedded NUL characters included.
            v = QVariant(QString::fromUtf8(t, sqlite3_column_bytes(h, i)));
            break;
        }
        case Blob: v = QVariant(st.getBlob(i)); break;
        case Raw: v = st.getValue(i); break;
        }
    }
    return r;
}

std::vector<std::unique_ptr<Dataset::RowData>> Dataset::readRows(Statement& st)
{
    const std::vector<unsigned char> conv = conversions();
    std::vector<std::unique_ptr<RowData>> rows;
    while (st.step()) rows.push_back(readRow(st, conv));
    // Types of undeclared expressions are settled from the rows just read.
    decideTypes(rows);
    return rows;
}

// An expression nobody declared takes the type of the first value it holds.
void Dataset::decideTypes(const std::vector<std::unique_ptr<RowData>>& rows, size_t from)
{
    // A field is dropped from undecided_ once a non-null value decides its type; one NULL in every
    // row from `from` on keeps String for now and is judged again when fetchPage reads more rows.
    std::erase_if(undecided_, [&](Field* f) {
        f->type_ = ColType::String;
        for (size_t i = from; i < rows.size(); ++i) {
            const QVariant& v = rows[i]->values[static_cast<size_t>(f->dataIndex_)];
            if (v.isNull()) continue;
            switch (v.typeId()) {
            // Only these three types are told apart: a value 5 read as LongLong makes the field
            // Integer, and anything else makes it String.
            case QMetaType::LongLong: f->type_ = ColType::Integer; break;
            case QMetaType::Double: f->type_ = ColType::Float; break;
            case QMetaType::QByteArray: f->type_ = ColType::Graphic; break;
            default: f->type_ = ColType::String; break;
            }
            return true;
        }
        return false;
    });
}

// ---------------------------------------------------------------------------------------
// Opening

void Dataset::open()
{
    // Opening an open dataset does nothing and calls no hooks; afterOpen then afterScroll run
    // after the first load.
    if (isActive()) return;
    load(false);
    if (afterOpen) afterOpen(*this);
    if (afterScroll) afterScroll(*this);
}

void Dataset::refresh()
{
    if (!isActive()) return open();
    // Any edit ends first, posted when modified, so the reload reads what was written.
    checkBrowseMode();
    load(true);
}

void Dataset::load(bool keepPosition)
{
    // A detail's parameters come from the master's current row before the statement is bound.
    if (master_) paramsFromMaster();
    // Where to come back to: the current row's key, else its position.
    const QStringList keys = keepPosition ? keyFields() : QStringList();
    QVariantList keyValues;
    const int oldRow = keepPosition ? cur_ : 0;
    // The key is taken before discardRows empties the rows, from the edit buffer if one is open.
    if (!keys.isEmpty() && cur_ >= 0)
        for (const QString& k : keys) keyValues << current().value(k);

    const QString text = statementText();
    // The statement is prepared and bound while the old rows are still held, so a bad text or a
    // missing parameter throws with the dataset unchanged.
    Statement st(*db_, text.toStdString());
    bindParams(st);

    const bool wasActive = isActive();
    discardRows();
    // The wanted key rides in an otherwise empty window; readKeys takes it out and may count its
    // position in the same query as the rows.
    if (windowed_ && !keyValues.isEmpty()) {
        // A long list counts the rows before this one as it counts its rows.
        window_ = std::make_unique<Window>();
        window_->wanted.assign(keyValues.begin(), keyValues.end());
    }
    try {
        buildFields(st);
        if (!readKeys(text)) rows_ = readRows(st);
        st.reset();   // the read ends here: no snapshot stays open
    } catch (...) {
        rows_.clear();
        window_.reset();
        view_.clear();
        notify([this](DatasetListener* l) { l->datasetReset(*this); });
        if (wasActive) notify([this](DatasetListener* l) { l->stateChanged(*this); });
        throw;
    }
    state_ = DatasetState::Browse;
    // A windowed read has already sized view_ with empty slots, so only a full read builds the
    // view here.
    if (!window_) rebuildView();
    if (!view_.empty()) {
        cur_ = 0;
        if (!keyValues.isEmpty()) {
            int found = -1;
            try {
                // Windowed, the key is found through the key map or placed from the file, so no
                // row is read to find it.
                found = findRow(keys.join(QLatin1Char(';')), keyValues);
            } catch (const DbError&) {
                // The statement no longer holds the key fields: keep the position.
            }
            // Without the key, the old position is kept within range: row 120 of a list now 100
            // rows long becomes 99.
            cur_ = found >= 0 ? found : std::clamp(oldRow, 0, recordCount() - 1);
        }
    }
    bof_ = cur_ <= 0;
    eof_ = view_.empty();
    announceReset();
}

void Dataset::discardRows()
{
    // Listeners hear before the rows go, so they can drop what they hold of them.
    notify([this](DatasetListener* l) { l->datasetAboutToReset(*this); });
    state_ = DatasetState::Inactive;
    rows_.clear();
    view_.clear();
    window_.reset();
    deleted_.clear();
    insertedIds_.clear();
    buffer_.clear();
    modified_ = false;
    cur_ = -1;
    bof_ = eof_ = true;
    changed();
}

void Dataset::announceReset()
{
    // Reset comes before the state and current row, so a view rebuilds before it reads the new
    // position.
    notify([this](DatasetListener* l) { l->datasetReset(*this); });
    notify([this](DatasetListener* l) { l->stateChanged(*this); });
    notify([this](DatasetListener* l) { l->currentChanged(*this); });
}

void Dataset::close()
{
    if (!isActive()) return;
    // An edit in progress is not posted: discardRows drops its buffer.
    if (beforeClose) beforeClose(*this);
    discardRows();
    announceReset();
}

void Dataset::rebuildView()
{
    view_.clear();
    view_.reserve(rows_.size());
    for (auto& r : rows_)
        if (!filter_ || filter_(Record(*this, &r->values))) view_.push_back(r.get());
    changed();
}

void Dataset::requireActive() const
{
    if (!isActive()) fail(QStringLiteral("Data belum dibuka."));
}

QString Dataset::updateTable() const
{
    if (!updateTable_.isEmpty()) return updateTable_;
    std::string table;
    // Only one origin table may appear among the data fields: two different ones give an empty
    // name and so no writes; case is ignored.
    for (const Field* f : fields_) {
        if (f->kind_ != FieldKind::Data || f->originTable_.empty()) continue;
        if (table.empty()) table = f->originTable_;
        else if (!iequals(table, f->originTable_)) return {};
    }
    return QString::fromStdString(table);
}

void Dataset::setUpdateTable(const QString& table)
{
    updateTable_ = table;
    tableInfo_.reset();
}

void Dataset::setKeyFields(const QString& fields)
{
    keyFields_.clear();
    for (const QString& p : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) keyFields_ << p.trimmed();
    tableInfo_.reset();
}

QStringList Dataset::keyFields() const
{
    // An explicit list is returned as given; unknown names fail later, in fieldList.
    if (!keyFields_.isEmpty()) return keyFields_;
    // The primary key of the update table, or of the table the first column comes from.
    std::string table = updateTable().toStdString();
    if (table.empty())
        for (const Field* f : fields_)
            if (f->kind_ == FieldKind::Data && !f->originTable_.empty()) {
                table = f->originTable_;
                break;
            }
    const Schema* schema = db_->schema();
    const TableDef* t = schema && !table.empty() ? schema->table(table) : nullptr;
    const IndexDef* pk = t ? t->primary() : nullptr;
    if (!pk) return {};
    QStringList out;
    for (const std::string& col : pk->columns) {
        const Field* match = nullptr;
        for (const Field* f : fields_)
            if (f->kind_ == FieldKind::Data && iequals(f->originTable_, t->name) && iequals(f->originColumn_, col)) {
                match = f;
                break;
            }
        // A primary key column the result does not return leaves the list with no key at all.
        if (!match) return {};
        out << match->name();
    }
    return out;
}

const Dataset::TableInfo& Dataset::tableInfo() const
{
    // Built on first use and kept until buildFields, setUpdateTable, setKeyFields or
    // setKeyGivenAtWrite resets it.
    if (tableInfo_) return *tableInfo_;
    auto ti = std::make_unique<TableInfo>();
    const QString table = updateTable();
    const Schema* schema = db_->schema();
    ti->table = schema && !table.isEmpty() ? schema->table(table.toStdString()) : nullptr;
    if (ti->table) {
        for (const Field* f : fields_) {
            // Only result columns that come from the update table and exist in its schema are
            // written.
            if (f->kind_ != FieldKind::Data || f->dataIndex_ < 0 || !iequals(f->originTable_, ti->table->name)) continue;
            const ColumnDef* c = ti->table->column(f->originColumn_);
            if (!c) continue;
            const bool mapped = std::any_of(ti->columns.begin(), ti->columns.end(),
                                            [&](const auto& p) { return p.first == c->name; });
            // A table column returned twice is written from its first field.
            if (mapped) continue;
            ti->columns.emplace_back(c->name, f->dataIndex_);
            if (c->type == ColType::AutoInc) ti->autoInc = f->dataIndex_;
            if (iequals(c->name, "UpdateNo")) ti->updateNo = f->dataIndex_;
            if (!keyGivenAtWrite_.isEmpty() && iequals(c->name, keyGivenAtWrite_.toStdString()))
                ti->givenKey = f->dataIndex_;
        }
        const auto columnIndex = [&](const std::string& col) {
            for (const auto& [name, idx] : ti->columns)
                if (iequals(name, col)) return idx;
            return -1;
        };
        std::vector<std::string> keyCols;
        if (!keyFields_.isEmpty()) {
            // Explicit key fields give their origin columns; names that are not fields are
            // skipped.
            for (const QString& k : keyFields_)
                if (const Field* f = findField(k)) keyCols.push_back(f->originColumn_);
        } else if (const IndexDef* pk = ti->table->primary()) {
            keyCols = pk->columns;
        }
        for (const std::string& col : keyCols) {
            const int idx = columnIndex(col);
            // A key column the write mapping lacks clears the whole key, so keyRow refuses updates
            // and deletes instead of matching rows by part of a key.
            if (idx < 0) {
                ti->key.clear();
                break;
            }
            // The schema's spelling of the column name is what the writes use.
            ti->key.emplace_back(ti->table->column(col)->name, idx);
        }
    }
    tableInfo_ = std::move(ti);
    return *tableInfo_;
}

void Dataset::setKeyGivenAtWrite(const QString& field)
{
    keyGivenAtWrite_ = field;
    tableInfo_.reset();
}

void Dataset::refuseWriteWhen(const QString& column, const QVariant& value)
{
    const std::string name = column.toStdString();
    // One refused value per column, compared without case; a later call replaces the value, and
    // writeUpdate and writeDelete hand the list to the writer.
    for (auto& [c, v] : refusedWhen_)
        if (iequals(c, name)) {
            v = value;
            return;
        }
    refusedWhen_.emplace_back(name, value);
}

bool Dataset::canModify() const { return isActive() && !readOnly_ && tableInfo().table != nullptr; }

void Dataset::requireModifiable() const
{
    requireActive();
    if (!canModify()) fail(QStringLiteral("Data ini hanya dapat dibaca."));
}

// ---------------------------------------------------------------------------------------
// Navigation

Record Dataset::current() const
{
    // While editing, the buffer is the current record, so readers see values not yet posted; with
    // no current row the record is invalid.
    if (isEditing()) return Record(*this, &buffer_);
    if (cur_ < 0) return Record(*this, nullptr);
    return Record(*this, &rowAt(cur_)->values);
}

Record Dataset::record(int row) const
{
    // A row outside the view gives an invalid record rather than an error; a windowed row may be
    // read from the file here.
    if (row < 0 || row >= recordCount()) return Record(*this, nullptr);
    if (row == cur_ && isEditing()) return Record(*this, &buffer_);
    return Record(*this, &rowAt(row)->values);
}

void Dataset::forEachRow(const std::function<void(const Record&)>& visit) const
{
    // Unwindowed, the visit goes through the view, so the filter applies and the row being edited
    // shows its buffer.
    if (!window_) {
        for (int row = 0; row < recordCount(); ++row) visit(record(row));
        return;
    }
    const Window& w = *window_;
    // Windowed, the whole statement is read again in the list's order and each row lives only
    // during its visit, so the edit buffer and rows not yet written are not seen.
    Statement st(*db_, (w.base.isEmpty() ? w.statement
                                         : "SELECT * FROM (\n" + w.base + "\n) " + w.orderSql(false)).toStdString());
    bindNamed(st, w.params);
    const std::vector<unsigned char> conv = conversions();
    while (st.step()) {
        const std::unique_ptr<RowData> r = readRow(st, conv);
        visit(Record(*this, &r->values));
    }
    st.reset();   // the read ends here
}

void Dataset::scrolled()
{
    notify([this](DatasetListener* l) { l->currentChanged(*this); });
    if (afterScroll) afterScroll(*this);
}

void Dataset::moveTo(int row)
{
    requireActive();
    if (view_.empty()) return;
    row = std::clamp(row, 0, recordCount() - 1);
    // Moving to the current row while browsing notifies nobody.
    if (row == cur_ && !isEditing()) return;
    checkBrowseMode();
    // Clamped again because ending the edit may remove a row: cancelling an insert at row 10 of 11
    // leaves 10 rows, so row 10 becomes 9.
    row = std::clamp(row, 0, recordCount() - 1);
    cur_ = row;
    bof_ = eof_ = false;
    scrolled();
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    // An empty view leaves no current row, with both bof and eof set.
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    scrolled();
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    // On an empty view this makes the current row -1.
    cur_ = recordCount() - 1;
    eof_ = true;
    bof_ = view_.empty();
    scrolled();
}

void Dataset::next()
{
    requireActive();
    checkBrowseMode();
    if (cur_ + 1 < recordCount()) {
        ++cur_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        // At the last row only eof is set; listeners hear nothing.
        eof_ = true;
    }
}

void Dataset::prior()
{
    requireActive();
    checkBrowseMode();
    if (cur_ > 0) {
        --cur_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        // At the first row only bof is set; listeners hear nothing.
        bof_ = true;
    }
}

// ---------------------------------------------------------------------------------------
// Locate and lookup

static QString keyText(const QVariant& v)
{
    // Each value is tagged by type so values of different types never meet: integer 5 gives "i5"
    // and text "5" gives "s5", true gives "b1" while 1 gives "i1", and NULL has a marker of its
    // own.
    if (v.isNull()) return QStringLiteral("\x01");
    if (isMoney(v)) return QLatin1Char('m') + QString::number(v.value<Money>().raw());
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return QLatin1Char('i') + QString::number(v.toLongLong());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("b1") : QStringLiteral("b0");
    // Seventeen digits give back the exact double, so two different doubles never share a text.
    case QMetaType::Double: return QLatin1Char('d') + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return QLatin1Char('D') + v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return QLatin1Char('T') + v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QByteArray: return QLatin1Char('x') + QString::fromLatin1(v.toByteArray().toHex());
    default: return QLatin1Char('s') + v.toString();
    }
}

int Dataset::findIn(const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options) const
{
    // One value per field, in the same order.
    if (fields.size() != static_cast<size_t>(values.size()))
        fail(QStringLiteral("Jumlah nilai pencarian tidak sesuai dengan jumlah field."));
    QVariantList wanted;
    for (size_t i = 0; i < fields.size(); ++i) {
        try {
            // Values are brought to each field's type first, so the text "5" finds an integer 5.
            wanted << coerce(*fields[i], values[static_cast<qsizetype>(i)]);
        } catch (const DbError&) {
            return -1;   // a value the field cannot hold matches nothing
        }
    }
    if (window_) return findInWindow(fields, wanted, options);

    if (!options.caseInsensitive && !options.partialKey) {
        QString name;
        for (const Field* f : fields) name += lower(f->name()) + QLatin1Char(';');
        // The index is keyed by the lower-cased field names joined with ';', e.g. "custid;date;",
        // one per field combination searched.
        std::shared_ptr<LookupIndex>& ix = indexes_[name];
        if (!ix) ix = std::make_shared<LookupIndex>();
        if (ix->version != version_) {
            ix->rows.clear();
            ix->rows.reserve(static_cast<qsizetype>(view_.size()));
            // Walking backwards, each key's earliest row is inserted last and wins, as a forward
            // scan would find it.
            for (int row = recordCount() - 1; row >= 0; --row) {
                const Record r(*this, &view_[static_cast<size_t>(row)]->values);
                QString key;
                for (const Field* f : fields) key += keyText(r.value(*f)) + QChar(0x1f);
                ix->rows.insert(key, row);   // walking backwards leaves the first row
            }
            ix->version = version_;
        }
        QString key;
        for (const QVariant& v : wanted) key += keyText(v) + QChar(0x1f);
        return ix->rows.value(key, -1);
    }

    // Case-insensitive and partial searches test each row in view order.
    for (int row = 0; row < recordCount(); ++row)
        if (matches(Record(*this, &view_[static_cast<size_t>(row)]->values), fields, wanted, options)) return row;
    return -1;
}

bool Dataset::matches(const Record& r, const std::vector<Field*>& fields, const QVariantList& wanted,
                      LocateOptions options) const
{
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant have = r.value(*fields[i]);
        const QVariant& want = wanted[static_cast<qsizetype>(i)];
        bool match;
        // Text fields compare as text, a partial key matching a prefix ("AB" matches "ABC"); a
        // NULL wanted value, and every other type, goes through sameValue.
        if (fields[i]->type_ == ColType::String && !want.isNull()) {
            const QString text = have.toString();
            match = options.partialKey ? text.startsWith(want.toString(), cs) : text.compare(want.toString(), cs) == 0;
        } else {
            match = sameValue(have, want);
        }
        if (!match) return false;
    }
    return true;
}

int Dataset::findRow(const QString& fields, const QVariantList& values, LocateOptions options) const
{
    // A closed dataset finds nothing without an error; an unknown field name still fails.
    if (!isActive()) return -1;
    return findIn(fieldList(fields), values, options);
}

bool Dataset::locate(const QString& fields, const QVariantList& values, LocateOptions options)
{
    requireActive();
    // Ending an edit may post, so the search runs over the rows as written.
    checkBrowseMode();
    const int row = findRow(fields, values, options);
    if (row < 0) return false;
    // Finding the current row leaves position and notifications alone.
    if (row != cur_) {
        cur_ = row;
        bof_ = eof_ = false;
        scrolled();
    }
    return true;
}

bool Dataset::locate(const QString& field, const QVariant& value, LocateOptions options)
{
    return locate(field, QVariantList{value}, options);
}

QVariant Dataset::lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultField) const
{
    const int row = findRow(keyFields, keyValues);
    // An exact match only; no row gives a null value. The row is read through rowAt, so a windowed
    // page may be read.
    return row < 0 ? QVariant() : Record(*this, &rowAt(row)->values).value(resultField);
}

QVariant Dataset::lookup(const QString& keyField, const QVariant& keyValue, const QString& resultField) const
{
    return lookup(keyField, QVariantList{keyValue}, resultField);
}

void Dataset::setFilter(std::function<bool(const Record&)> predicate)
{
    // The edit ends before the predicate changes, so the posted row is judged by the new filter.
    if (isActive()) checkBrowseMode();
    filter_ = std::move(predicate);
    if (!isActive()) return;
    if (windowed_) {
        // A predicate needs every row in memory; without one the rows are read by page again.
        load(false);
        scrolled();
        return;
    }
    notify([this](DatasetListener* l) { l->datasetAboutToReset(*this); });
    rebuildView();
    // The view changes under the position, so the first row becomes current.
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notify([this](DatasetListener* l) { l->datasetReset(*this); });
    scrolled();
}

void Dataset::clearFilter()
{
    // Without a filter this does nothing, and no reset reaches listeners.
    if (filter_) setFilter({});
}

// ---------------------------------------------------------------------------------------
// Windowed reading

// A key that is not known yet (a new row before its post).
static constexpr qint64 kNoKey = std::numeric_limits<qint64>::min();

// A key as one text, each part tagged by keyText and followed by the unit separator, the same form
// findIn's index uses: key {5, "A"} gives i5, separator, sA, separator.
static QString keyTextOf(const std::vector<QVariant>& key)
{
    QString text;
    for (const QVariant& v : key) text += keyText(v) + QChar(0x1f);
    return text;
}

namespace {

// A token of a statement's text at its outer level: a word or a name in quotes (without
// them), or one character; a bracketed part stands as one "(", a string as one "'".
struct SqlToken {
    // Offset of the token in the statement's text; outerOrderBy cuts the statement there.
    qsizetype begin = 0;
    QString word;
    bool quoted = false;
    QChar symbol;
    bool isKeyword(const char* keyword) const
    {
        // A quoted name is never a keyword, so a column named "Order" in quotes does not start an
        // ORDER BY.
        return !quoted && word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
};

// Letters, digits, '_' and '$' make up words.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

std::vector<SqlToken> outerTokens(const QString& text)
{
    std::vector<SqlToken> out;
    const qsizetype n = text.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Line comments run to the end of the line and block comments to their close, or to the
        // end of the text when unclosed.
        if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype e = text.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        SqlToken t;
        t.begin = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (text[i] == close) {
                    // A doubled closing quote inside quotes is one quote character; a ']' is never
                    // doubled that way.
                    if (close != QLatin1Char(']') && i + 1 < n && text[i + 1] == close) {
                        t.word += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.word += text[i++];
            }
            // A string literal keeps no text: it stands as one "'" token, so its content is never
            // taken for a keyword.
            if (c == QLatin1Char('\'')) {
                t.word.clear();
                t.symbol = c;
            } else {
                t.quoted = true;
            }
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(text[i])) t.word += text[i++];
        } else {
            t.symbol = c;
            ++i;
            if (c == QLatin1Char('(')) {
                // A nested "(" and every ")" only change the depth; "f(x)" thus leaves the tokens
                // f and "(".
                if (depth++ > 0) continue;
            } else if (c == QLatin1Char(')')) {
                --depth;
                continue;
            }
        }
        // "SELECT a FROM t ORDER BY f(x), b" gives SELECT, a, FROM, t, ORDER, BY, f, (, the comma
        // and b.
        if (depth == 0 || (t.symbol == QLatin1Char('(') && depth == 1)) out.push_back(std::move(t));
    }
    return out;
}

// The statement's closing ORDER BY: where it begins and its terms' tokens; nothing when it
// has none or anything but terms follows it (LIMIT, OFFSET).
struct OuterOrder {
    qsizetype begin = -1;
    std::vector<std::vector<SqlToken>> terms;
};

std::optional<OuterOrder> outerOrderBy(const QString& text)
{
    std::vector<SqlToken> tokens = outerTokens(text);
    // A closing semicolon would end the last term, so it is dropped first.
    if (!tokens.empty() && tokens.back().symbol == QLatin1Char(';')) tokens.pop_back();
    size_t at = tokens.size();
    // Searched from the end, so the statement's last outer ORDER BY is taken and one inside
    // brackets is never seen.
    for (size_t i = tokens.size(); i-- > 1;)
        if (tokens[i - 1].isKeyword("ORDER") && tokens[i].isKeyword("BY")) {
            at = i - 1;
            break;
        }
    if (at == tokens.size()) return std::nullopt;
    OuterOrder order;
    order.begin = tokens[at].begin;
    order.terms.emplace_back();
    for (size_t i = at + 2; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        // A LIMIT or OFFSET after the order would bound the rows a keyset read goes over, so such
        // a statement is not read by block.
        if (t.isKeyword("LIMIT") || t.isKeyword("OFFSET")) return std::nullopt;
        if (t.symbol == QLatin1Char(',')) order.terms.emplace_back();
        else order.terms.back().push_back(t);
    }
    // A trailing or doubled comma leaves an empty term, and the order is refused.
    for (const auto& term : order.terms)
        if (term.empty()) return std::nullopt;
    return order;
}

bool isPlainName(const QString& s)
{
    // Only ASCII words that do not start with a digit pass, so a collation spliced into the SQL is
    // always one plain name, e.g. NOCASE.
    if (s.isEmpty() || s[0].isDigit()) return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128 && isWordChar(c); });
}

// Binds a value read raw from the file as it was read (an empty text stays a text).
void bindRaw(Statement& st, const std::string& name, const QVariant& v)
{
    sqlite3_stmt* h = st.handle();
    if (!h) {
        // A server company: a text read raw is never empty (the file stores none), so the
        // statement's own binding keeps it as read.
        if (st.hasParameter(name.c_str())) st.bind(name.c_str(), v);
        return;
    }
    // A name the statement lacks gives index 0 and nothing is bound.
    const int i = sqlite3_bind_parameter_index(h, name.c_str());
    if (i <= 0) return;
    // Each value is bound in the storage class it was read in, so a comparison against the column
    // matches exactly; any other type, NULL included, binds NULL.
    switch (v.typeId()) {
    case QMetaType::LongLong: sqlite3_bind_int64(h, i, v.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(h, i, v.toDouble()); break;
    case QMetaType::QString: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(h, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(h, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_null(h, i); break;
    }
}

}  // namespace

bool Dataset::Window::takeOrder(const QString& text, const std::vector<Field*>& fields)
{
    // Each term must be [qualifier .] name [COLLATE name] [ASC | DESC]; anything else (an
    // expression, a number, NULLS FIRST) refuses the order.
    const std::optional<OuterOrder> parsed = outerOrderBy(text);
    if (!parsed) return false;
    std::vector<Term> terms;
    for (const std::vector<SqlToken>& t : parsed->terms) {
        size_t i = 0;
        QString qualifier;
        // The qualifier is taken only to check it; the name alone picks the column.
        if (t.size() >= 3 && t[1].symbol == QLatin1Char('.')) {
            qualifier = t[0].word;
            i = 2;
        }
        const QString name = t[i].word;
        // A bracketed part or a string has no word, so such a term is refused.
        if (name.isEmpty()) return false;
        ++i;
        Term term{-1, {}, false};
        if (i + 1 < t.size() && t[i].isKeyword("COLLATE")) {
            if (!isPlainName(t[i + 1].word)) return false;
            term.collate = t[i + 1].word;
            i += 2;
        }
        if (i < t.size() && (t[i].isKeyword("ASC") || t[i].isKeyword("DESC"))) term.desc = t[i++].isKeyword("DESC");
        // Any token left over means the term is more than a column.
        if (i != t.size()) return false;
        // One column of the result by that name (of that origin when qualified).
        int byName = 0, byOrigin = 0;
        for (const Field* f : fields) {
            if (f->originColumn().size() && QString::fromStdString(f->originColumn()).compare(name, Qt::CaseInsensitive) == 0)
                ++byOrigin;
            if (f->name().compare(name, Qt::CaseInsensitive) != 0) continue;
            // A qualified name must be the field's origin column too, e.g. d.Date names a result
            // column called Date that comes from a column Date.
            if (!qualifier.isEmpty() &&
                QString::fromStdString(f->originColumn()).compare(name, Qt::CaseInsensitive) != 0)
                return false;
            // A calculated or lookup field has no column the file can order by.
            if (f->kind_ != FieldKind::Data) return false;
            term.column = f->dataIndex_;
            ++byName;
        }
        // Exactly one result field by the name, and for a qualified name exactly one by origin, so
        // two joined tables' Date columns cannot make the term ambiguous.
        if (byName != 1 || term.column < 0 || (!qualifier.isEmpty() && byOrigin != 1)) return false;
        terms.push_back(term);
    }
    // Missing key fields are appended ascending: ORDER BY Date DESC with key Id gives the terms
    // Date descending, then Id ascending.
    for (const Field* k : keys)
        if (std::none_of(terms.begin(), terms.end(), [&](const Term& t) { return t.column == k->dataIndex_; }))
            terms.push_back({k->dataIndex_, {}, false});
    order = std::move(terms);
    // Base is the text before ORDER BY, so reads can put their own order, conditions and limits
    // around it.
    base = text.left(parsed->begin);
    return true;
}

// Reads the keys of the statement's rows in its order: all of them, or by block when the
// order allows it and the list is longer than a block. False when the rows cannot be read
// by page: the caller then reads them all.
bool Dataset::readKeys(const QString& text)
{
    std::vector<QVariant> wanted;
    // The key a refresh wants back comes out of the window load left, and window_ is empty from
    // here, so an early return leaves no window behind.
    if (window_) wanted = std::exchange(window_, nullptr)->wanted;
    // Without windowing, with a filter or with cached updates, every row is read and held.
    if (!windowed_ || filter_ || cached_) return false;
    auto w = std::make_unique<Window>();
    for (const QString& name : keyFields()) {
        Field* f = findField(name);
        // Each key field must be a result column; otherwise the rows cannot be fetched by key.
        if (!f || f->kind_ != FieldKind::Data || f->dataIndex_ < 0) return false;
        w->keys.push_back(f);
    }
    if (w->keys.empty()) return false;
    w->statement = text;
    w->params = params_;
    const QString all = QStringLiteral("SELECT * FROM (\n") + text + QStringLiteral("\n)");
    try {
        // A repeated column is named differently there than in the fields.
        Statement names(*db_, all.toStdString());
        // A different column count means the wrapped statement is not the same result; then every
        // row is read.
        if (names.columnCount() != dataColumns_) return false;
        for (int i = 0; i < dataColumns_; ++i) w->columns << QString::fromStdString(names.columnName(i));
    } catch (const DbError&) {
        return false;   // a statement that cannot stand inside another one is read whole
    }
    const std::vector<unsigned char> conv = conversions();
    // A single key field read as an integer is held as plain numbers, with kNoKey for none.
    w->intKey = w->keys.size() == 1 && conv[static_cast<size_t>(w->keys[0]->dataIndex_)] == Int;

    if (w->takeOrder(text, fields_)) {
        const int block = Window::BlockRows;
        // One row more than a block tells whether the list is longer than one block; when it is
        // not, these rows are all its keys.
        const std::vector<std::vector<QVariant>> first = w->readRuns(*this, nullptr, false, 0, block + 1);
        const size_t k = w->keys.size();
        for (const auto& r : first)
            if (w->intKey && r[0].isNull()) return false;
        int n = static_cast<int>(first.size());
        std::optional<std::vector<QVariant>> wantedOrder;
        qint64 position = 0;
        if (n > block) {
            // A long list: its count now (and the row a refresh comes back to), its other keys
            // as its rows are asked for.
            if (wanted.size() == k) wantedOrder = w->orderValuesInFile(*this, wanted);
            std::vector<QVariant> binds;
            const QString before = wantedOrder ? w->countBefore(*wantedOrder, binds) : QString();
            Statement count(*db_, ("SELECT COUNT(*)" + (before.isEmpty() ? QString() : ", " + before) + " FROM (\n" +
                                   w->base + "\n)")
                                      .toStdString());
            bindParams(count);
            for (size_t i = 0; i < binds.size(); ++i) bindRaw(count, ownParam(i), binds[i]);
            if (count.step()) {
                // The count never falls below the rows just read.
                n = std::max(n, static_cast<int>(count.getInt64(0)));
                if (!before.isEmpty()) position = count.getInt64(1);
            }
            count.reset();
            // Every row starts unread; with the zeroed allocator only the pages of rows later read
            // are touched.
            w->known.resize(static_cast<size_t>(n));   // zero: not read
            // Blocks rounded up: 10 rows in blocks of 4 give 3 counters.
            w->knownInBlock.assign(static_cast<size_t>((n + block - 1) / block), 0);
            w->blockCountsValid = true;
            if (w->intKey) w->intKeys.resize(static_cast<size_t>(n));
            else w->keyValues.resize(static_cast<size_t>(n) * k);
            w->noteEdges(first);
        }
        bool unique = true;
        // Read by block, the map is valid from the start and each setKey adds its key; otherwise
        // the keys are appended here and mapped once below.
        w->mapValid = w->byBlock();   // the map grows with the keys read
        for (size_t row = 0; row < first.size(); ++row) {
            if (w->byBlock()) {
                // A key two rows hold cannot name a row, so such a list is read whole.
                unique = w->setKey(row, first[row]) && unique;
            } else if (w->intKey) {
                w->intKeys.push_back(variantToInt(first[row][0]));
            } else {
                for (size_t c = 0; c < k; ++c) w->keyValues.push_back(first[row][c]);
            }
        }
        if (!unique || (!w->byBlock() && !w->buildMap())) return false;
        // The wanted row is placed at its counted position, clamped into the list, so the reload's
        // search finds it without another read.
        if (wantedOrder) w->place(static_cast<int>(std::clamp<qint64>(position, 0, n - 1)), wanted, *wantedOrder);
        // One empty slot per row; rowAt reads a row's page the first time it is asked for.
        assignLarge(view_, static_cast<size_t>(n), static_cast<RowData*>(nullptr));
        window_ = std::move(w);
        return true;
    }

    // No usable order: every key is read now, in the statement's own order, and the rows come
    // later by page.
    QStringList keyColumns;
    for (const Field* f : w->keys) keyColumns << w->column(f);
    std::vector<unsigned char> keyConv;
    for (const Field* f : w->keys) keyConv.push_back(conv[static_cast<size_t>(f->dataIndex_)]);

    Statement st(*db_, ("SELECT " + keyColumns.join(QStringLiteral(", ")) + " FROM (\n" + text + "\n)").toStdString());
    bindParams(st);
    while (st.step()) {
        if (w->intKey) {
            // A NULL integer key cannot be held, so the list is read whole.
            if (st.isNull(0)) return false;
            w->intKeys.push_back(st.getInt64(0));
        } else {
            // Keys of other types go through the same conversions as whole rows, so a key read
            // here compares equal to the same key read in a row.
            std::unique_ptr<RowData> r = readRow(st, keyConv);
            for (QVariant& v : r->values) w->keyValues.push_back(std::move(v));
        }
    }
    st.reset();   // the read ends here

    // A key held by two rows cannot name a row.
    if (!w->buildMap()) return false;
    const size_t n = w->keyCount();
    assignLarge(view_, n, static_cast<RowData*>(nullptr));
    window_ = std::move(w);
    return true;
}

QString Dataset::Window::collated(const QString& expression, const Term& t)
{
    return t.collate.isEmpty() ? expression : expression + QStringLiteral(" COLLATE ") + t.collate;
}

QString Dataset::Window::orderBy(const std::vector<Term>& order, bool reversed,
                                 const std::function<QString(size_t)>& name)
{
    QStringList terms;
    for (size_t i = 0; i < order.size(); ++i)
        terms << collated(name(i), order[i]) + (order[i].desc != reversed ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

QString Dataset::Window::orderSql(bool reversed) const
{
    // The columns are named as the statement around the list sees them, so a repeated column keeps
    // its own name.
    return orderBy(order, reversed, [this](size_t i) { return quoted(columns[order[i].column]); });
}

// Row by row in the order, a row comes after `at` when it holds the same values up to a
// term and then a later one there; NULL sorts first, so it comes after every value in a
// descending term and after none in an ascending one.
QStringList Dataset::Window::after(const std::vector<QVariant>& at, bool reversed, std::vector<QVariant>& binds) const
{
    QStringList arms;
    QString same;
    for (size_t i = 0; i < order.size(); ++i) {
        // Order [A asc, Id asc] after {A 5, Id 7} gives the arms A > :_window0 and A = :_window0
        // AND Id > :_window1; the arms never overlap, so no row comes twice.
        const Term& t = order[i];
        const QString col = collated(quoted(columns[t.column]), t);
        const QVariant& v = at[i];
        QString param;
        // A non-null value gets one parameter, shared by its arm and by the equality that later
        // arms start with; NULL is matched with IS NULL, no parameter.
        if (!v.isNull()) {
            param = QString::fromStdString(ownParam(binds.size()));
            binds.push_back(v);
        }
        // Going up, past a NULL is every non-null value; past a value is anything greater.
        if (t.desc == reversed) {   // ascending here
            arms << same + col + (v.isNull() ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" > ") + param);
        } else if (!v.isNull()) {
            // Going down, past a value are smaller ones and NULL, which sorts first; past a NULL
            // is nothing, so no arm is added.
            arms << same + col + QStringLiteral(" < ") + param << same + col + QStringLiteral(" IS NULL");
        }
        same += col + (v.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ") + param) + QStringLiteral(" AND ");
    }
    return arms;
}

std::vector<std::vector<QVariant>> Dataset::Window::readRuns(Dataset& ds, const std::vector<QVariant>* at,
                                                             bool reversed, int offset, int limit) const
{
    std::vector<std::vector<QVariant>> rows;
    // A limit of zero or less reads nothing.
    if (limit <= 0) return rows;
    // The keys as k0.., the order's values as o0..: one name each, whatever the columns repeat.
    QStringList select;
    // Keys come first and order values after them, so each row read is the key followed by the
    // order values.
    for (size_t c = 0; c < keys.size(); ++c) select << column(keys[c]) + QStringLiteral(" AS _wk") + QString::number(c);
    for (size_t i = 0; i < order.size(); ++i)
        select << quoted(columns[order[i].column]) + QStringLiteral(" AS _wo") + QString::number(i);
    const QString from = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM (\n") +
                         base + QStringLiteral("\n)");
    const QString tail = QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    std::vector<QVariant> binds;
    QString sql;
    // With no starting row the read counts from the start (or the end, reversed), skipping
    // `offset` rows.
    if (!at) {
        sql = from + QLatin1Char(' ') + orderSql(reversed) + tail;
    } else {
        const QStringList arms = after(*at, reversed, binds);
        // No arm means no row can follow the starting one.
        if (arms.isEmpty()) return rows;
        if (arms.size() == 1) {
            sql = from + QStringLiteral(" WHERE ") + arms[0] + QLatin1Char(' ') + orderSql(reversed) + tail;
        } else {
            // Each part reads its rows by an index where there is one; the first of all win.
            QStringList parts;
            // Each arm is read on its own, limited to limit + offset rows, since no more of them
            // can reach the union's first limit + offset rows; the union is then ordered again by
            // the aliased order values.
            for (const QString& arm : arms)
                parts << QStringLiteral("SELECT * FROM (") + from + QStringLiteral(" WHERE ") + arm + QLatin1Char(' ') +
                             orderSql(reversed) + QStringLiteral(" LIMIT %1)").arg(limit + offset);
            sql = QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") ") +
                  orderBy(order, reversed, [](size_t i) { return QStringLiteral("_wo") + QString::number(i); }) + tail;
        }
    }
    Statement st(*ds.db_, sql.toStdString());
    bindNamed(st, params);
    for (size_t i = 0; i < binds.size(); ++i) bindRaw(st, ownParam(i), binds[i]);
    const std::vector<unsigned char> conv = ds.conversions();
    std::vector<unsigned char> keyConv;
    for (const Field* f : keys) keyConv.push_back(conv[static_cast<size_t>(f->dataIndex_)]);
    while (st.step()) {
        // The key columns are converted as in whole rows; the order values stay raw so bindRaw can
        // bind them back exactly.
        std::unique_ptr<RowData> r = ds.readRow(st, keyConv);
        std::vector<QVariant> row = std::move(r->values);
        for (size_t i = 0; i < order.size(); ++i) row.push_back(st.getValue(static_cast<int>(keys.size() + i)));
        rows.push_back(std::move(row));
    }
    st.reset();   // the read ends here
    return rows;
}

// The row's key from a read's keys and order values (a placeholder when empty).
bool Dataset::Window::setKey(size_t row, const std::vector<QVariant>& values)
{
    const size_t k = keys.size();
    // An empty read gives the place a placeholder, kNoKey or NULL parts, yet still marks it read,
    // so a row deleted since the count is not searched for again.
    if (intKey) intKeys[row] = values.empty() || values[0].isNull() ? kNoKey : variantToInt(values[0]);
    else
        for (size_t c = 0; c < k; ++c) keyValues[row * k + c] = values.empty() ? QVariant() : values[c];
    if (!known[row]) {
        known[row] = 1;
        // Counts are kept up only while valid; nearestKnown rebuilds them after rows are added or
        // removed.
        if (blockCountsValid) ++knownInBlock[row / BlockRows];
    }
    // With the map valid the key is mapped now, and a key an earlier row holds makes the result
    // false.
    return !mapValid || mapKey(row);
}

int Dataset::Window::nearestKnown(int from, int step)
{
    const int n = static_cast<int>(known.size());
    if (!blockCountsValid) {
        knownInBlock.assign(static_cast<size_t>((n + BlockRows - 1) / BlockRows), 0);
        for (int r = 0; r < n; ++r)
            if (known[static_cast<size_t>(r)]) ++knownInBlock[static_cast<size_t>(r / BlockRows)];
        blockCountsValid = true;
    }
    // Blocks with no row read are skipped whole: from 2B + 3 going down, with block 2 empty, the
    // search continues at 2B - 1 (B being BlockRows).
    for (int r = from; r >= 0 && r < n;) {
        const int block = r / BlockRows;
        if (knownInBlock[static_cast<size_t>(block)] == 0) r = step < 0 ? block * BlockRows - 1 : (block + 1) * BlockRows;
        else if (known[static_cast<size_t>(r)]) return r;
        else r += step;
    }
    return step < 0 ? -1 : n;
}

std::optional<std::vector<QVariant>> Dataset::Window::orderValuesInFile(Dataset& ds, const std::vector<QVariant>& key) const
{
    QStringList select, where;
    for (size_t i = 0; i < order.size(); ++i) select << quoted(columns[order[i].column]);
    for (size_t c = 0; c < keys.size(); ++c) {
        // A key with a NULL part cannot be matched with '=', so its order values are not looked
        // for.
        if (key[c].isNull()) return std::nullopt;
        where << column(keys[c]) + QStringLiteral(" = ") + QString::fromStdString(ownParam(c));
    }
    Statement st(*ds.db_, ("SELECT " + select.join(QStringLiteral(", ")) + " FROM (\n" + base + "\n) WHERE " +
                           where.join(QStringLiteral(" AND ")) + " LIMIT 1")
                              .toStdString());
    bindNamed(st, params);
    for (size_t c = 0; c < keys.size(); ++c) st.bind(ownParam(c).c_str(), key[c]);
    std::optional<std::vector<QVariant>> values;
    // No row means the file no longer holds the key.
    if (st.step()) {
        values.emplace();
        for (size_t i = 0; i < order.size(); ++i) values->push_back(st.getValue(static_cast<int>(i)));
    }
    st.reset();
    return values;
}

bool Dataset::Window::orderValuesOf(Dataset& ds, size_t row, std::vector<QVariant>& values)
{
    // A row not read, a new row before its post, or a placeholder has no key the file could match.
    if (!isKnown(row)) return false;
    const std::vector<QVariant> key = keyOf(row);
    if (std::any_of(key.begin(), key.end(), [](const QVariant& v) { return v.isNull(); })) return false;
    const QString text = keyTextOf(key);
    const auto it = edges.constFind(text);
    if (it != edges.cend()) {
        values = *it;
        return true;
    }
    // The file is asked once per key; the answer is kept in edges.
    std::optional<std::vector<QVariant>> found = orderValuesInFile(ds, key);
    if (!found) return false;
    values = *found;
    edges.insert(text, std::move(*found));
    return true;
}

void Dataset::Window::readBlock(Dataset& ds, int row)
{
    const int n = static_cast<int>(known.size());
    const int blockBegin = row / BlockRows * BlockRows;
    const int blockEnd = std::min(n, blockBegin + BlockRows);
    // The run of unread rows around `row`, kept within its block, so one read covers at most one
    // block.
    int lo = row, hi = row + 1;
    while (lo > blockBegin && !known[static_cast<size_t>(lo - 1)]) --lo;
    while (hi < blockEnd && !known[static_cast<size_t>(hi)]) ++hi;

    // From the nearest row read on either side whose order values are known, else from the
    // start or the end of the list, whichever is nearer: rows between are skipped.
    std::vector<QVariant> below, above;
    int belowRow = -1, aboveRow = n;
    // Up to four read rows on each side are tried; rows whose keys the file no longer has are
    // passed over.
    for (int r = nearestKnown(lo - 1, -1), tries = 0; r >= 0 && tries < 4; r = nearestKnown(r - 1, -1), ++tries)
        if (orderValuesOf(ds, static_cast<size_t>(r), below)) {
            belowRow = r;
            break;
        }
    for (int r = nearestKnown(hi, 1), tries = 0; r < n && tries < 4; r = nearestKnown(r + 1, 1), ++tries)
        if (orderValuesOf(ds, static_cast<size_t>(r), above)) {
            aboveRow = r;
            break;
        }
    // The side with fewer rows to skip is read from: with the row read below at 10, the run from
    // 15 to 30 and the row above at 100, forward skips 4 rows and backward 70, so the read goes
    // forward with offset 4 and limit 15.
    const bool forward = lo - belowRow - 1 <= aboveRow - hi;
    const std::vector<std::vector<QVariant>> rows =
        forward ? readRuns(ds, belowRow >= 0 ? &below : nullptr, false, lo - belowRow - 1, hi - lo)
                : readRuns(ds, aboveRow < n ? &above : nullptr, true, aboveRow - hi, hi - lo);
    // Rows another user deleted since the count leave places without a key.
    for (int i = 0; i < hi - lo; ++i) {
        // Read backwards, the first row read belongs just before hi, so places fill downwards.
        const size_t at = static_cast<size_t>(forward ? lo + i : hi - 1 - i);
        setKey(at, static_cast<size_t>(i) < rows.size() ? rows[static_cast<size_t>(i)] : std::vector<QVariant>());
    }
    // The edges of this read become anchors for later ones.
    noteEdges(rows);
}

// The order values of a read's first and last rows: where the next reads start from.
void Dataset::Window::noteEdges(const std::vector<std::vector<QVariant>>& rows)
{
    if (rows.empty()) return;
    const auto k = static_cast<std::ptrdiff_t>(keys.size());
    // Each edge row splits into its key (the map key) and its order values.
    for (const std::vector<QVariant>* edge : {&rows.front(), &rows.back()})
        edges.insert(keyTextOf(std::vector<QVariant>(edge->begin(), edge->begin() + k)),
                     std::vector<QVariant>(edge->begin() + k, edge->end()));
}

int Dataset::Window::placeFromFile(Dataset& ds, const std::vector<QVariant>& key)
{
    const std::optional<std::vector<QVariant>> values = orderValuesInFile(ds, key);
    if (!values) return -1;
    std::vector<QVariant> binds;
    // The rows before a row in the order are the rows after it going the other way.
    const QString before = countBefore(*values, binds);
    qint64 count = 0;
    if (!before.isEmpty()) {
        Statement st(*ds.db_, ("SELECT " + before + " FROM (\n" + base + "\n)").toStdString());
        bindNamed(st, params);
        for (size_t i = 0; i < binds.size(); ++i) bindRaw(st, ownParam(i), binds[i]);
        if (st.step()) count = st.getInt64(0);
        st.reset();
    }
    // The count of rows before is the row's index, e.g. 3 earlier rows put it at row 3, clamped
    // into the list.
    return place(static_cast<int>(std::clamp<qint64>(count, 0, static_cast<qint64>(known.size()) - 1)), key, *values);
}

QString Dataset::Window::countBefore(const std::vector<QVariant>& values, std::vector<QVariant>& binds) const
{
    // Counted in one SUM over a single scan; no arm means no row can come before it, and no count
    // is made.
    const QStringList before = after(values, true, binds);
    if (before.isEmpty()) return {};
    // With no row at all SUM is NULL; COALESCE makes that 0.
    return QStringLiteral("COALESCE(SUM(CASE WHEN (") + before.join(QStringLiteral(") OR (")) +
           QStringLiteral(") THEN 1 ELSE 0 END), 0)");
}

int Dataset::Window::place(int row, const std::vector<QVariant>& key, const std::vector<QVariant>& values)
{
    // A place already read keeps its key: the same key gives its row, another key gives -1.
    if (known[static_cast<size_t>(row)]) return keyTextOf(keyOf(static_cast<size_t>(row))) == keyTextOf(key) ? row : -1;
    std::vector<QVariant> keyAndOrder = key;
    keyAndOrder.insert(keyAndOrder.end(), values.begin(), values.end());
    setKey(static_cast<size_t>(row), keyAndOrder);
    // The key's order values are kept, so later block reads can start from it.
    edges.insert(keyTextOf(key), values);
    return row;
}

QVariant Dataset::Window::keyValue(size_t row, size_t key) const
{
    if (!intKey) return keyValues[row * keys.size() + key];
    const qint64 v = intKeys[row];
    // kNoKey reads back as NULL.
    return v == kNoKey ? QVariant() : QVariant(static_cast<qlonglong>(v));
}

std::vector<QVariant> Dataset::Window::keyOf(size_t row) const
{
    std::vector<QVariant> key;
    for (size_t c = 0; c < keys.size(); ++c) key.push_back(keyValue(row, c));
    return key;
}

bool Dataset::Window::buildMap()
{
    const size_t n = keyCount();
    dense.clear();
    rowOfInt.clear();
    rowOfText.clear();
    bool unique = true;
    // Read by block only the keys read so far are mapped, by hash; text keys are always mapped by
    // hash.
    if (byBlock() || !intKey) {
        // Read by block, the rows read so far, by hash.
        for (size_t i = 0; i < n; ++i)
            if (isKnown(i) && !mapKey(i)) unique = false;
    } else {
        qint64 lo = std::numeric_limits<qint64>::max(), hi = std::numeric_limits<qint64>::min();
        for (const qint64 k : intKeys)
            if (k != kNoKey) {
                lo = std::min(lo, k);
                hi = std::max(hi, k);
            }
        // Numbered documents: a table by number costs a few bytes a row and no hashing.
        const bool close = hi >= lo && static_cast<quint64>(hi - lo) < 4 * n + 4096;
        if (close) {
            denseBase = lo;
            dense.assign(static_cast<size_t>(hi - lo) + 1, -1);
        } else {
            rowOfInt.reserve(static_cast<qsizetype>(n));
        }
        for (size_t i = 0; i < n; ++i) {
            const qint64 k = intKeys[i];
            if (k == kNoKey) continue;
            if (close) {
                int& slot = dense[static_cast<size_t>(k - lo)];
                // A second row with a key keeps the first row's entry and makes the map not
                // unique.
                if (slot >= 0) unique = false;
                else slot = static_cast<int>(i);
            } else if (rowOfInt.contains(k)) {
                unique = false;
            } else {
                rowOfInt.insert(k, static_cast<int>(i));
            }
        }
    }
    mapValid = true;
    return unique;
}

// Maps a row's key; false when an earlier row holds it (the earlier row keeps it).
bool Dataset::Window::mapKey(size_t row)
{
    const auto r = static_cast<int>(row);
    if (intKey) {
        const qint64 k = intKeys[row];
        // A placeholder or new row with no key is never mapped.
        if (k == kNoKey) return true;
        const auto it = rowOfInt.find(k);
        if (it == rowOfInt.end()) rowOfInt.insert(k, r);
        else if (*it > r) *it = r;
        return it == rowOfInt.end();
    }
    const std::vector<QVariant> key = keyOf(row);
    // A key with every part NULL is not mapped.
    if (std::all_of(key.begin(), key.end(), [](const QVariant& v) { return v.isNull(); })) return true;
    const QString text = keyTextOf(key);
    const auto it = rowOfText.find(text);
    if (it == rowOfText.end()) rowOfText.insert(text, r);
    else if (*it > r) *it = r;
    return it == rowOfText.end();
}

// The row of a key; read by block, a key not read yet is looked for in the file.
int Dataset::Window::rowOf(Dataset& ds, const std::vector<QVariant>& key)
{
    // The map is rebuilt lazily after rows were added, removed or rekeyed.
    if (!mapValid) buildMap();
    int row = -1;
    if (!intKey) {
        row = rowOfText.value(keyTextOf(key), -1);
    } else if (!key[0].isNull()) {
        const qint64 k = variantToInt(key[0]);
        if (!dense.empty()) {
            // A key outside the dense table's range names no row.
            if (k >= denseBase && static_cast<quint64>(k - denseBase) < dense.size())
                row = dense[static_cast<size_t>(k - denseBase)];
        } else {
            row = rowOfInt.value(k, -1);
        }
    }
    if (row >= 0 || !byBlock()) return row;
    // Read by block, a key not found may lie in a part not read yet, so the file is asked for its
    // place.
    return placeFromFile(ds, key);
}

QVariant Dataset::keyValue(int row, size_t key) const { return window_->keyValue(static_cast<size_t>(row), key); }

// The row holding the key (values in the order of the key fields); -1 when none does.
int Dataset::rowOfKey(const std::vector<QVariant>& key) const
{
    // Finding a key may read from the file and place it in the window, which changes the cache but
    // not the rows.
    return window_->rowOf(const_cast<Dataset&>(*this), key);
}

Dataset::RowData* Dataset::rowAt(int row) const
{
    RowData* r = view_[static_cast<size_t>(row)];
    // Only a windowed view holds empty slots; the full view never does.
    if (!r && window_) {
        // The rows in memory are a cache of the file's: reading one is no change of the dataset.
        const_cast<Dataset*>(this)->fetchPage(row / PageRows);
        r = view_[static_cast<size_t>(row)];
    }
    return r;
}

void Dataset::fetchPage(int page)
{
    Window& w = *window_;
    const int begin = page * PageRows;
    const int end = std::min(recordCount(), begin + PageRows);
    // Every row of the page gets its key first, since the rows are fetched by key.
    if (w.byBlock())
        for (int i = begin; i < end; ++i)
            if (!w.isKnown(static_cast<size_t>(i))) w.readBlock(*this, i);
    std::vector<int> missing;
    for (int i = begin; i < end; ++i)
        if (!view_[static_cast<size_t>(i)]) missing.push_back(i);
    if (missing.empty()) return;

    // The page's rows by their keys, from the statement as it was opened.
    const size_t k = w.keys.size();
    QString where;
    // One key field uses IN with a parameter per row; a composite key ORs one group per row and
    // compares each part with IS, so NULL parts match too.
    if (k == 1) {
        QStringList params;
        for (size_t j = 0; j < missing.size(); ++j) params << QString::fromStdString(ownParam(j));
        where = w.column(w.keys[0]) + QStringLiteral(" IN (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else {
        QStringList rows;
        for (size_t j = 0; j < missing.size(); ++j) {
            QStringList terms;
            for (size_t c = 0; c < k; ++c)
                terms << w.column(w.keys[c]) + QStringLiteral(" IS ") + QString::fromStdString(ownParam(j * k + c));
            rows << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        where = rows.join(QStringLiteral(" OR "));
    }
    // The rows are placed by key, so reading from the statement without its order changes nothing.
    Statement st(*db_, ("SELECT * FROM (\n" + w.source() + "\n) WHERE " + where).toStdString());
    bindNamed(st, w.params);
    QHash<QString, int> wanted;
    for (size_t j = 0; j < missing.size(); ++j) {
        std::vector<QVariant> key;
        for (size_t c = 0; c < k; ++c) {
            key.push_back(keyValue(missing[j], c));
            // Each key part is its own parameter: 3 rows of a two-field key bind _window0 to
            // _window5.
            st.bind(ownParam(j * k + c).c_str(), key.back());
        }
        wanted.insert(keyTextOf(key), missing[j]);
    }
    const std::vector<unsigned char> conv = conversions();
    const size_t firstNew = rows_.size();
    while (st.step()) {
        std::unique_ptr<RowData> r = readRow(st, conv);
        std::vector<QVariant> key;
        for (const Field* f : w.keys) key.push_back(r->values[static_cast<size_t>(f->dataIndex_)]);
        const int row = wanted.value(keyTextOf(key), -1);
        // A row whose key was not asked for, or whose place is already filled, is dropped.
        if (row < 0 || row >= recordCount() || view_[static_cast<size_t>(row)]) continue;
        view_[static_cast<size_t>(row)] = r.get();
        rows_.push_back(std::move(r));
    }
    st.reset();
    // Undecided expression columns are judged from the new rows only.
    decideTypes(rows_, firstNew);
    // A row another user deleted since the keys were read shows its key alone until the
    // next refresh.
    for (int row : missing) {
        if (view_[static_cast<size_t>(row)]) continue;
        auto r = std::make_unique<RowData>();
        // The placeholder counts as stored, so it can be dropped like any other read row.
        r->stored = true;
        r->values.resize(static_cast<size_t>(dataColumns_));
        for (size_t c = 0; c < k; ++c) r->values[static_cast<size_t>(w.keys[c]->dataIndex_)] = keyValue(row, c);
        view_[static_cast<size_t>(row)] = r.get();
        rows_.push_back(std::move(r));
    }

    // A few pages stay, the oldest goes first.
    std::erase(w.pages, page);
    w.pages.push_back(page);
    // At most PagesKept pages stay, the least recently read going first.
    while (w.pages.size() > static_cast<size_t>(PagesKept)) {
        const int old = w.pages.front();
        w.pages.pop_front();
        evictRows(old * PageRows, std::min(recordCount(), (old + 1) * PageRows));
    }
    // Rows added or removed move rows across pages: whatever strayed goes too.
    if (rows_.size() > static_cast<size_t>(2 * PagesKept * PageRows)) {
        for (int p = 0; p * PageRows < recordCount(); ++p)
            if (std::find(w.pages.begin(), w.pages.end(), p) == w.pages.end())
                evictRows(p * PageRows, std::min(recordCount(), (p + 1) * PageRows));
    }
}

// Drops the rows of the range from memory, except the current row and rows with changes
// not yet written.
void Dataset::evictRows(int begin, int end)
{
    std::unordered_set<const RowData*> dropped;
    for (int i = begin; i < end; ++i) {
        RowData*& r = view_[static_cast<size_t>(i)];
        // Rows not yet inserted and rows with cached changes stay, so no change is lost; the
        // current row stays so current() needs no read.
        if (!r || i == cur_ || !r->stored || r->original) continue;
        dropped.insert(r);
        r = nullptr;
    }
    if (!dropped.empty())
        std::erase_if(rows_, [&](const std::unique_ptr<RowData>& r) { return dropped.contains(r.get()); });
}

void Dataset::windowRowInserted(int row)
{
    Window& w = *window_;
    if (w.byBlock()) {
        // The new row counts as read, with no key, so no block read is ever made for it.
        w.known.insert(w.known.begin() + row, 1);
        w.blockCountsValid = false;
    }
    if (w.intKey) w.intKeys.insert(w.intKeys.begin() + row, kNoKey);
    else w.keyValues.insert(w.keyValues.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * w.keys.size()),
                            w.keys.size(), QVariant());
    // Rows after the insert shift by one, so the map is rebuilt on its next use.
    w.mapValid = false;
}

void Dataset::windowRowRemoved(int row)
{
    Window& w = *window_;
    if (w.byBlock()) {
        w.known.erase(w.known.begin() + row);
        w.blockCountsValid = false;
    }
    if (w.intKey) {
        w.intKeys.erase(w.intKeys.begin() + row);
    } else {
        // A composite key removes keys.size() values at the row's offset.
        const auto at = w.keyValues.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * w.keys.size());
        w.keyValues.erase(at, at + static_cast<std::ptrdiff_t>(w.keys.size()));
    }
    w.mapValid = false;
}

// After a post: the row's key is what was written.
void Dataset::windowRowWritten(int row)
{
    Window& w = *window_;
    const RowData* r = view_[static_cast<size_t>(row)];
    for (size_t c = 0; c < w.keys.size(); ++c) {
        const QVariant& v = r->values[static_cast<size_t>(w.keys[c]->dataIndex_)];
        // Only a key that changed marks the map for rebuilding.
        if (sameValue(v, keyValue(row, c))) continue;
        if (w.intKey) w.intKeys[static_cast<size_t>(row)] = v.isNull() ? kNoKey : variantToInt(v);
        else w.keyValues[static_cast<size_t>(row) * w.keys.size() + c] = v;
        w.mapValid = false;
    }
}

// Locate in rows read by page: the key fields through the map; anything else asks the file
// for the rows in the list's order (the exact values of stored columns as conditions), checks
// each as a locate in memory would, and takes the first one the list holds.
int Dataset::findInWindow(const std::vector<Field*>& fields, const QVariantList& wanted, LocateOptions options) const
{
    const Window& w = *window_;
    // An exact search on exactly the key fields, in any order, goes through the key map without
    // reading rows.
    if (!options.caseInsensitive && !options.partialKey && fields.size() == w.keys.size()) {
        std::vector<QVariant> key;
        for (const Field* kf : w.keys) {
            const auto at = std::find(fields.begin(), fields.end(), kf);
            if (at == fields.end()) break;
            key.push_back(wanted[at - fields.begin()]);
        }
        if (key.size() == w.keys.size()) return rowOfKey(key);
    }

    QStringList conditions;
    std::vector<QVariant> values;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field* f = fields[i];
        const bool text = f->type_ == ColType::String;
        // Only stored columns can be conditions; others are checked in memory by matches.
        if (f->kind_ != FieldKind::Data || f->dataIndex_ < 0 || f->originColumn_.empty()) continue;
        // A caseless or partial text search cannot be an exact condition, so it is checked in
        // memory.
        if (text && (options.caseInsensitive || options.partialKey)) continue;
        if (!w.namedOnce(f)) continue;  // checked in memory as every other row is
        // IS rather than = so a NULL wanted value finds NULL columns.
        conditions << w.column(f) + QStringLiteral(" IS ") + QString::fromStdString(ownParam(values.size()));
        values.push_back(wanted[static_cast<qsizetype>(i)]);
    }
    QString sql = QStringLiteral("SELECT * FROM (\n") + w.source() + QStringLiteral("\n)");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Read by block, the list's own order is applied so the first match is the earliest row.
    if (!w.base.isEmpty()) sql += QLatin1Char(' ') + w.orderSql(false);
    Statement st(*db_, sql.toStdString());
    for (size_t i = 0; i < values.size(); ++i) st.bind(ownParam(i).c_str(), values[i]);
    bindNamed(st, w.params);
    const std::vector<unsigned char> conv = conversions();
    while (st.step()) {
        const std::unique_ptr<RowData> r = readRow(st, conv);
        if (!matches(Record(*this, &r->values), fields, wanted, options)) continue;
        std::vector<QVariant> key;
        for (const Field* kf : w.keys) key.push_back(r->values[static_cast<size_t>(kf->dataIndex_)]);
        // A key the list does not hold gives -1 and the search goes on.
        const int row = rowOfKey(key);
        if (row >= 0) return row;   // the statement ends with the Statement: no read stays open
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Master-detail

void Dataset::setMaster(Dataset* master, const QString& links)
{
    if (master_) master_->removeListener(follower_.get());
    master_ = master;
    links_.clear();
    // Links are "detail=master" pairs joined by ';'; a part without '=' uses the same name on both
    // sides: "CustID=ID;Branch" gives (CustID, ID) and (Branch, Branch).
    for (const QString& part : links.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        const QString detail = (eq < 0 ? part : part.left(eq)).trimmed();
        const QString masterField = (eq < 0 ? part : part.mid(eq + 1)).trimmed();
        links_.emplace_back(detail, masterField);
    }
    // A null master only detaches; the follower is made once and reused.
    if (!master_) return;
    if (!follower_) follower_ = std::make_unique<MasterFollower>(*this);
    master_->addListener(follower_.get());
}

void Dataset::paramsFromMaster()
{
    const Record r = master_ ? master_->current() : Record(*this, nullptr);
    // With no current master row every link parameter becomes NULL.
    for (const auto& [detail, masterField] : links_) setParam(detail, r.valid() ? r.value(masterField) : QVariant());
}

void Dataset::followMaster(bool sameRow)
{
    if (!isActive() || !master_) return;
    const Record r = master_->current();
    bool same = true;
    for (const auto& [detail, masterField] : links_)
        same = same && sameValue(param(detail), r.valid() ? r.value(masterField) : QVariant());
    // A change of a master field reloads only when a link value differs and no cached change would
    // be lost; a move of the master always reloads.
    if (sameRow && (same || hasPendingUpdates())) return;
    checkBrowseMode();
    load(false);
    if (afterScroll) afterScroll(*this);
}

// ---------------------------------------------------------------------------------------
// Values

QVariant Dataset::coerce(const Field& f, const QVariant& v) const
{
    // An invalid or NULL value is NULL for every type.
    if (!v.isValid() || v.isNull()) return {};
    const int t = v.typeId();
    const bool money = isMoney(v);
    const bool integral = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt ||
                          t == QMetaType::ULongLong || t == QMetaType::Long || t == QMetaType::Short ||
                          t == QMetaType::UShort || t == QMetaType::ULong;
    const bool real = t == QMetaType::Double || t == QMetaType::Float;
    // Text is read in the plain form the file and the code use ("1234.5", "2025-03-15");
    // typed text in the user's formats goes through ui::setFieldText.
    const bool text = t == QMetaType::QString;
    const QString s = text ? v.toString().trimmed() : QString();
    // Blank text clears a non-text field.
    if (text && s.isEmpty() && f.type_ != ColType::String) return {};
    bool ok = false;
    QString what;
    switch (f.type_) {
    case ColType::Integer:
    case ColType::SmallInt:
    case ColType::AutoInc: {
        what = QStringLiteral("bilangan bulat");
        if (integral) return QVariant(v.toLongLong());
        if (t == QMetaType::Bool) return QVariant(static_cast<qlonglong>(v.toBool()));
        // A double converts only when whole and inside qint64's range: 3.0 gives 3, 3.5 falls
        // through to the error.
        if (real && std::floor(v.toDouble()) == v.toDouble() && std::abs(v.toDouble()) < 9.2e18)
            return QVariant(static_cast<qlonglong>(v.toDouble()));
        // Money converts only in whole units; any fraction falls through to the error.
        if (money && v.value<Money>().raw() % Money::Scale == 0)
            return QVariant(static_cast<qlonglong>(v.value<Money>().raw() / Money::Scale));
        // Text must be a whole integer: "12" gives 12, "12.0" gives the error.
        const qlonglong n = text ? s.toLongLong(&ok) : 0;
        if (ok) return QVariant(n);
        break;
    }
    case ColType::Boolean: {
        what = QStringLiteral("nilai ya/tidak");
        if (t == QMetaType::Bool) return v;
        if (integral) return QVariant(v.toLongLong() != 0);
        // Words are compared lower-cased: "Ya" and "TRUE" give true.
        static const QStringList yes{"1", "true", "yes", "ya"}, no{"0", "false", "no", "tidak"};
        if (yes.contains(s.toLower())) return QVariant(true);
        if (no.contains(s.toLower())) return QVariant(false);
        break;
    }
    case ColType::Float: {
        what = QStringLiteral("angka");
        if (integral || real) return QVariant(v.toDouble());
        if (money) return QVariant(v.value<Money>().toDouble());
        const double d = text ? s.toDouble(&ok) : 0.0;
        if (ok) return QVariant(d);
        break;
    }
    case ColType::Currency: {
        what = QStringLiteral("jumlah uang");
        if (money) return v;
        // An integer is taken as whole units of money.
        if (integral) return moneyValue(Money::fromUnits(v.toLongLong()));
        // A double reaching a currency field is a programming error the assertion reports.
        ZUVO_ASSERT(!real, "Money is stored from db::Money, never from a double: " + f.name().toStdString());
        if (text)
            if (const auto m = Money::parse(s.toStdString())) return moneyValue(*m);
        break;
    }
    case ColType::Date: {
        what = QStringLiteral("tanggal");
        const QDate d = t == QMetaType::QDate       ? v.toDate()
                        : t == QMetaType::QDateTime ? v.toDateTime().date()
                        : text                      ? dateFromText(s)
                                                    : QDate();
        if (d.isValid()) return QVariant(d);
        // A date value that is not valid is empty rather than an error.
        if (t == QMetaType::QDate || t == QMetaType::QDateTime) return {};   // an invalid date is an empty one
        break;
    }
    case ColType::DateTime: {
        what = QStringLiteral("waktu");
        const QDateTime d = t == QMetaType::QDateTime ? v.toDateTime()
                            : t == QMetaType::QDate   ? v.toDate().startOfDay()
                            : text                    ? dateTimeFromText(s)
                                                      : QDateTime();
        if (d.isValid()) return QVariant(d);
        if (t == QMetaType::QDate || t == QMetaType::QDateTime) return {};
        break;
    }
    case ColType::String: {
        // A text field keeps the text as given, without trimming.
        const QString str = money ? variantToString(v) : v.toString();
        return str.isEmpty() ? QVariant() : QVariant(str);   // an empty text is stored as NULL
    }
    case ColType::Graphic: return QVariant(v.toByteArray());
    }
    // Every type that could not convert ends here, with the field's name as the error's column.
    fail(QStringLiteral("'%1' bukan %2 yang sah untuk data '%3'.").arg(variantToString(v), what, f.displayLabel()),
         DbErrorKind::Other, f.name());
}

static QString plainNumber(double d) { return QString::number(d, 'g', 15); }

void Dataset::checkValue(const Field& f, const QVariant& v) const
{
    if (v.isNull()) return;
    const QString label = f.displayLabel();
    if (f.type_ == ColType::String) {
        // Length is counted in QString characters against the field's size; a size of zero or less
        // means no limit.
        if (f.size_ > 0 && v.toString().size() > f.size_)
            fail(QStringLiteral("Data '%1' paling banyak %2 karakter.").arg(label).arg(f.size_), DbErrorKind::TooLong,
                 f.name());
        return;
    }
    if (!f.isNumeric()) return;
    // Amounts stay inside the range every sum of them is computed in.
    if (f.type_ == ColType::Currency && !variantToMoney(v).withinLimit())
        fail(QStringLiteral("Nilai %1 tidak sah untuk data '%2'. Nilai yang diizinkan %3 sampai %4.")
                 .arg(variantToString(v), label, variantToString(moneyValue(Money::fromRaw(-Money::LimitRaw))),
                      variantToString(moneyValue(Money::fromRaw(Money::LimitRaw)))),
             DbErrorKind::TooLong, f.name());
    // Numbers are judged as doubles against the tighter of the type's range and the field's own
    // bounds.
    const double d = variantToDouble(v);
    std::optional<double> lo = f.min_, hi = f.max_;
    if (f.type_ == ColType::SmallInt) {
        // A field minimum of 0 on a SmallInt gives 0 to 32767.
        lo = std::max(lo.value_or(-32768.0), -32768.0);
        hi = std::min(hi.value_or(32767.0), 32767.0);
    } else if (f.type_ == ColType::Integer) {
        lo = std::max(lo.value_or(-2147483648.0), -2147483648.0);
        hi = std::min(hi.value_or(2147483647.0), 2147483647.0);
    } else if (f.type_ == ColType::Float) {
        lo = std::max(lo.value_or(-QuantityLimit), -QuantityLimit);
        hi = std::min(hi.value_or(QuantityLimit), QuantityLimit);
    }
    // An unbounded side shows as plus or minus 1e300 in the message.
    if (std::isnan(d) || (lo && d < *lo) || (hi && d > *hi))
        fail(QStringLiteral("Nilai %1 tidak sah untuk data '%2'. Nilai yang diizinkan %3 sampai %4.")
                 .arg(variantToString(v), label, plainNumber(lo.value_or(-1e300)), plainNumber(hi.value_or(1e300))),
             DbErrorKind::TooLong, f.name());
}

void Dataset::setValue(const QString& name, const QVariant& value) { setValue(field(name), value); }

void Dataset::setValue(Field& f, const QVariant& value)
{
    if (!isEditing())
        fail(QStringLiteral("Data tidak sedang diubah atau ditambah (field '%1').").arg(f.name()));
    if (f.kind_ != FieldKind::Data || f.dataIndex_ < 0)
        fail(QStringLiteral("Field '%1' tidak dapat diisi.").arg(f.name()));
    // The order is convert, check, onValidate (which may throw to refuse the value), store, so a
    // refused value never reaches the buffer.
    const QVariant v = coerce(f, value);
    checkValue(f, v);
    if (f.onValidate) f.onValidate(f, v);
    buffer_[static_cast<size_t>(f.dataIndex_)] = v;
    // Values set while onNewRecord runs are defaults: they do not mark the record modified, so
    // checkBrowseMode cancels a new row nobody touched.
    if (!inNewRecordHook_) modified_ = true;
    notify([&](DatasetListener* l) { l->recordChanged(*this, &f); });
    if (f.onChange) f.onChange(f);
}

void Dataset::checkRequired() const
{
    const TableInfo& ti = tableInfo();
    for (const Field* f : fields_) {
        // Only data fields in the result are checked.
        if (f->kind_ != FieldKind::Data || !f->required_ || f->dataIndex_ < 0) continue;
        // A joined table's column is not written, so its schema flag does not apply.
        const bool written = ti.table && iequals(f->originTable_, ti.table->name);
        // Joined tables' columns are checked only when the caller set their required flag.
        if (!written && !f->requiredSet_) continue;
        if (f->dataIndex_ == ti.autoInc) continue;   // the file gives it
        if (buffer_[static_cast<size_t>(f->dataIndex_)].isNull())
            fail(f->requiredMessage(), DbErrorKind::Required, f->name());
    }
}

// ---------------------------------------------------------------------------------------
// Changes

void Dataset::setState(DatasetState s)
{
    // Listeners hear only real changes of state.
    if (state_ == s) return;
    state_ = s;
    notify([this](DatasetListener* l) { l->stateChanged(*this); });
}

void Dataset::edit()
{
    requireActive();
    if (isEditing()) return;
    // Editing an empty view starts a new row instead.
    if (view_.empty()) return append();
    requireModifiable();
    notify([this](DatasetListener* l) { l->beforeChange(*this); });
    if (beforeEdit) beforeEdit(*this);
    // The edit works on a copy; the row changes only when post succeeds.
    buffer_ = rowAt(cur_)->values;
    modified_ = false;
    setState(DatasetState::Edit);
}

void Dataset::insert() { beginNewRow(false); }
void Dataset::append() { beginNewRow(true); }

// A linear search of rows_; -1 when the row is not there.
int Dataset::rowsIndexOf(const RowData* r) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].get() == r) return static_cast<int>(i);
    return -1;
}

void Dataset::beginNewRow(bool append)
{
    requireActive();
    checkBrowseMode();
    requireModifiable();
    notify([this](DatasetListener* l) { l->beforeChange(*this); });
    if (beforeInsert) beforeInsert(*this);

    auto r = std::make_unique<RowData>();
    r->values.resize(static_cast<size_t>(dataColumns_));
    // Insert puts the row at the current one and append at the end; with no current row both
    // append.
    const int pos = append || cur_ < 0 ? recordCount() : cur_;
    // Rows read by page are held in no order: the new one goes last.
    const auto rowsPos = pos < recordCount() && !window_
                             ? rows_.begin() + rowsIndexOf(view_[static_cast<size_t>(pos)])
                             : rows_.end();
    // The row itself stays empty; defaults and typed values live in the buffer until post.
    buffer_ = r->values;
    notify([&](DatasetListener* l) { l->rowAboutToBeInserted(*this, pos); });
    view_.insert(view_.begin() + pos, r.get());
    rows_.insert(rowsPos, std::move(r));
    if (window_) windowRowInserted(pos);
    cur_ = pos;
    bof_ = eof_ = false;
    changed();
    state_ = DatasetState::Insert;
    modified_ = false;
    notify([&](DatasetListener* l) { l->rowInserted(*this, pos); });

    // A new detail row belongs to the master's current row.
    if (master_) {
        const Record m = master_->current();
        for (const auto& [detail, masterField] : links_) {
            Field* f = findField(detail);
            if (f && f->kind_ == FieldKind::Data && m.valid())
                buffer_[static_cast<size_t>(f->dataIndex_)] = coerce(*f, m.value(masterField));
        }
    }
    notify([this](DatasetListener* l) { l->stateChanged(*this); });
    notify([this](DatasetListener* l) { l->currentChanged(*this); });

    inNewRecordHook_ = true;
    try {
        if (onNewRecord) onNewRecord(*this);
    } catch (...) {
        // A throwing onNewRecord undoes the new row before the error goes on.
        inNewRecordHook_ = false;
        cancel();
        throw;
    }
    inNewRecordHook_ = false;
    // Cleared again so defaults set in the hook count as untouched.
    modified_ = false;
    notify([this](DatasetListener* l) { l->recordChanged(*this, nullptr); });
    if (afterScroll) afterScroll(*this);
}

void Dataset::post()
{
    if (!isEditing()) return;
    // updateRecord comes first, so editors can hand their typed values over before the required
    // check.
    notify([this](DatasetListener* l) { l->updateRecord(*this); });
    if (beforePost) beforePost(*this);
    checkRequired();
    RowData* r = rowAt(cur_);
    if (cached_) {
        // Only the first cached post of a stored row saves its file values; later posts keep them,
        // so the guard matches what is stored.
        if (r->stored && !r->original) r->original = std::make_unique<std::vector<QVariant>>(r->values);
    } else if (state_ == DatasetState::Insert) {
        const qint64 id = writeInsert(buffer_);
        // The file's id lands in the auto-increment or given key column of the buffer before it
        // becomes the row.
        afterWrite(buffer_, nullptr, id);
        r->stored = true;
    } else {
        writeUpdate(r->values, buffer_);
        afterWrite(buffer_, &r->values, 0);
    }
    // A write that throws leaves the edit open with its buffer.
    r->values = std::move(buffer_);
    buffer_.clear();
    modified_ = false;
    changed();
    const int row = cur_;
    // A windowed row's key is taken from what was written, so the map finds it.
    if (window_) windowRowWritten(row);
    setState(DatasetState::Browse);
    notify([&](DatasetListener* l) { l->rowChanged(*this, row); });
    notify([this](DatasetListener* l) { l->recordChanged(*this, nullptr); });
    if (afterPost) afterPost(*this);
}

void Dataset::dropCurrentRow(bool keepAsDeleted)
{
    const int pos = cur_;
    RowData* r = rowAt(pos);
    notify([&](DatasetListener* l) { l->rowAboutToBeRemoved(*this, pos); });
    // The view goes first, then rows_; a cached delete keeps the row's rows_ index for
    // cancelUpdates.
    view_.erase(view_.begin() + pos);
    if (window_) windowRowRemoved(pos);
    const int rowsPos = rowsIndexOf(r);
    std::unique_ptr<RowData> owned = std::move(rows_[static_cast<size_t>(rowsPos)]);
    rows_.erase(rows_.begin() + rowsPos);
    if (keepAsDeleted) deleted_.push_back({std::move(owned), static_cast<size_t>(rowsPos)});
    // The current row keeps its index, so the next row becomes current, or the last row when the
    // removed one was last; -1 when none is left.
    cur_ = std::min(pos, recordCount() - 1);
    bof_ = cur_ <= 0;
    eof_ = view_.empty();
    changed();
    notify([&](DatasetListener* l) { l->rowRemoved(*this, pos); });
}

void Dataset::cancel()
{
    if (!isEditing()) return;
    if (beforeCancel) beforeCancel(*this);
    const bool inserting = state_ == DatasetState::Insert;
    buffer_.clear();
    modified_ = false;
    state_ = DatasetState::Browse;
    // A cancelled insert removes the row it added; a cancelled edit only drops the buffer.
    if (inserting) dropCurrentRow(false);
    changed();
    notify([this](DatasetListener* l) { l->stateChanged(*this); });
    if (inserting) notify([this](DatasetListener* l) { l->currentChanged(*this); });
    notify([this](DatasetListener* l) { l->recordChanged(*this, nullptr); });
    if (afterCancel) afterCancel(*this);
}

void Dataset::checkBrowseMode()
{
    if (!isEditing()) return;
    notify([this](DatasetListener* l) { l->updateRecord(*this); });
    // A post that throws leaves the edit open, and the error reaches the caller of the move.
    if (modified_) post();
    else cancel();
}

void Dataset::remove()
{
    requireActive();
    // Removing an unposted new row only cancels it.
    if (state_ == DatasetState::Insert) return cancel();
    if (cur_ < 0) fail(QStringLiteral("Tidak ada data yang dapat dihapus."));
    requireModifiable();
    notify([this](DatasetListener* l) { l->beforeChange(*this); });
    if (beforeDelete) beforeDelete(*this);
    RowData* r = rowAt(cur_);
    // An uncached stored row is deleted in the file first, guarded by its stored values; if that
    // throws the row stays.
    if (!cached_ && r->stored) writeDelete(r->storedValues());
    const bool wasEditing = isEditing();
    buffer_.clear();
    modified_ = false;
    state_ = DatasetState::Browse;
    // A cached stored row is kept for applyUpdates; a row never stored is simply dropped.
    dropCurrentRow(cached_ && r->stored);
    if (wasEditing) notify([this](DatasetListener* l) { l->stateChanged(*this); });
    if (afterDelete) afterDelete(*this);
    scrolled();
}

void Dataset::softDelete()
{
    requireActive();
    checkBrowseMode();
    if (cur_ < 0) return;
    const TableInfo& ti = tableInfo();
    // Only a table with a DeletedAt column can mark rows deleted.
    if (!ti.table || !ti.table->column("DeletedAt"))
        fail(QStringLiteral("Data ini tidak dapat ditandai terhapus."));
    RowData* r = rowAt(cur_);
    if (r->stored) {
        const QDateTime now = db::Clock::instance().now();
        // The mark is written at once, even with cached updates, and with no guard on the other
        // columns.
        updateRow(*db_, ti.table->name, keyRow(r->storedValues()), {}, {{"DeletedAt", QVariant(now)}});
    }
    // A new row never stored is only dropped.
    dropCurrentRow(false);
    scrolled();
}

// ---------------------------------------------------------------------------------------
// Writing rows

std::vector<std::pair<std::string, QVariant>> Dataset::keyRow(const std::vector<QVariant>& values) const
{
    const TableInfo& ti = tableInfo();
    // With no key, no single row can be named, so updates and deletes are refused.
    if (ti.key.empty())
        fail(QStringLiteral("Tabel '%1' tidak mempunyai kunci di data ini; baris tidak dapat diubah atau dihapus.")
                 .arg(updateTable()));
    std::vector<std::pair<std::string, QVariant>> key;
    for (const auto& [name, idx] : ti.key) key.emplace_back(name, values[static_cast<size_t>(idx)]);
    return key;
}

qint64 Dataset::writeInsert(const std::vector<QVariant>& values)
{
    const TableInfo& ti = tableInfo();
    // A given key left empty is taken as the largest plus one inside a write transaction: a
    // largest of 41 gives 42, an empty table gives 1.
    if (ti.givenKey >= 0 && values[static_cast<size_t>(ti.givenKey)].isNull()) {
        // The largest key and the insert in one write transaction: nobody else can take it.
        Transaction tx(*db_);
        std::string column;
        for (const auto& [name, idx] : ti.columns)
            if (idx == ti.givenKey) column = name;
        Statement next(*db_, "SELECT COALESCE(MAX(\"" + column + "\"), 0) + 1 FROM \"" + ti.table->name + "\"");
        next.step();
        std::vector<QVariant> keyed = values;
        const qint64 key = next.getInt64(0);
        keyed[static_cast<size_t>(ti.givenKey)] = QVariant(key);
        // The insert repeats with the key filled, so it takes the plain path below.
        writeInsert(keyed);
        tx.commit();
        return key;
    }
    std::string cols, params;
    std::vector<std::pair<std::string, const QVariant*>> binds;
    for (const auto& [name, idx] : ti.columns) {
        const QVariant& v = values[static_cast<size_t>(idx)];
        // NULL columns are left out so the table's defaults apply; with none left the row is
        // inserted with DEFAULT VALUES.
        if (v.isNull()) continue;
        const std::string p = ":p" + std::to_string(binds.size());
        cols += (cols.empty() ? "\"" : ", \"") + name + "\"";
        params += (params.empty() ? "" : ", ") + p;
        binds.emplace_back(p, &v);
    }
    const std::string table = "\"" + ti.table->name + "\"";
    Statement st(*db_, cols.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                    : "INSERT INTO " + table + " (" + cols + ") VALUES (" + params + ")");
    for (const auto& [p, v] : binds) st.bind(p.c_str(), *v);
    st.exec();
    // The file's id is returned only when the auto-increment column was left empty.
    return ti.autoInc >= 0 && values[static_cast<size_t>(ti.autoInc)].isNull() ? db_->lastInsertId() : 0;
}

void Dataset::writeUpdate(const std::vector<QVariant>& original, const std::vector<QVariant>& values)
{
    const TableInfo& ti = tableInfo();
    Row guard, changes;
    for (const auto& [name, idx] : ti.columns) {
        const QVariant& o = original[static_cast<size_t>(idx)];
        const QVariant& n = values[static_cast<size_t>(idx)];
        // Every mapped column guards the update with the value read, so a row someone else changed
        // is not overwritten.
        guard.emplace_back(name, o);
        if (!sameValue(o, n)) changes.emplace_back(name, n);
    }
    // Nothing changed means nothing is written.
    if (changes.empty()) return;
    updateRow(*db_, ti.table->name, keyRow(original), guard, changes, refusedWhen_);
}

void Dataset::writeDelete(const std::vector<QVariant>& original)
{
    const TableInfo& ti = tableInfo();
    Row guard;
    // The delete is guarded by every mapped column's stored value.
    for (const auto& [name, idx] : ti.columns) guard.emplace_back(name, original[static_cast<size_t>(idx)]);
    deleteRow(*db_, ti.table->name, keyRow(original), guard, refusedWhen_);
}

void Dataset::afterWrite(std::vector<QVariant>& values, const std::vector<QVariant>* original,
                         qint64 insertedId) const
{
    const TableInfo& ti = tableInfo();
    // An inserted id fills the given key when empty, otherwise the auto-increment column.
    if (insertedId > 0 && ti.givenKey >= 0 && values[static_cast<size_t>(ti.givenKey)].isNull())
        values[static_cast<size_t>(ti.givenKey)] = QVariant(insertedId);
    else if (insertedId > 0 && ti.autoInc >= 0) values[static_cast<size_t>(ti.autoInc)] = QVariant(insertedId);
    // The writer raised UpdateNo by one from the value read; keep the same number in memory
    // so the next save's guard matches.
    if (original && ti.updateNo >= 0) {
        bool differs = false;
        // An update that changed any mapped column raises UpdateNo from the value read, e.g. 7
        // becomes 8.
        for (const auto& [name, idx] : ti.columns)
            differs = differs || !sameValue((*original)[static_cast<size_t>(idx)], values[static_cast<size_t>(idx)]);
        if (differs)
            values[static_cast<size_t>(ti.updateNo)] =
                QVariant(variantToInt((*original)[static_cast<size_t>(ti.updateNo)]) + 1);
    }
}

// ---------------------------------------------------------------------------------------
// Cached updates

void Dataset::setCachedUpdates(bool cached)
{
    // Turning caching off discards what is pending.
    if (!cached && hasPendingUpdates()) cancelUpdates();
    cached_ = cached;
}

bool Dataset::hasPendingUpdates() const
{
    if (!cached_) return false;
    if (!deleted_.empty()) return true;
    for (const auto& r : rows_) {
        // The new row still being inserted is not a pending change.
        if (state_ == DatasetState::Insert && cur_ >= 0 && r.get() == view_[static_cast<size_t>(cur_)]) continue;
        if (!r->stored || r->original) return true;
    }
    return false;
}

void Dataset::applyUpdates()
{
    if (!cached_) return;
    insertedIds_.clear();
    // Deletes first, then updates, then inserts; memory stays as it was until commitUpdates marks
    // what was written.
    for (const Deleted& d : deleted_) writeDelete(d.row->storedValues());
    for (const auto& r : rows_)
        if (r->stored && r->original) writeUpdate(*r->original, r->values);
    const RowData* placeholder =
        state_ == DatasetState::Insert && cur_ >= 0 ? view_[static_cast<size_t>(cur_)] : nullptr;
    for (const auto& r : rows_)
        if (!r->stored && r.get() != placeholder) insertedIds_.emplace_back(r.get(), writeInsert(r->values));
}

void Dataset::commitUpdates()
{
    if (!cached_) return;
    deleted_.clear();
    std::vector<RowData*> touched;
    for (const auto& r : rows_)
        if (r->stored && r->original) {
            // UpdateNo is raised as the writer raised it, and the row's new values become its
            // stored ones.
            afterWrite(r->values, r->original.get(), 0);
            r->original.reset();
            touched.push_back(r.get());
        }
    for (auto& [r, id] : insertedIds_) {
        afterWrite(r->values, nullptr, id);
        r->stored = true;
        touched.push_back(r);
    }
    insertedIds_.clear();
    changed();
    // Listeners hear of each written row still in the view, by its row.
    for (int row = 0; row < recordCount(); ++row)
        if (std::find(touched.begin(), touched.end(), view_[static_cast<size_t>(row)]) != touched.end())
            notify([&](DatasetListener* l) { l->rowChanged(*this, row); });
}

void Dataset::cancelUpdates()
{
    if (!cached_) return;
    if (isEditing()) cancel();
    notify([this](DatasetListener* l) { l->datasetAboutToReset(*this); });
    // Rows never stored go, an unposted insert included since cancel has already dropped it.
    std::erase_if(rows_, [](const std::unique_ptr<RowData>& r) { return !r->stored; });
    for (auto& r : rows_)
        if (r->original) {
            r->values = std::move(*r->original);
            r->original.reset();
        }
    // Deleted rows return in reverse order of deletion, so each recorded index holds again: from A
    // B C, deleting B at 1 then C at 1, C goes back to 1 (A C) and B to 1 (A B C).
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        const size_t pos = std::min(it->rowsPos, rows_.size());
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(it->row));
    }
    deleted_.clear();
    insertedIds_.clear();
    const int oldRow = cur_;
    rebuildView();
    // The position is kept within the restored view.
    cur_ = view_.empty() ? -1 : std::clamp(oldRow, 0, recordCount() - 1);
    bof_ = cur_ <= 0;
    eof_ = view_.empty();
    notify([this](DatasetListener* l) { l->datasetReset(*this); });
    scrolled();
}

}  // namespace db
