#pragma once
// Datasets: the rows of one statement held in memory, with a current row, the states
// Browse/Edit/Insert and the hooks the windows hang their rules on. Opening runs the
// statement, reads every row and ends the read at once, so no open read holds a snapshot
// of the file. A windowed dataset (the lists) reads its rows' keys by block and fetches the
// rows by page as they are asked for; every read ends at once there too. Changes are written one row at a time with the optimistic guard of
// RowWriter (another user's change gives -4, a deletion -6, a duplicate -8), or, with
// cached updates, kept in memory until applyUpdates() writes them inside the caller's
// transaction (document editors, see DocumentBuffer).
//
// The windows hang their rules on the dataset's events (db::Event: any number of handlers,
// added, never assigned, so a module's rule cannot drop a base class's). Grids and bound
// controls follow a dataset through DatasetListener (any number of them).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Event.h"

namespace db {

// Thrown by a hook to stop an operation without a message (the user answered Cancel, a
// refusal was already shown). Windows show every other exception's text and ignore this one.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Abort"; }
};

enum class DatasetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;   // a text value matches when it begins with the searched text
};

// What grids and bound controls hear. Every call comes after the dataset is consistent,
// except the "about to" ones, which come just before the rows change.
class DatasetListener {
public:
    virtual ~DatasetListener() = default;
    virtual void datasetAboutToReset(Dataset&) {}
    virtual void datasetReset(Dataset&) {}   // opened, closed, refreshed, filtered
    virtual void rowAboutToBeInserted(Dataset&, int /*row*/) {}
    virtual void rowInserted(Dataset&, int /*row*/) {}
    virtual void rowAboutToBeRemoved(Dataset&, int /*row*/) {}
    virtual void rowRemoved(Dataset&, int /*row*/) {}
    virtual void rowChanged(Dataset&, int /*row*/) {}
    virtual void currentChanged(Dataset&) {}
    // A value of the current record changed; nullptr when the whole record did.
    virtual void recordChanged(Dataset&, const Field* /*field*/) {}
    virtual void stateChanged(Dataset&) {}
    // Before the dataset starts an edit, an insert or a delete; throwing stops it.
    virtual void beforeChange(Dataset&) {}
    // Before a post: controls hand over the text still being typed.
    virtual void updateRecord(Dataset&) {}
    virtual void datasetDestroyed(Dataset&) {}
};

class Dataset {
public:
    explicit Dataset(Database& db);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    Database& database() const { return *db_; }

    // ---- statement
    // The SQL text the dataset opens (lines joined with "\n").
    virtual QString statementText() const = 0;
    // Named parameters (":Name" in the text; names without the colon, any case).
    void setParam(const QString& name, const QVariant& value);
    void setParam(const QString& name, Money value) { setParam(name, moneyValue(value)); }
    QVariant param(const QString& name) const;
    bool hasParam(const QString& name) const;
    void clearParams();

    // ---- fields
    // Settings for a field of the result, kept across re-opens (labels, formats, hooks).
    Field& declareField(const QString& name);
    // The type of a result column that has no origin in a table (an expression such as
    // SUM(Amount) AS Total): without it, a money total would show as a count of ten-thousandths.
    Field& declareField(const QString& name, ColType type, int size = 0);
    Field& addCalculatedField(const QString& name, ColType type, std::function<QVariant(const Record&)> calc,
                              int size = 0);
    // A field whose value is `resultField` of the row of `source` whose `sourceKeyFields`
    // equal this row's `keyFields` ("A;B" for several).
    Field& addLookupField(const QString& name, ColType type, const QString& keyFields, Dataset& source,
                          const QString& sourceKeyFields, const QString& resultField, int size = 0);
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int i) const { return *fields_[static_cast<size_t>(i)]; }
    Field& field(const QString& name) const;   // throws when the dataset has no such field
    Field* findField(const QString& name) const;

    // ---- opening
    void open();
    void close();
    // Re-runs the statement and returns to the same row (by its key), or as near as possible.
    void refresh();
    bool isActive() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }
    // The table whose columns a post writes. Without it: the one table all stored columns
    // come from; a statement over several tables is then read-only.
    void setUpdateTable(const QString& table);
    QString updateTable() const;
    // The fields that identify a row ("A;B"); without them, the update table's primary key.
    void setKeyFields(const QString& fields);
    QStringList keyFields() const;
    // A new row left without this integer key gets the largest stored one plus 1 (deleted
    // rows count) when it is written, inside the write's transaction, so two users adding
    // at once never take the same key.
    void setKeyGivenAtWrite(const QString& field);
    // Every guarded write of a stored row (update or delete) is refused while the update
    // table's `column` holds `value`, whatever else the guard compares: -4, as for a row
    // changed by another user.
    void refuseWriteWhen(const QString& column, const QVariant& value);
    bool canModify() const;

    // ---- windowed reading (lists of any length)
    // Opening reads the count and the first block of the key fields' values (an ORDER BY on
    // result columns, the keys breaking ties; else every key); a row's page comes when asked
    // for, and a few pages stay in memory. Locate on the key fields uses a key → row map and
    // the file, other finds ask the file. Without usable keys (none, or not one row each),
    // with a predicate filter or with cached updates the dataset reads every row as before.
    // Takes effect at the next open or refresh. A Record of another row than the current one
    // is valid until the next row is asked for.
    void setWindowed(bool windowed) { windowed_ = windowed; }
    bool windowed() const { return windowed_; }
    // True while the open rows are read by page.
    bool readsByPage() const { return window_ != nullptr; }
    // Rows whose values are in memory.
    int rowsInMemory() const { return static_cast<int>(rows_.size()); }
    static constexpr int PageRows = 64;
    static constexpr int PagesKept = 8;

    // ---- rows and navigation (rows count from 0, recNo from 1 as the windows count)
    int recordCount() const { return static_cast<int>(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    int currentRow() const { return cur_; }
    int recNo() const { return cur_ + 1; }
    void setRecNo(int recNo) { moveTo(recNo - 1); }
    void moveTo(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    Record current() const;
    Record record(int row) const;
    // Hands every row to `visit` in the dataset's order, for a reader that goes through them
    // once (an export). Rows read by page come from one run of the statement as it was opened,
    // each handed over as it is read and not kept; other datasets hand over the rows in memory.
    // The record is valid during the call only.
    void forEachRow(const std::function<void(const Record&)>& visit) const;

    // Moves to the first row whose fields ("A;B") hold the values; false (and no move) when
    // none does.
    bool locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    int findRow(const QString& fields, const QVariantList& values, LocateOptions options = {}) const;
    // `resultField` of the first row whose key fields hold the values, without moving;
    // empty when there is none.
    QVariant lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultField) const;
    QVariant lookup(const QString& keyField, const QVariant& keyValue, const QString& resultField) const;

    // Rows for which the predicate is false are hidden (held in memory, never re-read).
    void setFilter(std::function<bool(const Record&)> predicate);
    void clearFilter();
    bool isFiltered() const { return static_cast<bool>(filter_); }

    // Master-detail: while this dataset is open it is re-opened whenever the master moves to
    // another row or changes a linked value. `links` is "JVID" or "DetailName=MasterField;...":
    // each detail name is a parameter of the statement (and a Table's condition); a new
    // detail row takes the master's values into the fields of those names.
    void setMaster(Dataset* master, const QString& links);
    Dataset* master() const { return master_; }

    // ---- the current record
    QVariant value(const QString& field) const { return current().value(field); }
    bool isNull(const QString& field) const { return current().isNull(field); }
    qint64 asInt(const QString& field) const { return current().asInt(field); }
    double asDouble(const QString& field) const { return current().asDouble(field); }
    Money asMoney(const QString& field) const { return current().asMoney(field); }
    bool asBool(const QString& field) const { return current().asBool(field); }
    QString asString(const QString& field) const { return current().asString(field); }
    QDate asDate(const QString& field) const { return current().asDate(field); }
    QDateTime asDateTime(const QString& field) const { return current().asDateTime(field); }
    // Only in Edit or Insert. Converts to the field's type and applies the field's checks
    // (size, range, onValidate), then runs onChange.
    void setValue(const QString& field, const QVariant& value);
    void setValue(const QString& field, Money value) { setValue(field, moneyValue(value)); }
    void setValue(Field& field, const QVariant& value);
    void clearValue(const QString& field) { setValue(field, QVariant()); }
    // A value was stored since the edit or insert began (values set by onNewRecord do not count).
    bool modified() const { return modified_; }

    // ---- changes
    void edit();
    void insert();   // a new row before the current one
    void append();   // a new row after the last one
    // Runs beforePost, the required checks, writes (or keeps, with cached updates) the row.
    // On failure the dataset stays in Edit/Insert with the values as typed.
    void post();
    void cancel();
    // Deletes the current row (guarded: -4/-6 when another user changed or deleted it).
    void remove();
    // Marks the current row deleted (`DeletedAt` := now from db::Clock) and drops it
    // from the rows; another user's change does not stop it.
    void softDelete();
    // Posts a changed record, cancels an untouched one; used before any move.
    void checkBrowseMode();

    // ---- cached updates (document editors)
    void setCachedUpdates(bool cached);
    bool cachedUpdates() const { return cached_; }
    bool hasPendingUpdates() const;
    // Writes every pending deletion, change and new row, in that order. Changes nothing in
    // memory, so a failed transaction leaves every pending change in place.
    void applyUpdates();
    // After the transaction committed: the pending rows become the stored ones.
    void commitUpdates();
    // Discards every pending change: rows return to how they were read.
    void cancelUpdates();

    // ---- events the windows' rules are added to (`ds.beforePost += handler`)
    Event<Dataset&> beforeInsert;
    Event<Dataset&> onNewRecord;
    Event<Dataset&> beforeEdit;
    Event<Dataset&> beforePost;
    Event<Dataset&> afterPost;
    Event<Dataset&> beforeCancel;
    Event<Dataset&> afterCancel;
    Event<Dataset&> beforeDelete;
    Event<Dataset&> afterDelete;
    Event<Dataset&> afterScroll;
    Event<Dataset&> afterOpen;
    Event<Dataset&> beforeClose;

    void addListener(DatasetListener* l);
    void removeListener(DatasetListener* l);

protected:
    // Binds every parameter the statement names; a parameter never set is an error.
    void bindParams(Statement& st) const;
    // For Table: the master-detail pairs (detail name, master field).
    const std::vector<std::pair<QString, QString>>& masterLinks() const { return links_; }

private:
    friend class Record;
    friend class Field;
    struct RowData;
    struct Deleted;
    struct TableInfo;
    struct LookupIndex;
    struct Window;
    class MasterFollower;

    Field& fieldEntry(const QString& name);
    std::vector<Field*> fieldList(const QString& names) const;
    void load(bool keepPosition);
    void discardRows();
    void announceReset();
    void buildFields(Statement& st);
    std::vector<std::unique_ptr<RowData>> readRows(Statement& st);
    std::vector<unsigned char> conversions() const;
    std::unique_ptr<RowData> readRow(Statement& st, const std::vector<unsigned char>& conv) const;
    void decideTypes(const std::vector<std::unique_ptr<RowData>>& rows, size_t from = 0);
    void rebuildView();
    int findIn(const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options) const;
    bool matches(const Record& r, const std::vector<Field*>& fields, const QVariantList& wanted,
                 LocateOptions options) const;

    // Windowed reading.
    bool readKeys(const QString& text);
    RowData* rowAt(int row) const;
    void fetchPage(int page);
    void evictRows(int begin, int end);
    QVariant keyValue(int row, size_t key) const;
    int rowOfKey(const std::vector<QVariant>& key) const;
    int findInWindow(const std::vector<Field*>& fields, const QVariantList& wanted, LocateOptions options) const;
    void windowRowInserted(int row);
    void windowRowRemoved(int row);
    void windowRowWritten(int row);
    QVariant coerce(const Field& f, const QVariant& v) const;
    void checkValue(const Field& f, const QVariant& v) const;
    void checkRequired() const;
    void setState(DatasetState s);
    void scrolled();
    void beginNewRow(bool append);
    void dropCurrentRow(bool keepAsDeleted);
    int rowsIndexOf(const RowData* r) const;
    void requireActive() const;
    void requireModifiable() const;
    void followMaster(bool sameRow);
    void paramsFromMaster();

    // Writing one row (shared by post, remove and applyUpdates).
    const TableInfo& tableInfo() const;
    std::vector<std::pair<std::string, QVariant>> keyRow(const std::vector<QVariant>& values) const;
    qint64 writeInsert(const std::vector<QVariant>& values);
    void writeUpdate(const std::vector<QVariant>& original, const std::vector<QVariant>& values);
    void writeDelete(const std::vector<QVariant>& original);
    void afterWrite(std::vector<QVariant>& values, const std::vector<QVariant>* original, qint64 insertedId) const;

    void changed() { ++version_; }
    template <typename F> void notify(F f);

    Database* db_;
    DatasetState state_ = DatasetState::Inactive;
    QHash<QString, QVariant> params_;   // lower-case name → value

    std::deque<std::unique_ptr<Field>> allFields_;   // every field declared or read, kept across opens
    std::vector<Field*> fields_;                     // the fields of the open result, in order
    QHash<QString, Field*> byName_;                  // lower-case name → field
    int dataColumns_ = 0;

    std::vector<std::unique_ptr<RowData>> rows_;   // every row read or added
    std::vector<RowData*> view_;                    // the rows shown (filter applied); read by page: null until fetched
    std::vector<Deleted> deleted_;                  // cached deletions
    std::vector<std::pair<RowData*, qint64>> insertedIds_;   // applied new rows and their new ids
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<QVariant> buffer_;   // the record being edited or inserted
    bool modified_ = false;
    bool inNewRecordHook_ = false;
    bool cached_ = false;
    bool readOnly_ = false;
    QString updateTable_;
    QStringList keyFields_;
    QString keyGivenAtWrite_;
    std::vector<std::pair<std::string, QVariant>> refusedWhen_;
    std::function<bool(const Record&)> filter_;
    quint64 version_ = 0;
    bool windowed_ = false;
    std::unique_ptr<Window> window_;   // while the open rows are read by page
    std::vector<Field*> undecided_;    // expression fields whose type the rows have not shown yet

    mutable std::unique_ptr<TableInfo> tableInfo_;
    mutable QHash<QString, std::shared_ptr<LookupIndex>> indexes_;

    Dataset* master_ = nullptr;
    std::vector<std::pair<QString, QString>> links_;
    std::unique_ptr<MasterFollower> follower_;

    std::vector<DatasetListener*> listeners_;
};

}  // namespace db
