#pragma once
// Where dialogs appear: centred over the window that opened them, or just under the field or
// grid cell that opened them, and always moved back inside the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QTableView;
class QWidget;

namespace ui {

// The screen a point lies on (the primary screen when none does).
QScreen* screenAt(QPoint globalPoint);

// A window of `size` at `topLeft`, moved back left and up so that it does not cross the right
// or bottom edge of `screen`, and then right and down so that it does not cross the left or top
// edge (a window larger than the screen keeps its top left corner on it).
QPoint insideScreen(QPoint topLeft, QSize size, const QScreen* screen);

// Centred over `over`: top = its top + (its height − the window's height) / 2, left alike,
// halves toward zero; then inside the screen.
QPoint centredOver(const QWidget* over, QSize size);
// Just under a rectangle given in global coordinates, left edges aligned; inside the screen.
QPoint belowRect(const QRect& globalRect, QSize size);
QPoint belowWidget(const QWidget* field, QSize size);
// Under a grid cell (the cell's row and column as shown).
QPoint belowCell(const QTableView* grid, int row, int column, QSize size);

// The size a top-level window takes on the screen: its frame when it has been shown, else its
// size (laid out first when it has none yet) with the frame `reference` has.
QSize placementSize(QWidget* window, const QWidget* reference = nullptr);

// Moves `window` centred over `over` (see centredOver).
void moveCentredOver(QWidget* window, const QWidget* over);

// From now on every window of the program opens inside its screen's work area: one larger
// than that area is shrunk to it (as far as its least size allows), one crossing an edge is
// moved back. Called once at start.
void keepWindowsOnScreen();
// The same for one window, now.
void fitOnScreen(QWidget* window);

}  // namespace ui
