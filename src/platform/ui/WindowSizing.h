#pragma once
// The size a list or editor window takes at its first show: its height set so that the grid
// shows exactly a given number of rows, remembered as intClientHeight/intClientWidth, and put
// back by a double click on the window's button panel.

#include <QObject>

class QTableView;
class QWidget;

namespace ui {

class GridRowsSizer : public QObject {
public:
    // `rows` 0 keeps the designed size (it is still remembered). `restorePanel` may be null.
    GridRowsSizer(QWidget* window, QTableView* grid, int rows, QWidget* restorePanel);

    int rows() const { return rows_; }
    void setRows(int rows) { rows_ = rows; }

    // Run from the window's show step: the first time, fits the rows and remembers the size.
    void firstShow();
    // Puts the remembered size back (nothing before the first show).
    void restore();

    int intClientHeight = 0;
    int intClientWidth = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QTableView* grid_;
    int rows_;
};

}  // namespace ui
