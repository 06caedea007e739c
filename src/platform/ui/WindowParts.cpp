/*
 * Helpers that window bases call while building and tearing down their windows. They create dialog
 * button rows, set up browsing grids, and fill lookup combo boxes from datasets. They also size
 * edits and columns to sample text, report results and failures, and route Enter to the focused
 * button. Most are stateless one-shot calls. The exception is stretchWidestColumn, which attaches
 * a filter object to the grid's header that keeps resizing one column as the viewport and the
 * other columns change.
 */
#include "platform/ui/WindowParts.h"
#include "platform/ui/DialogTitle.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>

#include "platform/db/Dataset.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"

namespace ui {

// OK is the default button, so Enter presses it. Cancel has autoDefault off, so giving it focus
// does not make it the Enter target. The layout is returned without a parent; placing it in the
// dialog's layout hands it over.
ButtonRow okCancelRow(QDialog* dialog, const QString& okCaption)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Batal"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    // Only Cancel is connected here.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {row, ok, cancel};
}

void keepTitleWhole(QWidget* dialog)
{
    // Window managers draw the caption in bold, beside an icon and three buttons.
    QFont title = dialog->font();
    title.setBold(true);
    const int room = QFontMetrics(title).horizontalAdvance(dialog->windowTitle()) + 140;
    // Only ever widens the dialog; its height is kept.
    if (dialog->width() < room) dialog->resize(room, dialog->height());
}

void setCompactRows(QTableView* grid)
{
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Example: a 13-pixel font gives 19-pixel rows. Fixed mode stops the user resizing rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}

void setupBrowseGrid(QTableView* grid)
{
    setCompactRows(grid);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of stepping between cells.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    // A window wider than its columns (its command buttons need the room) shows no blank strip.
    grid->horizontalHeader()->setStretchLastSection(true);
}

namespace {

// Widens the widest column by the room the grid has beyond its columns and gives the room
// back when the other columns need it, but never makes the column narrower than it was
// designed: a grid whose columns do not fit scrolls instead of squeezing its names.
class WidestColumnFill : public QObject {
public:
    // Parented to the header so it dies with it. stretchWidestColumn finds it by object name among
    // the header's direct children, so a grid gets only one.
    explicit WidestColumnFill(QTableView* grid) : QObject(grid->horizontalHeader()), grid_(grid)
    {
        setObjectName(QStringLiteral("widestColumnFill"));
        viewport_ = grid->viewport();
        viewport_->installEventFilter(this);
        QHeaderView* header = grid->horizontalHeader();
        // busy_ is set while fit() resizes, because those resizes also raise sectionResized and
        // would otherwise be read as the user's width.
        QObject::connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
            if (busy_) return;
            if (logical == column_) designed_ = newSize;   // the user's own width
            else fit();                                    // another column resized, hidden or shown
        });
    }

    // Example: take(2) on a 100-pixel column that fit widens to 250 (filled_ = 250). A later
    // take(2) sees 250 and keeps 100 as the design width.
    void take(int column)
    {
        const int size = grid_->horizontalHeader()->sectionSize(column);
        // A new call after our own widening keeps the designed width; anything else is designed.
        if (column != column_ || size != filled_) designed_ = size;
        column_ = column;
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport kept from the start: the grid is not asked while it is being destroyed.
        if (event->type() == QEvent::Resize && watched == viewport_) fit();
        return false;
    }

private:
    void fit()
    {
        QHeaderView* header = grid_->horizontalHeader();
        // Does nothing when no column is taken, or the column is gone or hidden.
        if (column_ < 0 || column_ >= header->count() || header->isSectionHidden(column_)) return;
        int others = 0;
        for (int c = 0; c < header->count(); ++c)
            if (c != column_ && !header->isSectionHidden(c)) others += header->sectionSize(c);
        // Example: viewport 600 and others 350 give 250. With a 500-pixel viewport 150 is below a
        // design width of 200, so 200 is kept and the grid scrolls.
        const int size = std::max(designed_, grid_->viewport()->width() - others);
        busy_ = true;
        if (header->sectionSize(column_) != size) header->resizeSection(column_, size);
        busy_ = false;
        filled_ = size;
    }

    QTableView* grid_;
    QObject* viewport_ = nullptr;
    int column_ = -1;
    int designed_ = 0;
    int filled_ = -1;
    bool busy_ = false;
};

}  // namespace

// Ties keep the lowest index, since only a strictly larger section replaces the choice.
void stretchWidestColumn(QTableView* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    int widest = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && (widest < 0 || header->sectionSize(c) > header->sectionSize(widest))) widest = c;
    if (widest < 0) return;
    // Last-section stretching would fight the fill; Interactive lets the user resize every column.
    header->setStretchLastSection(false);
    for (int c = 0; c < header->count(); ++c) header->setSectionResizeMode(c, QHeaderView::Interactive);
    // A repeated call reuses the grid's existing fill and just retakes the widest column.
    auto* fill = header->findChild<WidestColumnFill*>(QStringLiteral("widestColumnFill"), Qt::FindDirectChildrenOnly);
    if (!fill) fill = new WidestColumnFill(grid);
    fill->take(widest);
}

void fillCombo(QComboBox* combo, const db::Dataset& rows, const QString& keyField, const QString& textField)
{
    // Blocks the combo's signals until the end of the function.
    QSignalBlocker quiet(combo);
    combo->clear();
    for (int row = 0; row < rows.recordCount(); ++row) {
        const db::Record r = rows.record(row);
        combo->addItem(r.asString(textField), r.value(keyField));
    }
    combo->setCurrentIndex(-1);
}

// The item data is converted with toInt; 0 stands for "nothing chosen".
int chosenKey(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

// findData gives -1 for a key not listed, which empties the box just as 0 does.
void chooseKey(QComboBox* combo, int key) { combo->setCurrentIndex(key <= 0 ? -1 : combo->findData(key)); }

void refillKeepingChoice(QComboBox* combo, const db::Dataset& rows, const QString& keyField, const QString& textField)
{
    // Read before refilling, because fillCombo clears the box and its choice.
    const int chosen = chosenKey(combo);
    fillCombo(combo, rows, keyField, textField);
    chooseKey(combo, chosen);
}

void fitTextWidth(QLineEdit* edit, const QString& sample)
{
    // As the edit box measures itself: the text, its margins and the style's frame.
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    const int text = edit->fontMetrics().horizontalAdvance(sample) + 2 * 2 + margins.left() + margins.right() + 2;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    // The style adds its frame around the text width, as the edit's own size hint does.
    const int width =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, edit->sizeHint().height()), edit).width();
    // Only raises the minimum; the maximum is lifted when it is below the new width, so that width
    // can be reached.
    edit->setMinimumWidth(std::max(edit->minimumWidth(), width));
    if (edit->maximumWidth() < width) edit->setMaximumWidth(width);
}

void fitColumnToSample(QTableView* grid, int column, const QString& sample)
{
    // The cell's margins on either side of its text.
    const int least = grid->fontMetrics().horizontalAdvance(sample) + 10;
    // Only widens the column, never narrows it.
    if (grid->columnWidth(column) < least) grid->setColumnWidth(column, least);
}

void confirmDone(QWidget* near, const QString& text)
{
    // A null `near` skips straight to the active window.
    QWidget* window = near ? near->window() : nullptr;
    QStatusBar* line = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(window)) line = main->statusBar();
    else if (window) line = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    // Without a window of its own, the window the user works in says it where it has a line.
    if (!line && QApplication::activeWindow())
        line = QApplication::activeWindow()->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    // The message stays on the status line for 15 seconds.
    if (line) line->showMessage(text, 15000);
    else showInformation(text, near);
}

void reportFailures(QWidget* parent, const std::function<void()>& body)
{
    // Only exceptions derived from std::exception are caught and shown; anything else propagates.
    try {
        body();
    } catch (const std::exception& e) {
        reportError(e, parent);
    }
}

void quietForTeardown(QWidget* window)
{
    // findChildren searches all descendants, not only direct children.
    for (QObject* child : window->findChildren<QObject*>()) child->blockSignals(true);
    // Cuts every connection from the application's signals to the window.
    QObject::disconnect(qApp, nullptr, window, nullptr);
}

QLabel* captionLabel(QWidget* panel, const char* text) { return new QLabel(QString::fromLatin1(text), panel); }

QHBoxLayout* controlRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    // The trailing stretch pushes the widgets to the cell's left.
    row->addStretch(1);
    return row;
}

QAction* namedAction(QObject* parent, const char* name, const QString& text)
{
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QPushButton* commandButton(QWidget* panel, const char* name, const QString& text, QAction* action)
{
    auto* b = new QPushButton(text, panel);
    b->setObjectName(QString::fromLatin1(name));
    // With no autoDefault and no focus, the button never becomes the Enter target. A click
    // triggers the action, so the button and the menu command share one handler.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

bool pressFocusedButton(QWidget* window, const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Any modifier other than the keypad flag rejects the key; the keypad's Enter is accepted.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    QWidget* focus = QApplication::focusWidget();
    // The focused widget must be enabled and lie in the same top-level window as `window`.
    if (!focus || !window || focus->window() != window->window() || !focus->isEnabled()) return false;
    auto* button = qobject_cast<QAbstractButton*>(focus);
    // Only push and tool buttons are pressed; other abstract buttons, such as check boxes, are
    // left alone.
    if (!qobject_cast<QPushButton*>(focus) && !qobject_cast<QToolButton*>(focus)) return false;
    button->click();
    return true;
}

void typeInUpperCase(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // Text already in capitals is left untouched. setText does not emit textEdited, so
        // replacing the text does not re-enter this handler.
        if (text == text.toUpper()) return;
        // The position is saved because setText moves the cursor to the end.
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
}

}  // namespace ui
