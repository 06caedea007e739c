#pragma once
// Sources whose rows come as the report walks them, so a preview's first page needs only the
// rows it shows: the engine reads every source forward and keeps what its footers need, so a
// report over these sources is built as over any other.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/report/DataSource.h"
#include "platform/report/SqlRows.h"

namespace report {

// Rows made a batch at a time: `start` begins the rows again and names the fields, `more`
// adds the next batch. `first` starts over, save while the source still stands on its first
// row (a report asks for its first row more than once before it walks on).
class ChunkedDataSource : public DataSource {
public:
    void first() override;
    void next() override;
    bool eof() const override { return batch_.eof(); }
    QStringList fields() const override { return batch_.fields(); }
    int fieldIndex(const QString& name) const override { return batch_.fieldIndex(name); }
    QVariant value(int index) const override { return batch_.value(index); }
    using DataSource::value;

protected:
    // Sets the fields of `rows` (which drops its rows) and begins reading again.
    virtual void start(MemoryDataSource& rows) = 0;
    // Adds the next rows to `rows` (left empty by the caller); false once no row is left.
    virtual bool more(MemoryDataSource& rows) = 0;
    // The next `first` reads from the start again.
    void restart() { started_ = false; }

private:
    void load();

    MemoryDataSource batch_;
    bool started_ = false;
    bool atFirst_ = false;
    bool exhausted_ = true;
};

// The rows of one SQL statement read as they are needed, typed as SqlDataSource types them.
// With a key statement the statement runs once for each key row, in the key statement's
// order, with the key row's columns bound to the parameters of the same names: the rows
// arrive group by group, and each run sorts only its own group. The read stays open (a WAL
// snapshot of its own) until the last row is read or the source closes or goes.
class SqlStreamSource : public ChunkedDataSource {
public:
    SqlStreamSource(db::Database& db, QString sql, QString keySql = {});

    void setParameter(const QString& name, const QVariant& value);   // name with or without ':'
    void setMoneyFields(const QStringList& names) { moneyFields_ = names; }
    void setDateFields(const QStringList& names) { dateFields_ = names; }
    void close();

protected:
    void start(MemoryDataSource& rows) override;
    bool more(MemoryDataSource& rows) override;

private:
    bool nextKey();
    void release();

    db::Database& db_;
    QString sql_, keySql_;
    std::vector<std::pair<std::string, QVariant>> params_;
    QStringList moneyFields_, dateFields_;
    std::optional<db::Statement> rows_, keys_;
    detail::SqlColumns columns_;
    bool running_ = false;
};

}  // namespace report
