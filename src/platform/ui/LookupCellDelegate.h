#pragma once
// A grid cell that chooses a row of a lookup dataset by its name and stores the row's
// identifier: its editor lists `listField` of every row of the dataset `source()` returns,
// in the dataset's order, and hands the chosen row's `keyField` to the model. The cell
// editor's keys reach `keyWatcher` as every cell editor's do.

#include <QStyledItemDelegate>

#include <functional>

namespace db {
class Dataset;
}

namespace ui {

class LookupCellDelegate : public QStyledItemDelegate {
public:
    LookupCellDelegate(std::function<const db::Dataset&()> source, QString keyField, QString listField,
                       QString editorName, QObject* keyWatcher, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<const db::Dataset&()> source_;
    QString keyField_, listField_, editorName_;
    QObject* watcher_;
};

}  // namespace ui
