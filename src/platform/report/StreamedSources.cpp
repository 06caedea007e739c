/*
 * Hands out rows a batch at a time. ChunkedDataSource serves the current MemoryDataSource batch
 * and, when next runs off its end, refills it through the subclass's more. SqlStreamSource fills
 * each batch by stepping its statement group by group. setParameter and close only mark a restart,
 * so the statements run again at the next first.
 */
#include "platform/report/StreamedSources.h"

namespace report {

void ChunkedDataSource::first()
{
    if (started_ && atFirst_) return;
    started_ = false;
    // Cleared before start so load asks more for rows again; left true, first would yield an empty
    // batch.
    exhausted_ = false;
    start(batch_);
    load();
    started_ = atFirst_ = true;
}

void ChunkedDataSource::next()
{
    atFirst_ = false;
    if (batch_.eof()) return;
    batch_.next();
    if (batch_.eof()) load();
}

// Example: 150 rows load as 64, 64 and 22, and more reports the end with the third batch. The
// fourth load therefore skips the loop and leaves the batch empty, which is eof.
void ChunkedDataSource::load()
{
    batch_.clear();
    while (batch_.rowCount() == 0 && !exhausted_) exhausted_ = !more(batch_);
    batch_.first();
}

SqlStreamSource::SqlStreamSource(db::Database& db, QString sql, QString keySql)
    : db_(db), sql_(std::move(sql)), keySql_(std::move(keySql))
{
}

void SqlStreamSource::setParameter(const QString& name, const QVariant& value)
{
    detail::setParameter(params_, name, value);
    restart();
}

void SqlStreamSource::close()
{
    release();
    restart();
}

void SqlStreamSource::release()
{
    running_ = false;
    if (rows_) rows_->reset();
    if (keys_) keys_->reset();
}

void SqlStreamSource::start(MemoryDataSource& rows)
{
    if (!rows_) {
        rows_.emplace(db_, sql_.toStdString());
        columns_ = detail::sqlColumns(db_, *rows_, moneyFields_, dateFields_);
    }
    if (!keySql_.isEmpty() && !keys_) keys_.emplace(db_, keySql_.toStdString());
    rows.setFields(columns_.names);
    rows_->reset();
    detail::bindNamed(*rows_, params_);
    if (keys_) {
        keys_->reset();
        detail::bindNamed(*keys_, params_);
        running_ = nextKey();
    } else {
        running_ = true;
    }
}

bool SqlStreamSource::more(MemoryDataSource& rows)
{
    // A batch spares a call per row; a page needs a few dozen rows.
    constexpr int Batch = 64;
    while (running_ && rows.rowCount() < Batch) {
        // When a group's rows run out, the next key's group continues filling the same batch;
        // without keys the read ends here.
        if (rows_->step()) rows.addRow(detail::sqlRow(*rows_, columns_));
        else running_ = keys_ && nextKey();
    }
    if (!running_) release();   // the last row is read: the read ends
    return running_;
}

bool SqlStreamSource::nextKey()
{
    if (!keys_->step()) return false;
    rows_->reset();
    for (int i = 0; i < keys_->columnCount(); ++i) {
        const std::string key = detail::parameterKey(QString::fromStdString(keys_->columnName(i)));
        if (rows_->hasParameter(key.c_str())) rows_->bind(key.c_str(), keys_->getValue(i));
    }
    return true;
}

}  // namespace report
