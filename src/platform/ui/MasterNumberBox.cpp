/*
 * Binds a line edit in a record editor to a master identifier field of the editor's header
 * dataset. The box is registered as that field's control and listens to the dataset, so each
 * reset, row move, state change or change of the field redraws the number through numberOf. The
 * event filter sends keys and double clicks either to the picker or to store. store puts the
 * header in edit mode and writes the identifier. Failures in both are shown through reportFailures
 * over the editor.
 */
#include "platform/ui/MasterNumberBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/PickDialog.h"
#include "platform/ui/RecordEditor.h"
#include "platform/ui/WindowParts.h"

namespace ui {

MasterNumberBox::MasterNumberBox(RecordEditor& editor, QLineEdit* edit, const QString& field)
    : QObject(edit), editor_(editor), header_(&editor.header()), edit_(edit), field_(field)
{
    edit_->installEventFilter(this);
    editor.setFieldControl(field, edit);
    header_->addListener(this);
}

MasterNumberBox::~MasterNumberBox()
{
    // datasetDestroyed clears header_, so a dataset that is already gone is not asked to remove
    // the listener.
    if (header_) header_->removeListener(this);
}

void MasterNumberBox::showNumber()
{
    // An inactive header, or one with no current row that is not being edited, shows an empty box.
    if (!header_ || !header_->isActive() || (header_->currentRow() < 0 && !header_->isEditing())) {
        edit_->clear();
        return;
    }
    const QVariant id = header_->value(field_);
    // A null identifier or a missing numberOf gives empty text; 0 is shown like any other
    // identifier.
    edit_->setText(id.isNull() || !numberOf ? QString() : numberOf(id));
}

void MasterNumberBox::recordChanged(db::Dataset&, const db::Field* f)
{
    if (!f || f->name().compare(field_, Qt::CaseInsensitive) == 0) showNumber();
}

void MasterNumberBox::store(const QVariant& id)
{
    reportFailures(&editor_, [&] {
        // A header that cannot be modified ignores the store; showNumber below then puts the
        // stored number back.
        if (!header_ || !header_->isActive() || !header_->canModify()) return;
        if (!header_->isEditing()) header_->edit();
        header_->setValue(field_, id);
    });
    showNumber();
}

void MasterNumberBox::openPicker(QChar key)
{
    // picking_ stops re-entry: while the dialog is open, further keys open no second dialog, and
    // losing focus does not redraw the box.
    if (!pick || picking_ || !header_ || !header_->isActive()) return;
    picking_ = true;
    std::optional<qint64> chosen;
    const QVariant current = header_->value(field_);
    reportFailures(&editor_, [&] { chosen = pick(edit_, current.isNull() ? NoId : current.toLongLong(), key); });
    picking_ = false;
    if (chosen)
        store(*chosen);
    else
        showNumber();
}

bool MasterNumberBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const PickDialog::TypedAhead typing(*key);   // the picker takes the keys typed behind this one
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (key->key() == Qt::Key_Escape) {
                showNumber();
                edit_->selectAll();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                store(QVariant());
                return true;
            }
            // Ctrl+Enter is tested before plain Enter, so it opens the picker instead of moving
            // focus.
            if ((enter && (key->modifiers() & Qt::ControlModifier)) || key->key() == Qt::Key_F4) {
                openPicker();
                return true;
            }
            if (enter && enterMovesTo && !edit_->text().isEmpty()) {
                enterMovesTo->setFocus(Qt::TabFocusReason);
                return true;
            }
            const QString text = key->text();
            // Ctrl and Alt combinations pass through, so shortcuts still reach the window.
            if (!text.isEmpty() && text.at(0).isPrint() &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                openPicker(text.at(0));
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            openPicker();
            return true;
        case QEvent::FocusOut:
            if (!picking_) showNumber();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
