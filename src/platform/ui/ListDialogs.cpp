/*
 * A modal dialog with a "choices" panel that subclasses fill and a button row below it. ListDialog
 * saves and restores the panel's inputs as a list of values in focus order, and keeps a first
 * snapshot it can reset to. FilterDialog turns the inputs into conditions, applies them to the
 * list on OK and puts back the last applied inputs on Cancel. LookupFilterDialog builds one combo
 * per lookup plus a Suspended radio group. FindDialog locates a row in the list's query on OK,
 * refuses the input it cannot find and resets itself when hidden; NumberFindDialog and
 * CodeNameFindDialog supply the search.
 */
#include "platform/ui/ListDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/Binders.h"
#include "platform/ui/DialogTitle.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WindowParts.h"

namespace ui {

ListDialog::ListDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    choices = new QWidget(this);
    choices->setObjectName(QStringLiteral("choices"));
    // Stretch factor 1 gives the choices panel any extra height, so the button row keeps its own
    // height at the bottom.
    layout->addWidget(choices, 1);
    panelButtons = new QWidget(this);
    panelButtons->setObjectName(QStringLiteral("panelButtons"));
    const ButtonRow buttons = okCancelRow(this, QString());
    buttons.layout->setContentsMargins(0, 0, 0, 0);
    panelButtons->setLayout(buttons.layout);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addWidget(panelButtons);
}

int ListDialog::showOver(ListWindow* list)
{
    // Stored before exec(), so list() already holds it while the show events run.
    list_ = list;
    if (list) moveCentredOver(this, list);
    return exec();
}

QList<QWidget*> ListDialog::inputs() const
{
    // saveInputs and restoreInputs pair values with controls by position, so the order built here
    // must come out the same for the same controls on every call.
    QList<QWidget*> out;
    // Focus order, as the user meets the controls.
    for (QWidget* w = choices->nextInFocusChain(); w && w != choices; w = w->nextInFocusChain()) {
        // The focus chain runs through the whole window; only controls inside the choices panel
        // count.
        if (!choices->isAncestorOf(w)) continue;
        // An editable combo's line edit is its child and also in the chain; skipping it stops one
        // combo from taking two places.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;   // a combo's edit
        const auto* button = qobject_cast<QAbstractButton*>(w);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || (button && button->isCheckable()))
            if (!out.contains(w)) out << w;
    }
    // Controls outside the focus chain (radio buttons of a group take one place in it).
    for (QAbstractButton* b : choices->findChildren<QAbstractButton*>())
        if (b->isCheckable() && !out.contains(b)) out << b;
    return out;
}

QVariantList ListDialog::saveInputs() const
{
    // One value per input: an edit's text, [index, text] for a combo (text only when editable),
    // and a checked flag for a checkable button. An edit "12", a plain combo on item 2 and a
    // checked radio give {"12", [2, ""], true}.
    QVariantList values;
    for (QWidget* w : inputs()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) values << edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            values << QVariant(QVariantList{combo->currentIndex(), combo->isEditable() ? combo->currentText() : QString()});
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) values << button->isChecked();
    }
    return values;
}

// Stops at the shorter of the two lists. The button loop runs twice: pass 0 applies the saved
// false flags, pass 1 the saved true ones.
void ListDialog::restoreInputs(const QVariantList& values)
{
    const QList<QWidget*> controls = inputs();
    for (int i = 0; i < controls.size() && i < values.size(); ++i) {
        QWidget* w = controls[i];
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(values[i].toString());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QVariantList v = values[i].toList();
            // A value without an index reads as 0 and selects the first item.
            combo->setCurrentIndex(v.value(0).toInt());
            if (combo->isEditable()) combo->setEditText(v.value(1).toString());
        }
    }
    // Checked buttons last, so that a radio group ends on the one that was checked.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < controls.size() && i < values.size(); ++i)
            if (auto* button = qobject_cast<QAbstractButton*>(controls[i]))
                if (values[i].toBool() == (pass == 1)) button->setChecked(values[i].toBool());
}

void ListDialog::captureDesignState()
{
    // Runs once, so the design state is the panel as it stood before the first showing or reset.
    // The Delete filter is also installed only once per combo.
    if (captured_) return;
    captured_ = true;
    design_ = saveInputs();
    for (QComboBox* combo : choices->findChildren<QComboBox*>()) combo->installEventFilter(this);
}

void ListDialog::resetInputs()
{
    captureDesignState();
    restoreInputs(design_);
}

void ListDialog::setVisible(bool visible)
{
    // The module's controls stand flush with the button row below them, whatever layout the
    // module gave them; set before the dialog takes its size.
    if (visible) {
        if (QLayout* l = choices->layout()) l->setContentsMargins(0, 0, 0, 0);
        orderButtonsLast();
    }
    QDialog::setVisible(visible);
}

void ListDialog::orderButtonsLast()
{
    // The module made its controls after the button row, so Tab would meet the buttons first
    // and the dialog would open with the focus on them: the choices come first.
    if (ordered_) return;
    // Runs once. A second run would chain the buttons after the same control again.
    ordered_ = true;
    QWidget* last = nullptr;
    // Finds the last control in the panel that Tab can reach, in chain order.
    for (QWidget* w = choices->nextInFocusChain(); w && w != choices; w = w->nextInFocusChain())
        if (choices->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) last = w;
    if (!last) return;
    // Each direct push button of the row follows the previous one in Tab order. A panel with no
    // Tab-focusable control leaves the order unchanged.
    for (QPushButton* b : panelButtons->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        setTabOrder(last, b);
        last = b;
    }
}

void ListDialog::showEvent(QShowEvent* event)
{
    // Taken before the dialog's own show handling, so the snapshot holds the inputs as set before
    // the first showing.
    captureDesignState();
    keepTitleWhole(this);
    QDialog::showEvent(event);
}

// Delete in a watched combo sets it to no item (and clears an editable combo's text) and consumes
// the key. Other watched widgets and other keys pass through.
bool ListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        if (auto* combo = qobject_cast<QComboBox*>(watched)) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable()) combo->clearEditText();
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

FilterDialog::FilterDialog(QWidget* parent) : ListDialog(parent)
{
    btnOK->setText(QStringLiteral("Filter"));
    btnReset = new QPushButton(QStringLiteral("&Reset"), panelButtons);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    // Not auto-default, so Enter in a field still goes to the OK button and not to Reset.
    btnReset->setAutoDefault(false);
    panelButtons->layout()->addWidget(btnReset);
    connect(btnOK, &QPushButton::clicked, this, &FilterDialog::btnOKClick);
    connect(btnReset, &QPushButton::clicked, this, &FilterDialog::btnResetClick);
}

void FilterDialog::showEvent(QShowEvent* event)
{
    ListDialog::showEvent(event);
    // The inputs as shown become the state that Cancel returns to.
    remembered_ = saveInputs();
}

void FilterDialog::btnResetClick()
{
    // Resets the inputs only and applies nothing; the filter changes on OK.
    resetInputs();
    if (isVisible()) {
        const QList<QWidget*> controls = inputs();
        if (!controls.isEmpty() && controls.first()->isEnabled()) controls.first()->setFocus(Qt::OtherFocusReason);
    }
}

void FilterDialog::reject()
{
    // Drops the edits made since the dialog opened or since the last OK, so the next opening shows
    // the filter that is actually applied.
    restoreInputs(remembered_);
    ListDialog::reject();
}

void FilterDialog::btnOKClick()
{
    // Closes any open dropdown before the dialog is accepted or an error is shown.
    for (QComboBox* combo : choices->findChildren<QComboBox*>()) combo->hidePopup();
    // If conditions() or applyFilter throws, the steps after it in the lambda (remembering,
    // accept, listFiltered) do not run.
    reportFailures(this, [&] {
        const FilterConditions chosen = conditions();
        ListWindow* filtered = filteredList();
        if (filtered) filtered->applyFilter(chosen);
        remembered_ = saveInputs();
        accept();
        if (filtered) listFiltered(*filtered);
    });
}

// ---------------------------------------------------------------------------------------

SuspendedChoice::SuspendedChoice(QWidget* parent)
    : group(named(new QGroupBox(QStringLiteral(" Ditangguhkan "), parent), "radioSuspended")),
      yes(named(new QRadioButton(QStringLiteral("Ya"), group), "radioSuspendedYes")),
      no(named(new QRadioButton(QStringLiteral("Tidak"), group), "radioSuspendedNo")),
      all(named(new QRadioButton(QStringLiteral("Semua"), group), "radioSuspendedAll"))
{
    // "Semua" is checked at the start, and it adds no condition.
    all->setChecked(true);
    auto* radios = new QHBoxLayout(group);
    for (QRadioButton* r : {yes, no, all}) radios->addWidget(r);
}

void SuspendedChoice::addTo(FilterConditions& conditions, const QString& alias) const
{
    // An alias "c" gives "(c.Suspended = 1)" for Ya and "(c.Suspended <> 1)" for Tidak.
    const QString column = alias.isEmpty() ? QStringLiteral("Suspended") : alias + QStringLiteral(".Suspended");
    if (yes->isChecked())
        conditions.add(QStringLiteral("(") + column + QStringLiteral(" = 1)"));
    else if (no->isChecked())
        conditions.add(QStringLiteral("(") + column + QStringLiteral(" <> 1)"));
}

// ---------------------------------------------------------------------------------------

LookupFilterDialog::LookupFilterDialog(LookupFilter setup, QWidget* parent)
    : FilterDialog(parent), setup_(std::move(setup)), suspended_(choices)
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    // boxes_[i] belongs to setup_.choices[i]; the form order below changes only where each box
    // appears.
    for (const LookupChoice& c : setup_.choices) boxes_.push_back(named(new QComboBox(choices), c.comboName));
    radioSuspendedYes = suspended_.yes;
    radioSuspendedNo = suspended_.no;
    radioSuspendedAll = suspended_.all;
    std::vector<int> order = setup_.formOrder;
    // With no form order, the boxes appear in the order of the choices.
    for (int i = 0; order.empty() && i < int(boxes_.size()); ++i) order.push_back(i);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    for (int i : order) {
        form->addRow(setup_.choices.at(size_t(i)).caption, box(i));
        // A hidden row keeps its combo in boxes_, so conditions() still reads it.
        if (!setup_.choices.at(size_t(i)).shown) form->setRowVisible(box(i), false);
    }
    form->addRow(suspended_.group);
    reportFailures(this, [&] { fill(); });
    if (!setup_.size.isEmpty()) resize(setup_.size);
}

int LookupFilterDialog::chosen(int i) const { return chosenKey(box(i)); }

void LookupFilterDialog::choose(int i, int id) { chooseKey(box(i), id); }

void LookupFilterDialog::fill()
{
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const LookupChoice& c = setup_.choices[i];
        // Box i is filled from the rows, key field and name field of choice i.
        refillKeepingChoice(boxes_[i], c.rows(), c.keyField, c.nameField);
    }
}

void LookupFilterDialog::showEvent(QShowEvent* event)
{
    // Rows added since the last use are offered; the choices stay.
    reportFailures(this, [&] { fill(); });
    FilterDialog::showEvent(event);
}

FilterConditions LookupFilterDialog::conditions() const
{
    FilterConditions c;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const int id = chosenKey(boxes_[i]);
        // A key of 0 means no choice and adds no condition.
        if (id == 0) continue;
        const QString& key = setup_.choices[i].keyField;
        // Key field "CustomerID" with id 7 gives "(CustomerID = :fCustomerID)" with parameter
        // fCustomerID = 7.
        c.add(QStringLiteral("(") + key + QStringLiteral(" = :f") + key + QStringLiteral(")"),
              {{QStringLiteral("f") + key, id}});
    }
    // No alias is given, so the condition uses the bare "Suspended" column.
    suspended_.addTo(c);
    return c;
}

// ---------------------------------------------------------------------------------------

FindDialog::FindDialog(QWidget* parent) : ListDialog(parent)
{
    btnOK->setText(QStringLiteral("Cari"));
    connect(btnOK, &QPushButton::clicked, this, &FindDialog::btnOKClick);
}

void FindDialog::btnOKClick()
{
    // A throw from find() skips accept().
    reportFailures(this, [&] {
        find();
        accept();
    });
}

void FindDialog::locate(const QString& fields, const QVariantList& values, QWidget* control, const QString& missMessage)
{
    // With no list the search always fails and is refused at the control.
    if (!list() || !list()->query().locate(fields, values)) refuseAt(control, missMessage);
}

void FindDialog::showEvent(QShowEvent* event)
{
    ListDialog::showEvent(event);
    // What the user types first is what is sought.
    const QList<QWidget*> controls = inputs();
    if (!controls.isEmpty() && controls.first()->isEnabled()) controls.first()->setFocus(Qt::OtherFocusReason);
}

void FindDialog::hideEvent(QHideEvent* event)
{
    // Each opening starts again from the design state, on OK and on Cancel alike.
    resetInputs();
    ListDialog::hideEvent(event);
}

// ---------------------------------------------------------------------------------------

NumberFindDialog::NumberFindDialog(NumberFind setup, QWidget* parent) : FindDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    numberEdit_ = named(new QLineEdit(choices), setup_.numberEdit);
    numberEdit_->setMaxLength(setup_.maxLength);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(setup_.caption, numberEdit_);
    if (!setup_.size.isEmpty()) resize(setup_.size);
}

void NumberFindDialog::find()
{
    const QString number = numberEdit_->text();
    // Empty text searches nothing, and the OK handler then closes the dialog.
    if (number.isEmpty()) return;
    // arg() puts the typed number into the message's placeholder.
    locate(setup_.field, {number}, numberEdit_, setup_.missMessage.arg(number));
}

// ---------------------------------------------------------------------------------------

CodeNameFindDialog::CodeNameFindDialog(CodeNameFind setup, QWidget* parent)
    : FindDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    code_ = new QLineEdit(choices);
    code_->setObjectName(setup_.codeEdit);
    if (setup_.codeMaxLength > 0) code_->setMaxLength(setup_.codeMaxLength);
    name_ = new QComboBox(choices);
    name_->setObjectName(setup_.nameCombo);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(setup_.codeCaption, code_);
    form->addRow(setup_.nameCaption, name_);
    code_->installEventFilter(this);

    // textEdited fires only on typing, so setting the code from the name combo below does not
    // start a new lookup.
    connect(code_, &QLineEdit::textEdited, this, &CodeNameFindDialog::chooseByCode);
    // Choosing a name writes that row's code into the code box.
    connect(name_, &QComboBox::activated, this, [this](int index) {
        code_->setText(setup_.rows().lookup(setup_.keyField, name_->itemData(index), setup_.codeField).toString());
    });
    // A name combo left with no item (for example after Delete) also empties the code box.
    connect(name_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) code_->clear();
    });
    resize(300, 110);
}

void CodeNameFindDialog::fillNames() { fillCombo(name_, setup_.rows(), setup_.keyField, setup_.nameField); }

void CodeNameFindDialog::showEvent(QShowEvent* event)
{
    // Records which list opened the dialog.
    if (list()) strFormCalledBy = list()->objectName();
    reportFailures(this, [&] { fillNames(); });
    FindDialog::showEvent(event);
    // Set after FindDialog's handler, so the focus ends in the code box.
    code_->setFocus();
}

void CodeNameFindDialog::chooseByCode(const QString& code)
{
    const db::Dataset& rows = setup_.rows();
    // Searches the code field, ignoring case when the setup says so.
    const int row = rows.findRow(setup_.codeField, {code}, db::LocateOptions{setup_.codeIgnoresCase, false});
    const QVariant id = row < 0 ? QVariant() : rows.record(row).value(setup_.keyField);
    // Blocked so that an unknown code, which clears the name, does not also clear the code being
    // typed.
    QSignalBlocker quiet(name_);
    name_->setCurrentIndex(id.isNull() ? -1 : name_->findData(id));
}

void CodeNameFindDialog::codeExit()
{
    const QString code = code_->text();
    if (code.isEmpty()) return;
    chooseByCode(code);
    if (name_->currentIndex() < 0) {
        // Selecting the whole code means the user's next keystroke replaces it.
        code_->selectAll();
        // The setup's message for an unknown code, or "<caption> '<code>' tidak ditemukan" by
        // default.
        refuseAt(code_, setup_.unknownCode
                            ? setup_.unknownCode(code)
                            : setup_.codeCaption + QStringLiteral(" '") + code + QStringLiteral("' tidak ditemukan"));
    }
}

bool CodeNameFindDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the code box checks it, unless the user is cancelling (or searching, which
    // checks it itself).
    const QWidget* next = QApplication::focusWidget();
    // focusWidget() is already the widget that takes the focus. The check is skipped while hidden
    // or closing, and when the focus goes to OK or Cancel.
    if (watched == code_ && event->type() == QEvent::FocusOut && isVisible() && !closing_ && next != btnCancel &&
        next != btnOK)
        reportFailures(this, [&] { codeExit(); });
    return FindDialog::eventFilter(watched, event);
}

void CodeNameFindDialog::done(int result)
{
    // Set while the dialog closes, so focus-out events during the close run no code check.
    closing_ = true;
    FindDialog::done(result);
    closing_ = false;
}

void CodeNameFindDialog::find()
{
    name_->hidePopup();
    // A code that no name matches yet is checked first; an unknown code is refused there.
    if (!code_->text().isEmpty() && name_->currentIndex() < 0) codeExit();
    // With no name chosen (for example, both boxes empty) nothing is searched, and the dialog then
    // closes.
    if (name_->currentIndex() < 0) return;
    locate(setup_.keyField, {name_->currentData()}, name_,
           QStringLiteral("'") + name_->currentText() + QStringLiteral("'") + QStringLiteral(" not found"));
}

}  // namespace ui
