/*
 * Implements the field binders. Each one listens to its dataset and redraws its control through
 * showValue on a reset, a move, a state change or a record change, and writes pending input when
 * the dataset asks before posting. Changes go through beginChange, which puts the dataset into
 * edit, and store, which sets a chosen value; when either one fails it reports the reason and
 * redraws the stored value. The line-edit binder follows focus to switch between display and edit
 * text and writes when the box is left or Enter is pressed. The date binder adds day steps and a
 * calendar, the combo binder maps rows to keys, and the check box stores its state at once.
 */
#include "platform/ui/Binders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace ui {

FieldBinder::FieldBinder(db::Dataset& ds, const QString& field, QWidget* widget)
    : QObject(widget), ds_(&ds), field_(field), widget_(widget)
{
    // Registered for the binder's lifetime; the destructor removes it unless datasetDestroyed has
    // already cleared ds_.
    ds_->addListener(this);
}

FieldBinder::~FieldBinder()
{
    if (ds_) ds_->removeListener(this);
}

// Null when the dataset is gone, inactive or lacks the field; each showValue then shows an empty,
// disabled or read-only control.
db::Field* FieldBinder::field() const { return ds_ && ds_->isActive() ? ds_->findField(field_) : nullptr; }

bool FieldBinder::canEdit() const
{
    const db::Field* f = field();
    // An edit needs a writable field on a modifiable dataset, plus a current row, an edit already
    // under way, or an empty dataset.
    return f && !f->readOnly() && ds_->canModify() && (ds_->currentRow() >= 0 || ds_->isEditing() || ds_->isEmpty());
}

void FieldBinder::report(const std::exception& e)
{
    if (onError) onError(e);
    else reportError(e, widget_);
}

bool FieldBinder::beginChange()
{
    if (!canEdit()) return false;
    if (ds_->isEditing()) return true;
    // edit() fires stateChanged, whose showValue would redraw the control and drop the text being
    // typed; changing_ makes showValue return early meanwhile.
    changing_ = true;
    try {
        ds_->edit();
    } catch (const std::exception& e) {
        changing_ = false;
        report(e);
        // changing_ is cleared first so that this redraw really runs and puts the stored value
        // back.
        showValue();
        return false;
    }
    changing_ = false;
    return true;
}

bool FieldBinder::store(const QVariant& value)
{
    if (!beginChange()) {
        showValue();
        return false;
    }
    try {
        ds_->setValue(field_, value);
    } catch (const std::exception& e) {
        report(e);
        showValue();
        return false;
    }
    return true;
}

void FieldBinder::recordChanged(db::Dataset&, const db::Field* f)
{
    // A calculated or looked-up value may follow any field of the record.
    const db::Field* own = field();
    // Redraw on a whole-record change (f null), on a change to this field, or on any change when
    // this field is not plain data.
    if (!f || f->name().compare(field_, Qt::CaseInsensitive) == 0 || (own && own->kind() != db::FieldKind::Data))
        showValue();
}

void FieldBinder::datasetDestroyed(db::Dataset&)
{
    // With ds_ null, field() is null, so the redraw empties the control, and the destructor skips
    // removeListener.
    ds_ = nullptr;
    showValue();
}

// ---------------------------------------------------------------------------------------

LineEditBinder::LineEditBinder(QLineEdit* edit, db::Dataset& ds, const QString& field)
    : FieldBinder(ds, field, edit), edit_(edit)
{
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        // Each keystroke asks beginChange, which returns true at once while the dataset is
        // editing; after a refusal the stored value is back and dirty_ stays false, so nothing is
        // written later.
        if (beginChange()) dirty_ = true;
    });
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        try {
            // Enter writes without leaving the box; a refused value stays, selected for retyping.
            writeValue();
        } catch (const std::exception& e) {
            report(e);
            edit_->selectAll();
        }
    });
    showValue();
}

QString LineEditBinder::effectiveMask() const
{
    const db::Field* f = field();
    return f && !f->editMask().isEmpty() ? f->editMask() : defaultMask_;
}

void LineEditBinder::showValue()
{
    if (changing_) return;
    dirty_ = false;
    const db::Field* f = field();
    if (!f) {
        edit_->setInputMask(QString());
        edit_->clear();
        edit_->setReadOnly(true);
        return;
    }
    const bool editable = canEdit();
    // Edit text and the mask appear only while the user can type here; an unfocused or read-only
    // box shows the display text without a mask.
    const bool typing = editable && edit_->hasFocus();
    const QString mask = typing ? effectiveMask() : QString();
    const db::Record r = ds_->current();
    QString text;
    // While typing a date under a mask, the date is laid out in the mask's own format so that it
    // fills the mask's slots.
    if (!typing) text = displayText(*f, r);
    else if (f->type() == db::ColType::Date && !mask.isEmpty()) text = formatDate(r.asDate(f->name()), maskDateFormat(mask));
    else text = editText(*f, r);
    edit_->setInputMask(mask.isEmpty() ? QString() : qtInputMask(mask));
    // 32767 is QLineEdit's default maximum, kept for non-string fields and for strings without a
    // size.
    edit_->setMaxLength(f->type() == db::ColType::String && f->size() > 0 ? f->size() : 32767);
    edit_->setText(text);
    edit_->setReadOnly(!editable);
}

// The layout, among `root` and the layouts nested in it, that holds `w` itself.
static QLayout* layoutHolding(QLayout* root, QWidget* w)
{
    if (!root) return nullptr;
    // Depth first: the root's own items first, then each nested layout; a widget item gives a null
    // layout, which the null check stops at.
    if (root->indexOf(w) >= 0) return root;
    for (int i = 0; i < root->count(); ++i)
        if (QLayout* found = layoutHolding(root->itemAt(i)->layout(), w)) return found;
    return nullptr;
}

// The label a window shows for a control: the label whose buddy it is, its label in a form
// layout, or the label just before it in its grid row or box; for a control that is part of
// a compound one (the line of a date edit), the compound control's.
static QString captionOf(QWidget* control)
{
    // A buddy anywhere in the window comes before any layout position.
    for (const QLabel* l : control->window()->findChildren<QLabel*>())
        if (l->buddy() == control) return l->text();
    // Climbing through parents lets the line inside a DateEdit find the label beside the DateEdit;
    // the climb stops at the window.
    for (QWidget* w = control; w && w != control->window(); w = w->parentWidget()) {
        QLayout* layout = layoutHolding(w->parentWidget() ? w->parentWidget()->layout() : nullptr, w);
        if (!layout) continue;
        QLayoutItem* before = nullptr;
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            if (auto* l = qobject_cast<QLabel*>(form->labelForField(w))) return l->text();
        } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
            // In a grid only the cell just left of it in the same row counts, so a control in
            // column 0 has no label found there.
            if (column > 0) before = grid->itemAtPosition(row, column - 1);
        } else if (const int at = layout->indexOf(w); at > 0) {
            // In a box or other layout, the item just before the control; the first item has none.
            before = layout->itemAt(at - 1);
        }
        if (auto* l = before ? qobject_cast<QLabel*>(before->widget()) : nullptr) return l->text();
    }
    return {};
}

void LineEditBinder::writeValue()
{
    // Nothing is written unless the user typed since the last redraw and the dataset is still
    // editing.
    if (!dirty_ || !ds_ || !ds_->isEditing()) return;
    const db::Field* f = field();
    if (!f) return;
    labelFieldAs(*ds_, f->name(), captionOf(edit_));
    setFieldText(*ds_, f->name(), edit_->text());
    // Cleared only after the text is accepted; a throw leaves dirty_ set, so the typed text is
    // tried again on Enter, on leaving or when the dataset posts.
    dirty_ = false;
}

void LineEditBinder::leave()
{
    try {
        writeValue();
    } catch (const std::exception& e) {
        report(e);
        // Back into the edit, with the text as typed.
        QTimer::singleShot(0, edit_, [e = edit_] {
            e->setFocus();
            e->selectAll();
        });
        return;
    }
    // A successful write redraws the box, which now shows the display text because the edit has
    // lost focus.
    showValue();
}

bool LineEditBinder::eventFilter(QObject* watched, QEvent* event)
{
    // qobject_cast fails while the edit is being destroyed: no writes into a dying widget.
    if (watched == edit_ && qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            // A dirty box keeps the typed text; otherwise the redraw swaps in the edit text and
            // mask now that the edit has focus.
            if (!dirty_) showValue();
            // Deferred so the selection is made after Qt has finished handling the focus change.
            QTimer::singleShot(0, edit_, [e = edit_] { e->selectAll(); });
        } else if (event->type() == QEvent::FocusOut) {
            leave();
        }
    }
    return FieldBinder::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

DateBinder::DateBinder(QLineEdit* edit, QAbstractButton* button, db::Dataset& ds, const QString& field)
    : LineEditBinder(edit, ds, field), button_(button)
{
    // The base constructor drew the box before this default mask existed, so the box is drawn
    // again here with the date binder's settings.
    defaultMask_ = DateMask;
    if (button_) connect(button_, &QAbstractButton::clicked, this, [this] { openCalendar(); });
    showValue();
}

void DateBinder::stepDays(int days)
{
    QDate d;
    try {
        d = parseTypedDate(edit_->text());
    } catch (const std::exception&) {
    }
    // Unreadable or empty text steps from today, so "+" in an empty box gives tomorrow.
    if (!d.isValid()) d = db::Clock::instance().today();
    // The redraw shows the stored date and clears dirty_, so any half-typed text is dropped.
    if (store(d.addDays(days))) showValue();
}

void DateBinder::openCalendar() { openCalendarWith(pickDate); }

void DateBinder::openCalendarWith(const std::function<std::optional<QDate>(QDate)>& picker)
{
    if (!picker || !canEdit()) return;
    QDate start;
    try {
        // Text typed but not yet written is a better start than the stored value; a parse failure
        // leaves start invalid, which falls back to today.
        start = dirty_ ? parseTypedDate(edit_->text()) : ds_->asDate(field_);
    } catch (const std::exception&) {
    }
    if (!start.isValid()) start = db::Clock::instance().today();
    const std::optional<QDate> chosen = picker(start);
    if (chosen && store(*chosen)) showValue();
    // Focus returns to the box whether the calendar was cancelled or not.
    edit_->setFocus();
    edit_->selectAll();
}

bool handleDateBoxEvent(const QEvent* event, const std::function<void(int)>& stepDays,
                        const std::function<void()>& openCalendar)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(event);
        // Matched by the character produced, so the "+" and "-" of both the main keys and the
        // keypad count.
        if (k->text() == QLatin1String("+") || k->text() == QLatin1String("-")) {
            stepDays(k->text() == QLatin1String("+") ? 1 : -1);
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            openCalendar();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        openCalendar();
        return true;
    }
    return false;
}

bool DateBinder::eventFilter(QObject* watched, QEvent* event)
{
    // The date keys act only while the field can be edited; otherwise the events go on to the
    // line-edit handling, so focus still redraws and writes.
    if (watched == edit_ && qobject_cast<QLineEdit*>(watched) && canEdit() &&
        handleDateBoxEvent(
            event, [this](int days) { stepDays(days); },
            [this] { openCalendarWith(pickDateInBox ? pickDateInBox : pickDate); }))
        return true;
    return LineEditBinder::eventFilter(watched, event);
}

DateEdit::DateEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    button_->setText(QStringLiteral("..."));
    // The button takes no focus, so clicking it does not cause a FocusOut write; focus given to
    // the DateEdit goes to its line.
    button_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
}

// ---------------------------------------------------------------------------------------

ComboBinder::ComboBinder(QComboBox* combo, db::Dataset& ds, const QString& field, db::Dataset& lookup,
                         const QString& keyField, const QString& listField)
    : FieldBinder(ds, field, combo), combo_(combo), keyField_(keyField)
{
    // The model belongs to the combo and its column 0 is the list field; keyAt reads lookup record
    // i for row i.
    model_ = new DatasetModel(lookup, combo);
    model_->addColumn(listField, QString());
    combo_->setModel(model_);
    combo_->setModelColumn(0);
    // A reset can move the key to another row, so the selection is looked up again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { showValue(); });
    connectCombo();
}

ComboBinder::ComboBinder(QComboBox* combo, db::Dataset& ds, const QString& field,
                         std::vector<std::pair<QString, QVariant>> items)
    : FieldBinder(ds, field, combo), combo_(combo), items_(std::move(items))
{
    // The values also travel as item data, but keyAt and showValue read items_.
    for (const auto& [text, value] : items_) combo_->addItem(text, value);
    connectCombo();
}

void ComboBinder::addListColumn(const QString& field)
{
    if (!model_) return;
    model_->addColumn(field, QString());
    auto* view = new QTableView(combo_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    combo_->setView(view);   // gives the view the lookup's model
    combo_->setModelColumn(0);
    // Header modes are set once setView has given the view its model and columns: the list field
    // stretches and the added column fits its content.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void ComboBinder::connectCombo()
{
    combo_->installEventFilter(this);
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        // activated fires only on a user's choice, not on the setCurrentIndex in showValue, so
        // redraws never store.
        if (store(keyAt(index))) showValue();
    });
    showValue();
}

QVariant ComboBinder::keyAt(int index) const
{
    if (index < 0) return {};
    if (model_) {
        const db::Dataset* lookup = model_->dataset();
        // An index past the lookup's records, or a missing lookup, gives a null key, which empties
        // the field.
        return lookup && index < lookup->recordCount() ? lookup->record(index).value(keyField_) : QVariant();
    }
    return index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)].second : QVariant();
}

void ComboBinder::showValue()
{
    if (changing_) return;
    const db::Field* f = field();
    int index = -1;
    if (f) {
        const QVariant key = ds_->value(field_);
        if (!key.isNull()) {
            if (model_) {
                const db::Dataset* lookup = model_->dataset();
                // Stays -1 when the key is not in the lookup or the lookup is inactive, which
                // leaves the box blank.
                if (lookup && lookup->isActive()) index = lookup->findRow(keyField_, {key});
            } else {
                // The first item whose value matches the key wins.
                for (size_t i = 0; i < items_.size() && index < 0; ++i)
                    if (db::sameValue(items_[i].second, key)) index = static_cast<int>(i);
            }
        }
    }
    combo_->setCurrentIndex(index);
    // Enabled whenever the field exists; a choice made while the field cannot be edited is turned
    // down by store, and the stored value is shown again.
    combo_->setEnabled(f != nullptr);
}

bool ComboBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == combo_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Delete stores a null key and is consumed whether or not the dataset accepts it.
        if (store(QVariant())) showValue();
        return true;
    }
    return FieldBinder::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

CheckBoxBinder::CheckBoxBinder(QCheckBox* box, db::Dataset& ds, const QString& field)
    : FieldBinder(ds, field, box), box_(box)
{
    connect(box_, &QAbstractButton::clicked, this, [this](bool checked) {
        // The box already shows the new state; a refusal redraws it with the stored value.
        if (store(checked)) showValue();
    });
    showValue();
}

void CheckBoxBinder::showValue()
{
    if (changing_) return;
    const db::Field* f = field();
    // An empty or false value shows unchecked; without the field the box is unchecked and
    // disabled.
    box_->setChecked(f && ds_->asBool(field_));
    box_->setEnabled(f != nullptr && canEdit());
}

}  // namespace ui
