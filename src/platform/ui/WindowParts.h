#pragma once
// Small pieces the window bases share: the OK/Cancel button row of a dialog, a read-only
// browsing grid, and running a handler whose failure is shown to the user.

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

namespace ui {

struct ButtonRow {
    QHBoxLayout* layout;
    QPushButton* ok;
    QPushButton* cancel;
};

// A row with the buttons at the right: `okCaption` (the default button) and "Batal", which
// rejects the dialog. The caller connects OK and places the row.
ButtonRow okCancelRow(QDialog* dialog, const QString& okCaption);

// Rows as high as a line of text with a little room, as business grids have them.
void setCompactRows(QTableView* grid);
// A grid that shows whole rows for choosing, not for typing (compact rows).
void setupBrowseGrid(QTableView* grid);

// The widest column (the name or description) takes the room a window has beyond its
// columns; the others keep their widths.
void stretchWidestColumn(QTableView* grid);

// Runs a handler's body and shows what it throws (nothing for db::Abort).
void reportFailures(QWidget* parent, const std::function<void()>& body);

}  // namespace ui
