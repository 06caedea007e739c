#pragma once
// Small pieces the window bases share: the OK/Cancel button row of a dialog, a read-only
// browsing grid, and running a handler whose failure is shown to the user.

#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QComboBox;
class QObject;
class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace db {
class Dataset;
}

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
// columns, and gives it back when the grid narrows or other columns show; it never goes below
// its own width, so a grid wider than its window scrolls. The others keep their widths.
void stretchWidestColumn(QTableView* grid);

// An edit box at least wide enough to show `sample` whole in its own font (an account
// number's digits, a phone number), whatever width the layout would give it.
void fitTextWidth(QLineEdit* edit, const QString& sample);

// A grid column at least wide enough to show `sample` whole in the grid's font (a date, the
// largest amount it holds), which may be larger than the font the widths were designed for.
void fitColumnToSample(QTableView* grid, int column, const QString& sample);

// An edit whose typed letters become capitals (postal codes), the cursor kept where it was.
void typeInUpperCase(QLineEdit* edit);

// Gives a control the object name that tests and the window's own code find it by.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The parts of a form's grid of captions and controls: a caption on `panel`, and controls
// side by side in one cell, pushed to its left.
QLabel* captionLabel(QWidget* panel, const char* text);
QHBoxLayout* controlRow(std::initializer_list<QWidget*> widgets);

// A menu command with the object name that tests and the window's own code find it by.
QAction* namedAction(QObject* parent, const char* name, const QString& text);
// A button of a list's button row that runs a menu command: it takes no focus from the grid
// and never answers Enter.
QPushButton* commandButton(QWidget* panel, const char* name, const QString& text, QAction* action);

// Fills a combo box with the rows of a dataset: `textField` shown, `keyField` as the item's
// data; nothing chosen afterwards, and no change signal meanwhile.
void fillCombo(QComboBox* combo, const db::Dataset& rows, const QString& keyField, const QString& textField);
// A lookup box filled by fillCombo: the chosen row's key (0 when none is chosen), and the
// choice by key (0 or a key not listed empties the box).
int chosenKey(const QComboBox* combo);
void chooseKey(QComboBox* combo, int key);
// Fills the box afresh (rows added since it was filled are offered) and keeps the choice.
void refillKeepingChoice(QComboBox* combo, const db::Dataset& rows, const QString& keyField, const QString& textField);

// A short confirmation that a command did its work (a posting, a backup, an export): in
// the status line of the window `near` belongs to when it has one, else in an information
// box. A command whose own message already tells its end does not call it.
void confirmDone(QWidget* near, const QString& text);

// Runs a handler's body and shows what it throws (nothing for db::Abort).
void reportFailures(QWidget* parent, const std::function<void()>& body);

// Called first in a window base's destructor. The part of the window derived from that base
// is gone already, yet its slots would still run for what the teardown makes its children
// say: an edit its binder empties as the record goes, a model reset, an edit that loses focus
// as it is deleted, the application's focus change. From here the children's signals reach
// nobody and the application's no longer reach the window.
void quietForTeardown(QWidget* window);

// Enter (without Ctrl, Alt or Shift) on a push or tool button that has the focus in `window`
// presses it, as in a dialog: true when it did. Windows that are no dialogs call it for the
// keys their buttons leave unhandled, and Enter-moves-on filters before moving on.
bool pressFocusedButton(QWidget* window, const QKeyEvent* key);

}  // namespace ui
