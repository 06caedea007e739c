/*
 * Works out where windows and pop-ups go on screen: centred over another window, or under a
 * rectangle, widget or grid cell, and then pulled back inside the screen that shows them. Every
 * placement ends in insideScreen, and placementSize gives a window a size that includes its frame
 * even before it is shown. fitOnScreen shrinks and moves a top-level window into its screen's
 * available area, and keepWindowsOnScreen installs one application-wide filter that runs it
 * whenever a plain window, dialog or tool window is shown.
 */
#include "platform/ui/ScreenPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace ui {

QScreen* screenAt(QPoint globalPoint)
{
    // A point between or outside all screens falls back to the primary screen.
    if (QScreen* s = QGuiApplication::screenAt(globalPoint)) return s;
    return QGuiApplication::primaryScreen();
}

QPoint insideScreen(QPoint topLeft, QSize size, const QScreen* screen)
{
    if (!screen) return topLeft;
    const QRect area = screen->geometry();
    QPoint at = topLeft;
    // Uses the full screen geometry, taskbar area included. The right and bottom edges are pulled
    // in first and the left and top last, so a window larger than the screen keeps its top-left
    // corner visible. Example: area 0..1919, width 400, x 1700 gives 2100 > 1920, so x becomes
    // 1520.
    if (at.x() + size.width() > area.right() + 1) at.setX(area.right() + 1 - size.width());
    if (at.y() + size.height() > area.bottom() + 1) at.setY(area.bottom() + 1 - size.height());
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    return at;
}

QPoint centredOver(const QWidget* over, QSize size)
{
    const QRect frame = over->frameGeometry();
    // Integer division truncates toward zero, as the halves are meant to.
    const QPoint at(frame.left() + (frame.width() - size.width()) / 2,
                    frame.top() + (frame.height() - size.height()) / 2);
    const QScreen* screen = over->screen() ? over->screen() : screenAt(frame.center());
    return insideScreen(at, size, screen);
}

QPoint belowRect(const QRect& globalRect, QSize size)
{
    // QRect's bottom() is inclusive, so +1 is the first pixel below the rectangle.
    const QPoint at(globalRect.left(), globalRect.bottom() + 1);
    return insideScreen(at, size, screenAt(globalRect.center()));
}

QPoint belowWidget(const QWidget* field, QSize size)
{
    return belowRect(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()), size);
}

QPoint belowCell(const QTableView* grid, int row, int column, QSize size)
{
    const QModelIndex index = grid->model() ? grid->model()->index(row, column) : QModelIndex();
    QRect cell = index.isValid() ? grid->visualRect(index) : QRect();
    if (!cell.isValid()) {
        // No such row yet (an empty grid): under the column's header.
        const QHeaderView* header = grid->horizontalHeader();
        cell = QRect(header->sectionViewportPosition(std::max(column, 0)), -1,
                     header->sectionSize(std::max(column, 0)), 1);
    }
    return belowRect(QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()), size);
}

QSize placementSize(QWidget* window, const QWidget* reference)
{
    // A window whose size was set explicitly keeps it, and a visible window is not resized.
    if (!window->testAttribute(Qt::WA_Resized) && !window->isVisible()) window->adjustSize();
    QSize size = window->frameGeometry().size();
    // A window not shown yet has no frame: take the frame of a window that has one.
    if (size == window->size() && reference && reference->isWindow())
        size += reference->frameGeometry().size() - reference->size();
    return size;
}

void moveCentredOver(QWidget* window, const QWidget* over)
{
    window->move(centredOver(over, placementSize(window, over->window())));
}

void fitOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen()) return;
    const QScreen* screen = window->screen() ? window->screen() : screenAt(window->frameGeometry().center());
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize most = (area.size() - frame).expandedTo(window->minimumSize());
    // The limit never goes below the window's minimum size, so a window at its minimum can still
    // be larger than the area.
    if (window->width() > most.width() || window->height() > most.height()) window->resize(window->size().boundedTo(most));
    const QSize size = window->size() + frame;
    QPoint at = window->frameGeometry().topLeft();
    if (at.x() + size.width() > area.right() + 1) at.setX(area.right() + 1 - size.width());
    if (at.y() + size.height() > area.bottom() + 1) at.setY(area.bottom() + 1 - size.height());
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    if (at != window->frameGeometry().topLeft()) window->move(at);
}

namespace {

class OnScreenFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)) fitOnScreen(w);
        }
        // Returning false lets the Show event reach the window as usual.
        return false;
    }
};

}  // namespace

void keepWindowsOnScreen()
{
    // The static pointer means the filter is installed only once, and it is parented to the
    // application, which owns it.
    static OnScreenFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new OnScreenFilter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace ui
