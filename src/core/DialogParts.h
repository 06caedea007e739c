#pragma once
// Small parts the company dialogs are built from.

#include <QString>

class QPushButton;
class QWidget;

namespace core {

// A push button with its object name and caption.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);

// The buttons every wizard steps through its pages with: "< &Sebelumnya" (btnBack),
// "&Berikutnya >" (btnNext, the default button) and "Batal" (btnCancel). Each is wide enough
// for a wide character's (M) room on both sides of its caption, so that no caption reaches
// the button's edges and looks cut off (Next's later captions, "&Selesai" and "&Preview",
// are shorter).
struct WizardButtons {
    QPushButton* back;
    QPushButton* next;
    QPushButton* cancel;
};
WizardButtons wizardButtons(QWidget* parent);

}  // namespace core
