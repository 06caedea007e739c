#pragma once
// A year or period box of a filter: the number edit with its up-down and the "all" check box
// beside it. "<All>" shows while the box is checked; typing or the up-down unchecks it; a box
// left empty reads "<All>" again.

#include <QString>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace ui {

struct AllNumberBox {
    int lowest;
    int highest;
    std::function<int()> start;  // the value unchecking and the up-down start from
    QString allCaption;          // the check box's text

    QLineEdit* edit = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    QCheckBox* all = nullptr;

    static QString allText() { return QStringLiteral("<All>"); }

    // Makes the controls (object names as given) and the row that holds them.
    QHBoxLayout* build(QWidget* parent, const char* editName, const char* upName, const char* downName,
                       const char* allName);
    void step(int delta);
    // Leaving the box empty puts "<All>" back.
    void leave();
};

}  // namespace ui
