/*
 * Wires a search field to a list of company names by filtering the field's key presses. Typed
 * characters complete the field to the first matching name, Up and Down move the selection, and
 * fill loads the names sorted. setCurrent moves the list's current row and then calls
 * onSelectionChanged itself, on top of the currentRowChanged connection, so the callback also runs
 * when the row stays the same. selectedRow counts a row only when it is both current and selected,
 * because setCurrent(-1) clears the selection.
 */
#include "core/CompanyListSearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace core {

// The filter object's parent is the edit, so it is destroyed together with the edit.
CompanyListSearch::CompanyListSearch(QLineEdit* edit, QListWidget* list) : QObject(edit), edit_(edit), list_(list)
{
    edit_->installEventFilter(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        if (onSelectionChanged) onSelectionChanged();
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { edit_->setText(item->text()); });
}

void CompanyListSearch::fill(const QStringList& names, const QString& selected)
{
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    list_->clear();
    list_->addItems(sorted);
    if (sorted.isEmpty()) {
        edit_->clear();
        setCurrent(-1);
        return;
    }
    // indexOf is case-sensitive. For example, "Beta" in ["alpha", "Beta"] gives row 1, while a
    // name not in the list gives -1 and falls back to row 0.
    const int row = selected.isEmpty() ? 0 : static_cast<int>(sorted.indexOf(selected));
    select(row < 0 ? 0 : row);
}

void CompanyListSearch::setCurrent(int row)
{
    list_->setCurrentRow(row);
    // Setting the current row to -1 can leave a selection behind, so it is cleared here to make
    // selectedRow return -1.
    if (row < 0) list_->clearSelection();
    if (onSelectionChanged) onSelectionChanged();
}

void CompanyListSearch::select(int row)
{
    setCurrent(row);
    if (row < 0) return;
    edit_->setText(list_->item(row)->text());
    edit_->selectAll();
}

int CompanyListSearch::selectedRow() const
{
    const int row = list_->currentRow();
    // A current row that is not selected counts as no selection.
    return row >= 0 && list_->item(row)->isSelected() ? row : -1;
}

QString CompanyListSearch::selectedName() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : list_->item(row)->text();
}

int CompanyListSearch::firstStartingWith(const QString& text) const
{
    // Both sides are upper-cased so the match ignores case. The first hit is returned in list
    // order, which is sorted order after fill.
    const QString wanted = text.toUpper();
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text().toUpper().startsWith(wanted)) return i;
    return -1;
}

bool CompanyListSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
        const int count = list_->count();
        // Arrow keys are always consumed so the edit never moves its cursor. With no current row,
        // Down selects the first name. At either end the same row is selected again, which
        // restores the field's full text.
        if (count == 0) return true;
        const int row = list_->currentRow();
        if (key->key() == Qt::Key_Down && row < count - 1) select(row + 1);
        else if (key->key() == Qt::Key_Up && row > 0) select(row - 1);
        else if (row >= 0) select(row);
        return true;
    }

    const QString text = edit_->text();
    QString candidate;
    const bool backspace = key->key() == Qt::Key_Backspace;
    if (backspace) {
        // The candidate is the text without its last character, whatever is selected.
        candidate = text.left(text.size() - 1);
    } else {
        // Only typed characters complete; Enter, Esc, Tab and the moving keys keep their own work.
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // Typed text replaces the selected completed tail. For example, "Alpha" with "pha"
        // selected (selectionStart 2) plus a typed "x" gives the candidate "Alx".
        candidate = (edit_->hasSelectedText() ? text.left(edit_->selectionStart()) : text) + typed;
    }

    const int row = firstStartingWith(candidate);
    // When no name starts with the candidate, the key is swallowed, so the field keeps its old
    // text.
    if (row < 0) {
        QApplication::beep();
        return true;
    }
    setCurrent(row);
    // Returning false lets the edit apply the deletion itself after the list row has already
    // moved.
    if (backspace) return false;   // the field shortens its text itself
    const QString name = list_->item(row)->text();
    edit_->setText(name);
    // A negative length selects backwards from the end, leaving the cursor after the typed part.
    // For example, candidate "al" and name "Alpha" give setSelection(5, -3), which selects "pha".
    // The field takes the list's spelling.
    edit_->setSelection(static_cast<int>(name.size()), static_cast<int>(candidate.size() - name.size()));
    return true;
}

}  // namespace core
