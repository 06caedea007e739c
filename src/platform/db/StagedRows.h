#pragma once
// Rows built in memory and read by one statement as a table, for the set-based writes of a
// run: `INSERT INTO JVDet (…) SELECT c0, c1, … FROM staged_rows(:lines)`, or
// `UPDATE ARInv SET … FROM staged_rows(:invoices) s WHERE …`. One statement over the staged
// rows costs about what a bare INSERT … SELECT does; a statement stepped once per row costs two
// to three times as much (each step opens every index of the table again).
//
// The table's columns are c0, c1, … in the order each row's values were added (at most
// MaxColumns), its rowid the row's place from 0: `ORDER BY s.rowid` keeps the staging order.
// The rows reach the statement only through bindTo(), SQLite's typed pointer binding, so no
// SQL text can name memory; a statement without them reads no rows.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/ServerSql.h"

namespace db {

class StagedRows {
public:
    static constexpr int MaxColumns = 32;

    explicit StagedRows(int columns);

    // The next value of the row being built; a row is complete after `columns` values.
    StagedRows& add(std::nullptr_t);
    StagedRows& add(int v) { return add(static_cast<int64_t>(v)); }
    StagedRows& add(int64_t v);
    StagedRows& add(bool v) { return add(static_cast<int64_t>(v ? 1 : 0)); }
    StagedRows& add(double v);
    StagedRows& add(Money v) { return add(v.raw()); }
    StagedRows& add(const QString& v);
    StagedRows& add(const QDate& v);  // as bind() stores a date; NULL when invalid
    template <class T> StagedRows& add(const std::optional<T>& v) { return v ? add(*v) : add(nullptr); }  // empty: NULL
    // As Statement::bind stores the value; a byte array is refused (no blobs are staged).
    StagedRows& add(const QVariant& v);

    int columns() const { return columns_; }
    size_t rows() const { return values_.size() / static_cast<size_t>(columns_); }
    bool empty() const { return values_.empty(); }
    // Empties the rows and keeps their memory, for the next chunk of a run.
    void clear();
    // Room for `rows` rows in all: a long run staged row by row then never copies what it has
    // staged into new memory as it grows.
    void reserve(size_t rows) { values_.reserve(rows * static_cast<size_t>(columns_)); }

    // Binds the rows to `name`, the argument of `staged_rows(name)` in `st`. The rows must
    // outlive the statement's run and stay unchanged during it.
    void bindTo(Statement& st, const char* name) const;
    // Steps `st` with the rows bound to `name`, `row(st)` on each result row; the statement is
    // reset after, also when `row` throws.
    template <class Row> void readWith(Statement& st, const char* name, Row&& row) const
    {
        bindTo(st, name);
        try {
            while (st.step()) row(st);
        } catch (...) {
            st.reset();
            throw;
        }
        st.reset();
    }
    // For a server company: each column's type ('i', 'r' or 't', from its first value that is
    // not NULL; 'i' for a column of NULLs), and each column as the array literal the server
    // reads it from (an array per column parses in a fraction of the time rows of JSON take).
    StagedColumnTypes columnTypes() const;
    std::vector<std::string> toArrays() const;
    // Runs `sql` once over the rows, bound as `:rows`, for a run's set write; nothing when there
    // are none.
    void writeWith(Database& db, const std::string& sql) const;

    // Makes `staged_rows` known to the connection; Database::connect() does it for every one.
    static void registerOn(sqlite3* connection);

    // For the table's cursor.
    struct Value {
        enum Kind : uint32_t { Null, Integer, Real, Text } kind = Null;
        uint32_t size = 0;  // text: its length, its offset in text_ in `integer`
        union {
            int64_t integer = 0;
            double real;
        };
    };
    const Value& at(size_t row, int column) const { return values_[row * size_t(columns_) + size_t(column)]; }
    const char* text(const Value& v) const { return text_.constData() + v.integer; }

private:
    int columns_;
    std::vector<Value> values_;
    QByteArray text_;
};

}  // namespace db
