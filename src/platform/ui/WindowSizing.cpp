#include "platform/ui/WindowSizing.h"

#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <QWidget>

namespace ui {

GridRowsSizer::GridRowsSizer(QWidget* window, QTableView* grid, int rows, QWidget* restorePanel)
    : QObject(window), window_(window), grid_(grid), rows_(rows)
{
    if (restorePanel) restorePanel->installEventFilter(this);
}

void GridRowsSizer::firstShow()
{
    if (intClientHeight != 0) return;
    if (rows_ > 0) {
        // Lay the window out at its current size, so the grid's client height is known.
        if (QLayout* l = window_->layout()) l->activate();
        for (QWidget* w = grid_->parentWidget(); w && w != window_; w = w->parentWidget())
            if (w->layout()) w->layout()->activate();
        // A row's height in the grid includes its grid line.
        const int wanted = grid_->verticalHeader()->defaultSectionSize() * rows_;
        const int delta = wanted - grid_->viewport()->height();
        window_->resize(window_->width(), window_->height() + delta);
    }
    intClientHeight = window_->height();
    intClientWidth = window_->width();
}

void GridRowsSizer::restore()
{
    if (intClientHeight == 0) return;
    window_->resize(intClientWidth, intClientHeight);
}

bool GridRowsSizer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) restore();
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
