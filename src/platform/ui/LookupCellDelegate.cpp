/*
 * A combo-box cell editor for a grid column that holds a lookup row's identifier. Each item shows
 * a row's listField and carries its keyField as item data. The cell's Qt::UserRole value picks the
 * starting item, and the chosen item's key goes back to the model as text.
 */
#include "platform/ui/LookupCellDelegate.h"

#include <QComboBox>

#include "platform/db/Dataset.h"

namespace ui {

LookupCellDelegate::LookupCellDelegate(std::function<const db::Dataset&()> source, QString keyField, QString listField,
                                       QString editorName, QObject* keyWatcher, QObject* parent)
    : QStyledItemDelegate(parent),
      source_(std::move(source)),
      keyField_(std::move(keyField)),
      listField_(std::move(listField)),
      editorName_(std::move(editorName)),
      watcher_(keyWatcher)
{}

QWidget* LookupCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(editorName_);
    // source_() is called each time an editor opens, so the items are the dataset's rows as they
    // stand at that moment.
    const db::Dataset& rows = source_();
    for (int row = 0; row < rows.recordCount(); ++row) {
        const db::Record r = rows.record(row);
        box->addItem(r.asString(listField_), r.value(keyField_));
    }
    // The watcher sees the combo box's events before the box handles them.
    box->installEventFilter(watcher_);
    return box;
}

void LookupCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // findData gives -1 for a key that is not among the items, which leaves the box with no item
    // chosen.
    box->setCurrentIndex(box->findData(index.data(Qt::UserRole)));
}

void LookupCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* box = static_cast<QComboBox*>(editor);
    // With no item chosen the model keeps its value; otherwise the key is stored as a string.
    if (box->currentIndex() >= 0) model->setData(index, box->currentData().toString());
}

}  // namespace ui
