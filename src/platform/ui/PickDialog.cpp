/*
 * The constructor builds a modal dialog with a search row, a grid and an OK/Cancel row, and
 * setSource binds a db::Table to the grid through a DatasetModel. Keys in a search box reach
 * eventFilter, which passes text keys to typeInto; typeInto sorts through sortBy and then locates
 * the box's text as a prefix. exec starts a KeyCatcher and BlockedWindowKeys, which gather the
 * keys typed before the dialog has the keyboard into typedAhead_. showEvent opens the table,
 * applies a pending key and replays the gathered keys through typeTakenKeys. done gives the focus
 * back to the opener and posts any keys left over to it. Nested TypedAhead objects form a stack
 * through typingNow.
 */
#include "platform/ui/PickDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

namespace ui {

PickDialog::PickDialog(QWidget* parent, SearchBoxes boxes) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    searchRow = new QHBoxLayout;
    layout->addLayout(searchRow);
    // With one box, the box's field is empty, so it searches whatever field the table is sorted
    // by, without regard to case.
    if (boxes == SearchBoxes::One) editSearch = addSearchBox(QStringLiteral("editSearch"), QString(), true);
    grid = new QTableView(this);
    setupBrowseGrid(grid);
    layout->addWidget(grid, 1);
    const ButtonRow buttons = okCancelRow(this, QStringLiteral("OK"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.layout);
    connect(btnOK, &QPushButton::clicked, this, &PickDialog::btnOKClick);
    // A double click goes through the same checks as OK, including the refusals.
    connect(grid, &QTableView::doubleClicked, this, [this] { btnOKClick(); });
}

void PickDialog::setSource(db::Table& table, const QString& keyField, const QString& codeField,
                           const QString& nameField)
{
    // Setting the same table again changes nothing: the fields, columns and sort stay as they are.
    if (table_ == &table) return;
    table_ = &table;
    keyField_ = keyField;
    codeField_ = codeField;
    nameField_ = nameField;
    // The search field defaults to the code only on the first call, and a field chosen later is
    // kept.
    if (searchField_.isEmpty()) searchField_ = codeField;
    sortOrder_.clear();   // the new table's own order is not known
    // The columns are copied before the old model is deleted, so the new model shows the same
    // ones; on the first call there are none.
    const std::vector<GridColumn> columns = model_ ? model_->columns() : std::vector<GridColumn>{};
    delete model_;
    model_ = new DatasetModel(table, this);
    model_->setColumns(columns);
    model_->attachView(grid);
}

int PickDialog::addColumn(const QString& field, const QString& caption, int width)
{
    // model_ exists only after setSource, so setSource must come first.
    return model_->addColumn(field, caption, width);
}

QLineEdit* PickDialog::addSearchBox(const QString& objectName, const QString& field, bool caseInsensitive,
                                    const QString& order)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    // The dialog filters its own boxes, so eventFilter sees their keys and focus changes.
    edit->installEventFilter(this);
    searchRow->addWidget(edit);
    boxes_.push_back({edit, field, caseInsensitive, order});
    return edit;
}

QComboBox* PickDialog::addFilterCombo(const QString& objectName, int width, std::function<void()> clearFilter)
{
    filterCombo_ = new QComboBox(this);
    filterCombo_->setObjectName(objectName);
    filterCombo_->setFixedWidth(ScreenScale::instance().round(width));
    filterCombo_->installEventFilter(this);
    searchRow->addWidget(filterCombo_);
    clearFilter_ = std::move(clearFilter);
    return filterCombo_;
}

void PickDialog::clearSearchBoxes(const QLineEdit* keep)
{
    for (const SearchBox& b : boxes_)
        if (b.edit != keep) b.edit->clear();
}

// searchField_ always follows the field. The order is the schema index of a box over that field
// when that box has one, and otherwise the field itself. A second call with the same order
// re-reads nothing.
void PickDialog::sortBy(const QString& field)
{
    searchField_ = field;
    QString order = field;
    for (const SearchBox& b : boxes_)
        if (b.field == field && !b.order.isEmpty()) order = b.order;
    if (!table_ || order == sortOrder_) return;
    if (order == field) table_->setIndexFieldNames(field);
    else table_->setIndexName(order);
    sortOrder_ = order;
    // A closed table gets its new order now and is read in that order when showEvent opens it.
    if (table_->isActive()) table_->refresh();
}

void PickDialog::sortByCode() { sortBy(codeField_); }
void PickDialog::sortByName() { sortBy(nameField_); }

void PickDialog::setKey(const QVariant& key)
{
    key_ = key;
    // While the table is closed, the key waits and showEvent locates it after opening.
    keyPending_ = !(table_ && table_->isActive());
    if (!keyPending_) locateKey(key);
}

QVariant PickDialog::currentKey() const
{
    if (!table_ || !table_->isActive() || table_->currentRow() < 0) return {};
    return table_->value(keyField_);
}

void PickDialog::locateKey(const QVariant& key)
{
    if (!table_ || !table_->isActive()) return;
    // A null or invalid key, or one with no row, leaves the first row current.
    if (key.isNull() || !key.isValid() || !table_->locate(keyField_, key)) table_->first();
}

void PickDialog::hideButtons()
{
    buttonsHidden_ = true;
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->hide();
        // NoFocus takes the buttons out of the Tab order. keyPressEvent handles Enter itself once
        // they are hidden.
        b->setFocusPolicy(Qt::NoFocus);
    }
}

void PickDialog::fitToColumns(int rows)
{
    const ScreenScale& scale = ScreenScale::instance();
    std::vector<int> widths;
    for (int c = 0; c < model_->columnCount(); ++c) {
        GridColumn& column = model_->column(c);
        // The stored width is overwritten with the scaled one, and the search boxes and dialog
        // width below are taken from it.
        column.width = scale.column(column.width);
        grid->setColumnWidth(c, column.width);
        widths.push_back(column.width);
    }
    // Boxes and columns pair up in order, and any box beyond the last column keeps its width.
    for (size_t i = 0; i < boxes_.size() && i < widths.size(); ++i) boxes_[i].edit->setFixedWidth(widths[i]);
    searchRow->setSpacing(scale.round(2));
    searchRow->addStretch(1);
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    // For example, 10 rows with a default section height of 20 give a grid 213 pixels high.
    grid->setFixedHeight(rows * grid->verticalHeader()->defaultSectionSize() + 13);
    const int width = scale.listClientWidth(widths);
    grid->setFixedWidth(width);
    // The height is the search row, a 2 pixel gap and the grid, plus the button row and another 2
    // pixels when the buttons show.
    setFixedSize(width, searchRow->sizeHint().height() + 2 + grid->height() + (buttonsHidden_ ? 0 : btnOK->sizeHint().height() + 2));
}

void PickDialog::placeUnder(const QWidget* field)
{
    // The opener is kept in a QPointer, so done skips the refocus when the opener was destroyed.
    opener_ = const_cast<QWidget*>(field);
    move(belowWidget(field, placementSize(this, field->window())));
}

void PickDialog::placeUnderCell(const QTableView* opener, int row, int column)
{
    opener_ = const_cast<QTableView*>(opener);
    move(belowCell(opener, row, column, placementSize(this, opener->window())));
}

void PickDialog::done(int result)
{
    // A filter's drop-down list open at the close would stay on the screen.
    if (filterCombo_) filterCombo_->hidePopup();
    QDialog::done(result);
    if (opener_) {
        opener_->window()->activateWindow();
        opener_->setFocus(Qt::OtherFocusReason);
    }
    // This runs after the opener has the focus again, so the keys posted to it are handled where
    // the user was typing.
    handBackTakenKeys();
}

void PickDialog::typeInto(const SearchBox& box, const QString& character)
{
    if (!table_ || !table_->isActive()) return;
    // A box with its own field sorts by it first, while a box with an empty field searches
    // searchField_.
    if (!box.field.isEmpty()) sortBy(box.field);
    const QString text = box.edit->text() + character;
    const QString& field = box.field.isEmpty() ? searchField_ : box.field;
    // The box's text plus the new character is looked up with the box's case rule. For example,
    // "AB" plus "C" looks up "ABC"; on a miss the box keeps "AB".
    if (table_->locate(field, text, db::LocateOptions{box.caseInsensitive, true})) {
        box.edit->setText(text);
        searchFound();
    } else {
        beep();
    }
}

void PickDialog::beep()
{
    QApplication::beep();
    // Subclasses that override beep decide themselves whether nothingFound is still emitted.
    emit nothingFound();
}

QString PickDialog::suspendedMessage(const db::Record&) const
{
    return QStringLiteral("Data ini tidak aktif (suspended) dan tidak dapat dipilih.");
}

QString PickDialog::deletedMessage(const db::Record&) const
{
    return QStringLiteral("Data ini telah dihapus dan tidak dapat dipilih.");
}

void PickDialog::btnOKClick()
{
    // With no current row, a dialog that chooses rows closes as Cancel. One whose OK means none
    // clears the key and accepts.
    if (!table_ || !table_->isActive() || table_->currentRow() < 0) {
        if (choosesRow()) return reject();
        key_ = QVariant();
        return accept();
    }
    const db::Record row = table_->current();
    const auto refuse = [this](const QString& message) {
        // A refusal shows the box and leaves the dialog open on the same row.
        showError(message, this);
    };
    // The suspended check runs only when the table has that field. Any non-null value in the
    // deleted field refuses the row.
    if (!AllowSuspended && table_->findField(suspendedField) && row.asBool(suspendedField))
        return refuse(suspendedMessage(row));
    if (choosesRow() && table_->findField(deletedField) && !row.isNull(deletedField))
        return refuse(deletedMessage(row));
    // When choosesRow is false, the key read back is empty even with a row current.
    key_ = choosesRow() ? row.value(keyField_) : QVariant();
    accept();
}

QLineEdit* PickDialog::firstSearchBox() const
{
    // The first box over no particular field or over the sort field wins. Otherwise it is the
    // first box, or null when there are none.
    for (const SearchBox& b : boxes_)
        if (b.field.isEmpty() || b.field == searchField_) return b.edit;
    return boxes_.empty() ? nullptr : boxes_.front().edit;
}

namespace {

// Each TypedAhead links to the one it encloses, so nested key handlers restore the outer one in
// reverse order.
PickDialog::TypedAhead* typingNow = nullptr;   // the innermost key an opener is handling

// A key that types text (Shift is part of the character; Ctrl and Alt make it a command).
bool typesText(const QString& text, Qt::KeyboardModifiers modifiers)
{
    // For example, Shift+a types "A", while Ctrl+A and a key with empty or unprintable text do not
    // count as text.
    return !text.isEmpty() && text.at(0).isPrint() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

// Only a key from the window system can have others queued behind it.
PickDialog::TypedAhead::TypedAhead(const QKeyEvent& key) : queued_(key.spontaneous()), outer_(typingNow)
{
    typingNow = this;
}

PickDialog::TypedAhead::~TypedAhead() { typingNow = outer_; }

// While a picker is open: before it shows, keeps the keys heading for other windows, in order,
// and lets no other input through (the window is about to be blocked anyway); once it shows, a
// key of its own waits behind the keys taken before it.
class PickDialog::KeyCatcher : public QObject {
public:
    explicit KeyCatcher(PickDialog* dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
    ~KeyCatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        // In the dialog itself, a spontaneous key press is taken only while earlier keys still
        // wait, so it is typed after them instead of jumping ahead.
        if (widget->window() == dialog_) {
            if (event->type() != QEvent::KeyPress || !event->spontaneous() || dialog_->typedAhead_.empty())
                return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            dialog_->inLoop_ = true;   // a key from the window system arrives in a running loop
            dialog_->takeTypedKey({key->key(), key->modifiers(), key->text()});
            return true;
        }
        // Another window: a message box over the picker has keys of its own.
        if (dialog_->isVisible()) return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            event->accept();   // the key is kept as typed, not run as a shortcut
            return true;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            dialog_->takeTypedKey({key->key(), key->modifiers(), key->text()});
            return true;
        }
        // Before the show, releases, clicks and wheel turns aimed at other windows are swallowed.
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    PickDialog* dialog_;
};

int PickDialog::exec()
{
    // The dialog is kept between uses, so each exec starts with no taken keys and outside its
    // loop.
    typedAhead_.clear();
    inLoop_ = false;
    KeyCatcher catcher(this);
    // Only the first picker opened for a key drains the queue, because queued_ is cleared. The
    // events processed here reach the catcher already installed.
    if (typingNow && typingNow->queued_ && !isVisible()) {
        typingNow->queued_ = false;
        // What the program has read already arrives now, while the window it heads for is not
        // yet blocked.
        QCoreApplication::processEvents();
    }
    // What it reads from now on, until the dialog has the keyboard.
    const BlockedWindowKeys blocked(this, [this](const TypedKey& key) { takeTypedKey(key); });
    // BlockedWindowKeys stays in place until exec returns.
    return QDialog::exec();
}

void PickDialog::takeTypedKey(const TypedKey& key)
{
    typedAhead_.push_back(key);
    // Before the show, keys are only stored, and showEvent types them.
    if (isVisible()) typeTakenKeysLater();
}

void PickDialog::typeTakenKeysLater()
{
    // At most one queued replay is pending at a time.
    if (typingQueued_) return;
    typingQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            typingQueued_ = false;
            inLoop_ = true;
            typeTakenKeys();
        },
        Qt::QueuedConnection);
}

void PickDialog::typeTakenKeys()
{
    while (!typedAhead_.empty() && isVisible()) {
        const TypedKey k = typedAhead_.front();
        // Only a key that acts must wait for the dialog's loop; text and Backspace are typed at
        // once. The queued call runs inside exec and sets inLoop_ first.
        const bool acts = !(typesText(k.text, k.modifiers) || k.key == Qt::Key_Backspace);
        if (acts && !inLoop_) return typeTakenKeysLater();
        typedAhead_.erase(typedAhead_.begin());
        if (k.key == Qt::Key_Tab && boxOf(focusWidget())) {
            // Tab leaves the search for the list, where Enter picks; going through the other
            // boxes would empty this one, and the typed text stays in sight.
            grid->setFocus(Qt::TabFocusReason);
            continue;
        }
        // The fallbacks are the focused widget, then the first search box, then the dialog itself.
        QWidget* target = focusWidget();
        if (!target) target = firstSearchBox();
        if (!target) target = this;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &press);
    }
}

void PickDialog::handBackTakenKeys()
{
    // The list is emptied even when the opener is gone, in which case the keys are dropped.
    std::vector<TypedKey> keys = std::exchange(typedAhead_, {});
    if (!opener_) return;
    for (const TypedKey& k : keys)
        QCoreApplication::postEvent(opener_, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
}

void PickDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show from the window system, such as a restore, skips the setup; only the program's own
    // show runs it.
    if (event->spontaneous()) return;
    reportFailures(this, [&] {
        if (table_ && !table_->isActive()) table_->open();
        if (keyPending_) locateKey(key_);
        keyPending_ = false;
    });
    // The boxes start empty at every show, and the search text comes only from the keys replayed
    // below.
    clearSearchBoxes();
    if (QLineEdit* box = firstSearchBox()) box->setFocus(Qt::OtherFocusReason);
    // The key handed on comes first: it was typed before those taken on the way.
    const QChar passed = std::exchange(PassedKey, QChar());   // a key is handed on once
    // The passed character gets key code 0 and goes ahead of the taken keys, and only a printable
    // one is used.
    if (!passed.isNull() && passed.isPrint()) typedAhead_.insert(typedAhead_.begin(), {0, Qt::NoModifier, QString(passed)});
    typeTakenKeys();
}

void PickDialog::keyPressEvent(QKeyEvent* event)
{
    // Hidden buttons are skipped by the dialog's own Enter handling.
    if (buttonsHidden_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

const PickDialog::SearchBox* PickDialog::boxOf(const QObject* watched) const
{
    for (const SearchBox& b : boxes_)
        if (b.edit == watched) return &b;
    return nullptr;
}

bool PickDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter combo's Delete is consumed even when no clearing function was given.
    if (watched && watched == filterCombo_) {
        if (event->type() == QEvent::FocusIn) clearSearchBoxes();
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            if (clearFilter_) clearFilter_();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    const SearchBox* box = boxOf(watched);
    if (!box) return QDialog::eventFilter(watched, event);
    // Keys that reach a box after the close are reposted to the opener instead.
    if (event->type() == QEvent::KeyPress && !isVisible() && opener_) {
        // Typed after the dialog closed, before the opener's window had the keyboard again.
        const auto* key = static_cast<QKeyEvent*>(event);
        QCoreApplication::postEvent(opener_, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(), key->text()));
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Entering a box empties the others, so only one search text is in sight.
        clearSearchBoxes(box->edit);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The selection moves at once, in the grid.
            grid->setFocus(Qt::OtherFocusReason);
            // The original event is forwarded to the grid, so the selection moves by one key press
            // and the grid keeps the focus.
            QApplication::sendEvent(grid, event);
            return true;
        case Qt::Key_Backspace:
            // Backspace is left to the line edit, which deletes a character without a new lookup.
            return false;
        default: break;
        }
        if (typesText(key->text(), key->modifiers())) {
            typeInto(*box, key->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
