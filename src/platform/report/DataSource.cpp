/*
 * Implements the report row sources. MemoryDataSource keeps rows as QVariant lists with a cursor,
 * SqlDataSource fills that store by running its whole statement on open(), and
 * CalculatedDataSource wraps another source and appends computed fields after its own. The detail
 * helpers bind named parameters, decide per column how values are converted (declared money and
 * date names first, then the origin column's schema type) and read one statement row into
 * converted QVariants. SqlDataSource reads lazily: changing a parameter or the SQL marks it
 * closed, and the next first() runs the query again.
 */
#include "platform/report/DataSource.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/report/SqlRows.h"

namespace report {

QVariant DataSource::value(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? QVariant() : value(i);
}

void MemoryDataSource::setFields(const QStringList& fields)
{
    fields_ = fields;
    index_.clear();
    exactIndex_.clear();
    for (int i = 0; i < fields.size(); ++i) {
        // Each name goes into two maps: one by exact spelling for the fast path, one lowered for
        // lookups without case. With duplicate names, the later position overwrites the earlier in
        // both.
        index_.insert(fields[i].toLower(), i);
        exactIndex_.insert(fields[i], i);
    }
    // Old rows follow the old field order, so setting fields drops them.
    rows_.clear();
    pos_ = 0;
}

int MemoryDataSource::fieldIndex(const QString& name) const
{
    const auto exact = exactIndex_.constFind(name);
    // With the field "Amount", "Amount" hits the exact map, "AMOUNT" misses it and finds "amount"
    // in the lowered map, and "Qty" gives -1.
    return exact != exactIndex_.constEnd() ? *exact : index_.value(name.toLower(), -1);
}

void MemoryDataSource::addRow(QVariantList values)
{
    while (values.size() < fields_.size()) values.append(QVariant());
    // Short rows are padded with null values up to the field count, while longer rows are kept
    // whole. value() checks the index against each row's own size.
    rows_.push_back(std::move(values));
}

void MemoryDataSource::clear()
{
    rows_.clear();
    pos_ = 0;
}

QVariant MemoryDataSource::value(int index) const
{
    // Past the last row, or with an index outside the row, the result is an invalid QVariant
    // rather than an exception.
    if (pos_ >= rows_.size() || index < 0 || index >= rows_[pos_].size()) return {};
    return rows_[pos_][index];
}

SqlDataSource::SqlDataSource(db::Database& db, QString sql) : db_(db), sql_(std::move(sql)) {}

void SqlDataSource::setParameter(const QString& name, const QVariant& value)
{
    detail::setParameter(params_, name, value);
    // Rows read with the old value no longer match, so the next first() reopens.
    open_ = false;
}

namespace detail {

namespace {

Conv conversionOf(const db::Database& db, const db::Statement& st, int col, const QStringList& money,
                  const QStringList& dates)
{
    const QString name = QString::fromStdString(st.columnName(col));
    // Declared names take precedence over the schema and are compared without case. A name listed
    // in both lists is treated as money.
    if (money.contains(name, Qt::CaseInsensitive)) return Conv::Money;
    if (dates.contains(name, Qt::CaseInsensitive)) return Conv::Date;
    const db::Schema* schema = db.schema();
    if (!schema) return Conv::None;
    // Only columns that trace back to a column of a known schema table get a conversion.
    // Expression columns have no origin, so they stay None unless declared.
    const db::TableDef* t = schema->table(st.originTable(col));
    const db::ColumnDef* c = t ? t->column(st.originColumn(col)) : nullptr;
    if (!c) return Conv::None;
    switch (c->type) {
    case db::ColType::Currency: return Conv::Money;
    case db::ColType::Date: return Conv::Date;
    case db::ColType::DateTime: return Conv::DateTime;
    case db::ColType::Boolean: return Conv::Bool;
    default: return Conv::None;
    }
}

}  // namespace

SqlColumns sqlColumns(const db::Database& db, const db::Statement& st, const QStringList& moneyFields,
                      const QStringList& dateFields)
{
    SqlColumns columns;
    for (int i = 0; i < st.columnCount(); ++i) {
        columns.names << QString::fromStdString(st.columnName(i));
        columns.conv.push_back(conversionOf(db, st, i, moneyFields, dateFields));
    }
    return columns;
}

QVariantList sqlRow(const db::Statement& st, const SqlColumns& columns)
{
    QVariantList row;
    row.reserve(columns.names.size());
    for (int i = 0; i < columns.names.size(); ++i) {
        // A NULL stays an invalid QVariant whatever conversion the column has.
        if (st.isNull(i)) { row.append(QVariant()); continue; }
        switch (columns.conv[i]) {
        case Conv::Money: row.append(QVariant::fromValue(st.getMoney(i))); break;
        case Conv::Date: row.append(st.getDate(i)); break;
        case Conv::DateTime: row.append(st.getDateTime(i)); break;
        case Conv::Bool: row.append(st.getBool(i)); break;
        case Conv::None: row.append(st.getValue(i)); break;
        }
    }
    return row;
}

void bindNamed(db::Statement& st, const std::vector<std::pair<std::string, QVariant>>& params)
{
    // Parameters the statement does not use are skipped, so one parameter list can serve several
    // SQL texts.
    for (const auto& p : params)
        if (st.hasParameter(p.first.c_str())) st.bind(p.first.c_str(), p.second);
}

// "No" and ":No" both give ":No", so setting either name replaces the same entry.
std::string parameterKey(const QString& name) { return (name.startsWith(u':') ? name : u':' + name).toStdString(); }

void setParameter(std::vector<std::pair<std::string, QVariant>>& params, const QString& name, const QVariant& value)
{
    const std::string key = parameterKey(name);
    for (auto& p : params) {
        // An existing entry is replaced in place, so a key never appears twice and entries keep
        // the order in which they were first set.
        if (p.first == key) { p.second = value; return; }
    }
    params.emplace_back(key, value);
}

}  // namespace detail

void SqlDataSource::open()
{
    db::Statement st = db_.prepare(sql_.toStdString());
    detail::bindNamed(st, params_);
    const detail::SqlColumns columns = detail::sqlColumns(db_, st, moneyFields_, dateFields_);
    // setFields clears the old rows, so reopening replaces the rows rather than appending to them.
    setFields(columns.names);
    while (st.step()) addRow(detail::sqlRow(st, columns));
    st.reset();
    // If prepare or step throws, open_ stays false and the next first() tries again.
    open_ = true;
    MemoryDataSource::first();
}

void SqlDataSource::first()
{
    if (!open_) open();
    MemoryDataSource::first();
}

CalculatedDataSource::CalculatedDataSource(std::unique_ptr<DataSource> rows, const QStringList& calculatedFields,
                                           Calculate calculate)
    : rows_(std::move(rows)), calculatedFields_(calculatedFields), calculate_(std::move(calculate))
{
    for (int i = 0; i < calculatedFields.size(); ++i) calculatedIndex_.insert(calculatedFields[i].toLower(), i);
}

int CalculatedDataSource::fieldIndex(const QString& name) const
{
    // The exact spelling is tried first, including calculated names, then the wrapped source's
    // lookup, then calculated names without case. A calculated field spelled like a source field
    // is therefore shadowed by the source's field in case-free lookups.
    const auto exact = exactIndex_.constFind(name);
    if (exact != exactIndex_.constEnd()) return *exact;
    const int own = rows_->fieldIndex(name);
    if (own >= 0) return own;
    const auto it = calculatedIndex_.constFind(name.toLower());
    return it == calculatedIndex_.constEnd() ? -1 : ownCount_ + *it;
}

QVariant CalculatedDataSource::value(int index) const
{
    // Source fields take the indexes below ownCount_. With 3 source fields and 2 calculated ones,
    // index 4 reads values_[1].
    if (index < ownCount_) return rows_->value(index);
    const int i = index - ownCount_;
    // Past the end values_ is empty, so calculated fields read as null.
    return i < values_.size() ? values_[i] : QVariant();
}

void CalculatedDataSource::first()
{
    rows_->first();  // a SQL source learns its fields here
    fields_ = rows_->fields();
    // The field list is rebuilt on every first() because the wrapped source may report different
    // fields after it rereads.
    ownCount_ = static_cast<int>(fields_.size());
    fields_ << calculatedFields_;
    exactIndex_.clear();
    for (int i = 0; i < fields_.size(); ++i) exactIndex_.insert(fields_[i], i);
    calculateRow();
}

void CalculatedDataSource::next()
{
    rows_->next();
    calculateRow();
}

void CalculatedDataSource::calculateRow()
{
    values_.clear();
    // calculate_ is never called past the last row.
    if (rows_->eof()) return;
    // values_ starts as nulls, so any value calculate_ leaves unset reads as null.
    values_.resize(calculatedFields_.size());
    calculate_(*rows_, values_);
}

}  // namespace report
