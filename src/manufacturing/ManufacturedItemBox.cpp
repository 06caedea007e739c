/*
 * Drives the item number box by filtering its events. Keys, a left click and focus loss become
 * picker calls or edits of the header. The box never holds the item itself: the header's ItemID
 * does, and showItemNo rewrites the text from it by looking the ID up in `items`. A choice or a
 * Delete puts the header into edit first, and failures are reported on the box's window.
 */
#include "manufacturing/ManufacturedItemBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "inventory/ItemSearchForm.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"

namespace manufacturing {

namespace {

const QString ItemID = QStringLiteral("ItemID");

bool isEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

ManufacturedItemBox::ManufacturedItemBox(QLineEdit* edit, db::Dataset& header, const db::Dataset& items,
                                         QWidget* afterItem)
    : QObject(edit), edit_(edit), header_(header), items_(items), afterItem_(afterItem)
{
    // The box is a child of the edit, so it is destroyed with it.
    edit->installEventFilter(this);
}

void ManufacturedItemBox::pick(QChar typed)
{
    ui::reportFailures(edit_->window(), [&] {
        inventory::ItemPick pick;
        pick.rows = inventory::isLiveManufactured;
        // A null `typed` means Ctrl+Enter or a click; a typed key never picks by description.
        pick.byDescription = typed.isNull() && !edit_->hasFocus();
        // Suspended items may be chosen only when the picker opens without a typed key.
        pick.allowSuspended = typed.isNull();
        pick.allowFilter = true;
        pick.currentItemId = header_.asInt(ItemID);
        pick.passedKey = typed;
        const std::optional<qint64> chosen = inventory::pickItemForEdit(edit_, pick);
        // When nothing is chosen, the stored number is shown again, which drops whatever was
        // typed.
        if (!chosen) return showItemNo();
        if (!header_.isEditing()) header_.edit();
        header_.setValue(ItemID, *chosen);
    });
}

void ManufacturedItemBox::showItemNo()
{
    // With no current row there is nothing to show, and the text stays as it is.
    if (!header_.isActive() || header_.currentRow() < 0) return;
    const qint64 item = header_.asInt(ItemID);
    // An ItemID of 0 shows an empty box.
    edit_->setText(item ? items_.lookup(ItemID, item, QStringLiteral("ItemNo")).toString() : QString());
}

bool ManufacturedItemBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_) return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked so that keypad Enter counts the same as Return with the same
        // modifiers.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (isEnterKey(key) && mods == Qt::ControlModifier) {
            pick(QChar());
            return true;
        }
        // Any other Enter falls through: its text is a control character (13), which fails the
        // printable test below, so the edit gets it.
        if (isEnterKey(key) && mods == Qt::NoModifier && !edit_->text().isEmpty() && afterItem_) {
            ui::focusControl(afterItem_);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            showItemNo();
            edit_->selectAll();
            return true;
        }
        // Only the header's ItemID is cleared here; the box's text is left unchanged.
        if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            ui::reportFailures(edit_->window(), [&] {
                if (!header_.isEditing()) header_.edit();
                header_.clearValue(ItemID);
            });
            return true;
        }
        const QString text = key->text();
        // Code points above 27 count as printable, so Esc and the other control characters pass
        // by. Ctrl or Alt combinations go to the edit. For example, typing "a" opens the picker
        // with 'a'.
        if (!text.isEmpty() && text.at(0).unicode() > 27 && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            pick(text.at(0));
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pick(QChar());
        return true;
    }
    // The event is not consumed, so the edit still loses focus normally.
    if (event->type() == QEvent::FocusOut) showItemNo();
    return false;
}

}  // namespace manufacturing
