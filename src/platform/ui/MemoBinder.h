#pragma once
// A multi-line text box on a text field: the stored text shown, typing puts the dataset into
// edit, and the text is handed over when the box is left or the dataset posts. The field's
// size is the longest text; Enter starts a new line.

#include "platform/ui/Binders.h"

class QAction;
class QPlainTextEdit;

namespace ui {

class MemoBinder : public FieldBinder {
    Q_OBJECT
public:
    MemoBinder(QPlainTextEdit* memo, db::Dataset& ds, const QString& field);

protected:
    void showValue() override;
    void writeValue() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed();

    QPlainTextEdit* memo_;
    bool dirty_ = false;
    bool showing_ = false;
};

// The notes memos' popup entry "Word Wrap" (object name mnuWordWrap, checked at start):
// checked, the lines wrap with a vertical scroll bar; unchecked, both scroll bars show.
QAction* addWordWrapEntry(QPlainTextEdit* memo);

}  // namespace ui
