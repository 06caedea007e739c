/*
 * Shows a db::Dataset through a Qt table model: rows are the dataset's records and columns the
 * GridColumn list, each naming a field. The model listens to the dataset, so its resets, row
 * inserts and removals and changes become the matching Qt notifications. attachView puts the model
 * in a QTableView and keeps the current rows together both ways: a row change in the view moves
 * the dataset, and a dataset move (currentChanged, then showCurrent) moves the view. syncing_ and
 * resetting_ keep the view's row signal from moving the dataset back while the model itself sets
 * the view or rebuilds. Cells read their record on demand, and edits go through setFieldText.
 */
#include "platform/ui/DatasetModel.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"

namespace ui {

DatasetModel::DatasetModel(db::Dataset& ds, QObject* parent) : QAbstractTableModel(parent), ds_(&ds)
{
    // The model stays a listener for its whole life; the destructor removes it unless
    // datasetDestroyed has already cleared ds_.
    ds_->addListener(this);
}

DatasetModel::~DatasetModel()
{
    if (ds_) ds_->removeListener(this);
}

int DatasetModel::addColumn(const QString& field, const QString& caption, int width)
{
    // A refusal of a value typed into the column names it as the column's title does.
    if (ds_) labelFieldAs(*ds_, field, caption);
    // The new column goes at the end, so its index is the old count: with three columns it gets 3.
    const int i = static_cast<int>(columns_.size());
    beginInsertColumns(QModelIndex(), i, i);
    columns_.push_back(GridColumn{field, caption, width, {}, false, {}});
    endInsertColumns();
    // Without a view yet, attachView applies every width later.
    if (view_) view_->setColumnWidth(i, width);
    return i;
}

void DatasetModel::setColumns(std::vector<GridColumn> columns)
{
    if (ds_)
        for (const GridColumn& c : columns) labelFieldAs(*ds_, c.field, c.caption);
    // The whole set is replaced, so views rebuild through a reset rather than column inserts.
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
    if (view_)
        for (int i = 0; i < columnCount(); ++i) view_->setColumnWidth(i, columns_[static_cast<size_t>(i)].width);
}

void DatasetModel::attachView(QTableView* view)
{
    view_ = view;
    view->setModel(this);
    for (int i = 0; i < columnCount(); ++i) view->setColumnWidth(i, columns_[static_cast<size_t>(i)].width);
    // setModel gives the view a new selection model, so the connection has to follow it.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                // Nothing moves while the model sets the view itself, during a reset, after the
                // dataset is gone, for an empty index or when the row is already current.
                if (syncing_ || resetting_ || !ds_ || !now.isValid() || now.row() == ds_->currentRow()) return;
                try {
                    ds_->moveTo(now.row());
                } catch (const std::exception& e) {
                    report(e);
                }
                // A refused move (thrown or ignored) leaves the dataset elsewhere, so the view is
                // put back on the dataset's row.
                if (ds_->currentRow() != now.row()) showCurrent();
            });
    // Forgetting the destroyed view keeps showCurrent and error reports from touching it.
    connect(view, &QObject::destroyed, this, [this] { view_ = nullptr; });
    showCurrent();
}

void DatasetModel::showCurrent()
{
    if (!view_ || !ds_) return;
    // syncing_ silences the currentRowChanged that setCurrentIndex below fires.
    syncing_ = true;
    const int row = ds_->currentRow();
    // The view's current column is kept; without a current index (-1) it starts at column 0.
    const int col = std::max(view_->currentIndex().column(), 0);
    // A dataset without a current record (row -1) or a grid without columns leaves the view with
    // no current index.
    if (row >= 0 && col < columnCount()) view_->setCurrentIndex(index(row, col));
    else view_->selectionModel()->clearCurrentIndex();
    syncing_ = false;
}

void DatasetModel::report(const std::exception& e)
{
    if (onError) onError(e);
    else reportError(e, view_);
}

db::Field* DatasetModel::fieldOf(int column) const
{
    // Null for a column out of range or a field name the dataset does not find.
    if (!ds_ || column < 0 || column >= columnCount()) return nullptr;
    return ds_->findField(columns_[static_cast<size_t>(column)].field);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() || !ds_ ? 0 : ds_->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    db::Field* f = fieldOf(index.column());
    // Rows past recordCount come back empty.
    if (!f || index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole) {
        // A column's own alignment wins; otherwise numeric fields go right, others left.
        const Qt::Alignment a = columns_[static_cast<size_t>(index.column())].alignment;
        if (a) return static_cast<int>(a);
        return static_cast<int>((f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole) && rowStyle) {
        try {
            // rowStyle runs for every cell and each of the three roles, so it reads the row's
            // record each time.
            const std::optional<RowStyle> style = rowStyle(ds_->record(index.row()));
            if (!style) return {};
            if (role == Qt::BackgroundRole && style->background.isValid()) return style->background;
            if (role == Qt::ForegroundRole && style->text.isValid()) return style->text;
            if (role == Qt::FontRole && style->bold) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
        } catch (const std::exception&) {
            // The file cannot be read just now: the row is drawn normally until the next paint.
        }
        return {};
    }
    // UserRole gives the field's raw value, Display and Edit its formatted texts.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole) return {};
    try {
        // A row read by page is fetched here, when the grid first shows it.
        const db::Record r = ds_->record(index.row());
        switch (role) {
        case Qt::DisplayRole: return displayText(*f, r);
        case Qt::EditRole: return editText(*f, r);
        default: return r.value(*f);
        }
    } catch (const std::exception&) {
        return {};   // the file cannot be read just now (busy): the cell stays empty until the next paint
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return columns_[static_cast<size_t>(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    db::Field* f = fieldOf(index.column());
    // A cell is editable only when the dataset can be modified and neither the field nor the
    // column is read-only.
    if (f && ds_->canModify() && !f->readOnly() && !columns_[static_cast<size_t>(index.column())].readOnly)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::Field* f = fieldOf(index.column());
    if (role != Qt::EditRole || !f) return false;
    try {
        // The edited row is made current first, because edit and setFieldText work on the current
        // record.
        if (index.row() != ds_->currentRow()) ds_->moveTo(index.row());
        ds_->edit();
        setFieldText(*ds_, f->name(), value.toString());
        return true;
    } catch (const std::exception& e) {
        report(e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------

void DatasetModel::datasetAboutToReset(db::Dataset&)
{
    // resetting_ stays set until datasetReset, so view row changes during the rebuild do not move
    // the dataset.
    resetting_ = true;
    beginResetModel();
}

void DatasetModel::datasetReset(db::Dataset&)
{
    endResetModel();
    resetting_ = false;
    // After the rebuild the view is put back on the dataset's current row.
    showCurrent();
}

// The dataset reports one row at a time, each begin followed by its end.
void DatasetModel::rowAboutToBeInserted(db::Dataset&, int row) { beginInsertRows(QModelIndex(), row, row); }
void DatasetModel::rowInserted(db::Dataset&, int) { endInsertRows(); }
void DatasetModel::rowAboutToBeRemoved(db::Dataset&, int row) { beginRemoveRows(QModelIndex(), row, row); }
void DatasetModel::rowRemoved(db::Dataset&, int) { endRemoveRows(); }

void DatasetModel::rowChanged(db::Dataset&, int row)
{
    // The whole row is repainted, from column 0 to the last.
    if (columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetModel::currentChanged(db::Dataset&) { showCurrent(); }

void DatasetModel::recordChanged(db::Dataset& ds, const db::Field*)
{
    // The changed field is not used: the whole current row is repainted, and nothing when there is
    // no current row.
    if (ds.currentRow() >= 0) rowChanged(ds, ds.currentRow());
}

// A state change repaints the current row the same way.
void DatasetModel::stateChanged(db::Dataset& ds) { recordChanged(ds, nullptr); }

void DatasetModel::datasetDestroyed(db::Dataset&)
{
    // The reset around clearing ds_ lets views see zero rows; from here on every accessor returns
    // empty.
    beginResetModel();
    ds_ = nullptr;
    endResetModel();
}

}  // namespace ui
