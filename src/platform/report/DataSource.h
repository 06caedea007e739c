#pragma once
// What a report reads: rows of named fields. The engine depends only on this interface;
// datasets, plain SQL and in-memory rows each provide it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace db { class Database; }

namespace report {

class DataSource {
public:
    virtual ~DataSource() = default;

    virtual void first() = 0;      // to the first row (reading the rows when not read yet)
    virtual void next() = 0;
    virtual bool eof() const = 0;  // true past the last row, and when there is no row

    virtual QStringList fields() const = 0;
    // Index of a field, compared without case; -1 when the source has no such field.
    virtual int fieldIndex(const QString& name) const = 0;
    // Value of a field of the current row; invalid (null) past the end.
    virtual QVariant value(int index) const = 0;

    QVariant value(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
};

// Rows kept in memory; the base of the SQL source and handy for layouts that compute rows.
class MemoryDataSource : public DataSource {
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(const QStringList& fields) { setFields(fields); }

    void setFields(const QStringList& fields);
    void addRow(QVariantList values);   // in the order of the fields
    void clear();                       // drops the rows, keeps the fields
    int rowCount() const { return static_cast<int>(rows_.size()); }

    void first() override { pos_ = 0; }
    void next() override { if (pos_ < rows_.size()) ++pos_; }
    bool eof() const override { return pos_ >= rows_.size(); }
    QStringList fields() const override { return fields_; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int index) const override;
    using DataSource::value;

private:
    QStringList fields_;
    // Names as the fields spell them first, which spares lowering the name on every lookup.
    QHash<QString, int> exactIndex_;
    QHash<QString, int> index_;
    std::vector<QVariantList> rows_;
    size_t pos_ = 0;
};

// The rows of one SQL statement with named parameters. `open` reads every row and then ends
// the read, so no open read holds the file. Columns that come from a currency column of the
// schema arrive as db::Money, dates as QDate, date-times as QDateTime and booleans as bool;
// computed columns are declared with setMoneyFields / setDateFields.
class SqlDataSource : public MemoryDataSource {
public:
    SqlDataSource(db::Database& db, QString sql);

    void setSql(const QString& sql) { sql_ = sql; open_ = false; }
    const QString& sql() const { return sql_; }
    void setParameter(const QString& name, const QVariant& value);   // name with or without ':'
    void setMoneyFields(const QStringList& names) { moneyFields_ = names; }
    void setDateFields(const QStringList& names) { dateFields_ = names; }

    void open();            // (re)reads the rows; throws db::DbError when the statement fails
    void close() { clear(); open_ = false; }
    bool isOpen() const { return open_; }

    void first() override;

private:
    db::Database& db_;
    QString sql_;
    std::vector<std::pair<std::string, QVariant>> params_;
    QStringList moneyFields_, dateFields_;
    bool open_ = false;
};

// The rows of another source with calculated fields after its own: `calculate` fills the
// calculated values of each row once, when the row becomes current, from the source's values.
class CalculatedDataSource : public DataSource {
public:
    using Calculate = std::function<void(const DataSource& row, QVariantList& calculated)>;
    CalculatedDataSource(std::unique_ptr<DataSource> rows, const QStringList& calculatedFields, Calculate calculate);

    void first() override;
    void next() override;
    bool eof() const override { return rows_->eof(); }
    QStringList fields() const override { return fields_; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int index) const override;
    using DataSource::value;

    DataSource& rows() { return *rows_; }

private:
    void calculateRow();

    std::unique_ptr<DataSource> rows_;
    QStringList fields_;
    QHash<QString, int> exactIndex_;
    QStringList calculatedFields_;
    QHash<QString, int> calculatedIndex_;
    int ownCount_ = 0;
    Calculate calculate_;
    QVariantList values_;
};

}  // namespace report
