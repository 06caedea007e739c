#pragma once
// The look of a grid column whose value is chosen in a pick dialog (an account, an item): a
// small "..." button at the cell's right edge, as the place to click for the picker (the
// editor opens it on any click inside the cell).

#include <QStyledItemDelegate>

namespace ui {

class PickButtonDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace ui
