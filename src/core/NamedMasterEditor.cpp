/*
 * Builds the shared small-master editor on ui::RecordEditor: a "Data" tab whose grid starts with
 * the name edit, bound to the name field, and a key that is given at write time. A derived
 * constructor adds its rows through dataGrid and must end with finishLayout. finishLayout installs
 * the Enter handling on the focusable children that exist at that point, then sets and scales the
 * size. The typed name drives the caption, is checked for being non-empty before posting, and each
 * save refreshes the master's lookup.
 */
#include "core/NamedMasterEditor.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/ScreenScale.h"

namespace core {

NamedMasterEditor::NamedMasterEditor(db::Database& db, const NamedMasterTexts& texts)
    : ui::RecordEditor(db, ui::tableEditorSettings(texts.instanceName, texts.table, texts.keyField, texts.listWindow,
                                                   texts.duplicateName)),
      texts_(texts)
{
    setWindowTitle(texts.caption);
    // Taken inside the write's transaction, so two users adding at once both succeed.
    header().setKeyGivenAtWrite(texts.keyField);

    pageControl = new QTabWidget(headerPanel());
    pageControl->setObjectName(QStringLiteral("pageControl"));
    tabData = new QWidget;
    tabData->setObjectName(QStringLiteral("tabData"));
    pageControl->addTab(tabData, QStringLiteral("Data"));

    editName = new QLineEdit(tabData);
    editName->setObjectName(texts.nameEdit);
    bindEdit(editName, texts.nameField);
    setDuplicateFocus(editName);
    // Each change to the text refreshes the caption.
    connect(editName, &QLineEdit::textChanged, this, &NamedMasterEditor::showTitle);

    grid_ = new QGridLayout(tabData);
    labelName = new QLabel(QStringLiteral("Nama:"), tabData);
    grid_->addWidget(labelName, 0, 0);
    // A span of -1 stretches the edit to the grid's last column, so it spans any wider rows a
    // derived editor adds.
    grid_->addWidget(editName, 0, 1, 1, -1);

    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();
}

namespace {

// Enter moves on as Tab does. In a master of one text box (a type, a price list: the name and
// perhaps a choice after it) Enter from that box on saves: it is typed in one go and Enter
// ends it.
class EnterMovesOnThenSaves : public QObject {
public:
    explicit EnterMovesOnThenSaves(NamedMasterEditor* editor) : QObject(editor), editor_(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses are handled; every other event passes through.
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only Return or keypad Enter with no modifier other than Keypad is handled; Shift+Enter,
        // for example, passes through.
        if (!widget || !enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // A focused button takes Enter before any move or save.
        if (ui::pressFocusedButton(editor_, key)) return true;
        if (!savesOnEnter(widget)) {
            // When the widget is not at or after the single text box, Enter acts as Tab.
            core::EnterAsTab(key->key(), editor_);
            return true;
        }
        // The box hands its text over before the save reads it.
        QMetaObject::invokeMethod(editor_, &NamedMasterEditor::btnOKClick, Qt::QueuedConnection);
        return true;
    }

private:
    bool savesOnEnter(QWidget* widget) const
    {
        // The header's controls in Tab order: one text box, and `widget` is it or after it.
        QWidget* panel = editor_->headerPanel();
        int boxes = 0;
        bool boxSeen = false, atOrAfterBox = false;
        // Walks the editor's focus chain once. It counts the enabled, tab-focusable, visible and
        // writable line edits inside the header panel, and notes whether one had been seen by the
        // time `widget` comes up. With the chain [editName, a combo] and the combo focused, the
        // result is one box, at or after it, so Enter saves; a second box makes it move on
        // instead.
        for (QWidget* w = editor_->nextInFocusChain(); w && w != editor_; w = w->nextInFocusChain()) {
            if (!panel->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()) continue;
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (edit && edit->isVisibleTo(editor_) && !edit->isReadOnly()) {
                ++boxes;
                boxSeen = true;
            }
            if (w == widget) atOrAfterBox = boxSeen;
        }
        return boxes == 1 && atOrAfterBox;
    }

    NamedMasterEditor* editor_;
};

}  // namespace

void NamedMasterEditor::finishLayout(int width, int height)
{
    // Stretch goes on the empty row after the last used one, keeping the rows at the top.
    grid_->setRowStretch(grid_->rowCount(), 1);
    auto* enter = new EnterMovesOnThenSaves(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus)) w->installEventFilter(enter);
    // With autoDefault off, no button turns itself default on focus, which leaves Enter to the
    // filter.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(width, height);
    // Scaling follows the resize, so it starts from the given width and height.
    ui::ScreenScale::instance().scaleClientSize(this);
}

QString NamedMasterEditor::typedName() const { return editName->text(); }

// Uses the overridable typedName, so a derived name made of several parts reaches the caption.
void NamedMasterEditor::showTitle() { setWindowTitle(captionFor(typedName(), texts_.newCaption)); }

void NamedMasterEditor::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // A show coming from the window system, such as restoring the window, keeps the current tab
    // and focus; only a show from the program resets them.
    if (event->spontaneous()) return;
    showTitle();
    pageControl->setCurrentWidget(tabData);
    editName->setFocus(Qt::OtherFocusReason);
}

void NamedMasterEditor::headerBeforePost()
{
    // A name of only spaces counts as empty.
    if (typedName().trimmed().isEmpty()) ui::refuseAt(editName, texts_.emptyName);
}

void NamedMasterEditor::afterSave(bool inserted)
{
    // The lookup is refreshed after both inserts and updates.
    ui::RecordEditor::afterSave(inserted);
    core::dmLookUps().refreshIfOpen(texts_.lookup);
}

}  // namespace core
