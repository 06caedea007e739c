#include "inventory/ResourceLookup.h"

#include <QComboBox>

#include "core/LookUpsData.h"

namespace inventory {

QString resourceName(const QVariant& resourceId)
{
    return core::dmLookUps()
        .tblResource()
        .lookup(QStringLiteral("ResourceID"), resourceId, QStringLiteral("ResourceName"))
        .toString();
}

QWidget* ResourceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cboResource"));
    const db::Query& resources = core::dmLookUps().tblResource();
    for (int row = 0; row < resources.recordCount(); ++row) {
        const db::Record r = resources.record(row);
        box->addItem(r.asString(QStringLiteral("ResourceName")), r.value(QStringLiteral("ResourceID")));
    }
    box->installEventFilter(watcher_);
    return box;
}

void ResourceCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    box->setCurrentIndex(box->findData(index.data(Qt::UserRole)));
}

void ResourceCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* box = static_cast<QComboBox*>(editor);
    if (box->currentIndex() >= 0) model->setData(index, box->currentData().toString());
}

}  // namespace inventory
