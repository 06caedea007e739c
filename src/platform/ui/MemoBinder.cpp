/*
 * Binds a plain text edit to a dataset field through FieldBinder. showValue copies the field into
 * the box and makes the box read-only when the field is missing or not editable. typed marks the
 * box dirty once beginChange agrees, and cuts text that runs past the field's size. writeValue
 * stores the text when focus leaves. addWordWrapEntry gives a memo a context menu with a checkable
 * Word Wrap entry.
 */
#include "platform/ui/MemoBinder.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace ui {

MemoBinder::MemoBinder(QPlainTextEdit* memo, db::Dataset& ds, const QString& field)
    : FieldBinder(ds, field, memo), memo_(memo)
{
    memo_->installEventFilter(this);
    connect(memo_, &QPlainTextEdit::textChanged, this, &MemoBinder::typed);
    showValue();
}

void MemoBinder::typed()
{
    if (showing_) return;
    // When beginChange refuses, the box is not marked dirty and nothing is cut.
    if (!beginChange()) return;
    dirty_ = true;
    const db::Field* f = field();
    const int size = f ? f->size() : 0;
    if (size > 0 && memo_->toPlainText().size() > size) {
        // Past the field's size the text is cut back, as a line edit refuses the key.
        showing_ = true;
        QTextCursor cursor = memo_->textCursor();
        // For a size of 10 and a cursor at 12 after a paste, the text is cut to 10 characters and
        // the cursor is set to 10; a cursor at 4 stays at 4.
        const int at = std::min(cursor.position(), size);
        memo_->setPlainText(memo_->toPlainText().left(size));
        cursor = memo_->textCursor();
        cursor.setPosition(at);
        memo_->setTextCursor(cursor);
        showing_ = false;
    }
}

void MemoBinder::showValue()
{
    if (changing_) return;
    dirty_ = false;
    const db::Field* f = field();
    showing_ = true;
    const QString text = f ? ds_->asString(field_) : QString();
    // Comparing first keeps the cursor and undo history when the text is already the same.
    if (memo_->toPlainText() != text) memo_->setPlainText(text);
    showing_ = false;
    memo_->setReadOnly(!f || !canEdit());
}

void MemoBinder::writeValue()
{
    // Text is written only when it was typed in the box and the dataset is in edit mode.
    if (!dirty_ || !ds_ || !ds_->isEditing()) return;
    ds_->setValue(field_, memo_->toPlainText());
    dirty_ = false;
}

bool MemoBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memo_ && qobject_cast<QPlainTextEdit*>(watched) && event->type() == QEvent::FocusOut) {
        try {
            writeValue();
        } catch (const std::exception& e) {
            report(e);
        }
    }
    return FieldBinder::eventFilter(watched, event);
}

QAction* addWordWrapEntry(QPlainTextEdit* memo)
{
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(memo);
    QAction* wordWrap = popup->addAction(QStringLiteral("Word Wrap"));
    wordWrap->setObjectName(QStringLiteral("mnuWordWrap"));
    wordWrap->setCheckable(true);
    const auto apply = [memo, wordWrap] {
        const bool wrap = wordWrap->isChecked();
        memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    };
    QObject::connect(wordWrap, &QAction::toggled, memo, apply);
    QObject::connect(memo, &QWidget::customContextMenuRequested, popup,
                     [memo, popup](const QPoint& at) { popup->popup(memo->mapToGlobal(at)); });
    // Checking after the connect fires toggled, so the wrap mode and scroll bars are set at start.
    wordWrap->setChecked(true);
    return wordWrap;
}

}  // namespace ui
