#pragma once
// A dataset shown in a grid: the chosen fields as columns with their captions and widths,
// each cell in its field's display format, edited in its edit format. Attached to a view,
// the view's current row and the dataset's current row stay the same both ways.

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <optional>
#include <vector>

#include "platform/db/Dataset.h"

class QTableView;

namespace ui {

struct GridColumn {
    QString field;
    QString caption;
    int width = 64;                 // pixels before scaling
    Qt::Alignment alignment = {};   // numbers right, others left when not given
    bool readOnly = false;
    QString sample;                 // a value the column shows whole whatever the font (or none)
};

class DatasetModel : public QAbstractTableModel, private db::DatasetListener {
    Q_OBJECT
public:
    explicit DatasetModel(db::Dataset& ds, QObject* parent = nullptr);
    ~DatasetModel() override;

    db::Dataset* dataset() const { return ds_; }
    int addColumn(const QString& field, const QString& caption, int width = 64);
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int i) { return columns_[static_cast<size_t>(i)]; }
    // Shows the model in the view with the columns' widths and keeps both current rows
    // together.
    void attachView(QTableView* view);

    // What a failed move or cell edit does; by default an error box through the Prompter.
    std::function<void(const std::exception&)> onError;

    // A row drawn apart in every cell (a list's mark), by the row's record: its background and
    // text colours (an invalid one stays as it is) and bold text; nothing draws it normally.
    struct RowStyle {
        QColor background;
        QColor text;
        bool bold = false;
    };
    std::function<std::optional<RowStyle>(const db::Record&)> rowStyle;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    db::Field* fieldOf(int column) const;
    void report(const std::exception& e);
    void showCurrent();

    void datasetAboutToReset(db::Dataset&) override;
    void datasetReset(db::Dataset&) override;
    void rowAboutToBeInserted(db::Dataset&, int row) override;
    void rowInserted(db::Dataset&, int row) override;
    void rowAboutToBeRemoved(db::Dataset&, int row) override;
    void rowRemoved(db::Dataset&, int row) override;
    void rowChanged(db::Dataset&, int row) override;
    void currentChanged(db::Dataset&) override;
    void recordChanged(db::Dataset&, const db::Field*) override;
    void stateChanged(db::Dataset&) override;
    void datasetDestroyed(db::Dataset&) override;

    db::Dataset* ds_;
    std::vector<GridColumn> columns_;
    QTableView* view_ = nullptr;
    bool syncing_ = false;
    bool resetting_ = false;
};

}  // namespace ui
