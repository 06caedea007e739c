/*
 * Paints the cell as usual, then draws a raised "..." push button over a square at the cell's
 * right edge. It uses the view's style, or the application's when the option has no widget.
 */
#include "platform/ui/PickButtonDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace ui {

void PickButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionButton button;
    // The square is as wide as the row is high: a cell spanning x 0–99 and 20 high gets a button
    // from x 80 to 99.
    button.rect = QRect(option.rect.right() - option.rect.height() + 1, option.rect.top(), option.rect.height(),
                        option.rect.height());
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

}  // namespace ui
