/*
 * Builds the edit, its up-down pair and the "all" check box of one filter box, and wires them so
 * that the check box and the text stay in step. Checking shows "<All>", while typing or pressing
 * an arrow unchecks. step and leave work only from the text the edit holds at the time.
 */
#include "platform/ui/AllNumberBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/ui/WindowParts.h"

namespace ui {

QHBoxLayout* AllNumberBox::build(QWidget* parent, const char* editName, const char* upName, const char* downName,
                                 const char* allName)
{
    edit = named(new QLineEdit(allText(), parent), editName);
    edit->setMaximumWidth(70);
    up = named(new QToolButton(parent), upName);
    down = named(new QToolButton(parent), downName);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
    }
    all = named(new QCheckBox(allCaption, parent), allName);
    all->setChecked(true);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(edit);
    row->addLayout(arrows);
    row->addSpacing(8);
    row->addWidget(all);
    row->addStretch(1);

    QObject::connect(all, &QCheckBox::toggled, edit, [this](bool checked) {
        // While the user is typing in the box, a toggle must not overwrite what they type.
        if (edit->hasFocus()) return;
        edit->setText(checked ? allText() : QString::number(start()));
    });
    QObject::connect(edit, &QLineEdit::textEdited, all, [this] { all->setChecked(false); });
    for (QToolButton* b : {up, down}) {
        QObject::connect(b, &QToolButton::pressed, edit, [this] {
            // Blocked so the toggled handler does not put start() in first; clicked then steps
            // from the current text, and "<All>" becomes start() itself.
            QSignalBlocker quiet(all);
            all->setChecked(false);
            edit->setFocus();
            edit->selectAll();
        });
        QObject::connect(b, &QToolButton::clicked, edit, [this, b] { step(b == up ? 1 : -1); });
    }
    return row;
}

void AllNumberBox::step(int delta)
{
    bool number = false;
    const int value = edit->text().trimmed().toInt(&number);
    // A number moves by delta within lowest..highest, so 2030 with highest 2030 stays 2030; any
    // other text, "<All>" included, becomes start() without the step.
    edit->setText(QString::number(number ? std::clamp(value + delta, lowest, highest) : start()));
    edit->selectAll();
}

void AllNumberBox::leave()
{
    if (!edit->text().trimmed().isEmpty()) return;
    // Blocked so the toggled handler, which would write start() or "<All>" depending on focus,
    // does not run; the text is set here instead.
    QSignalBlocker quiet(all);
    all->setChecked(true);
    edit->setText(allText());
}

}  // namespace ui
