#pragma once
// The few message boxes the window bases ask themselves, with the application title, through
// the Prompter. (A failure's exception goes through reportError in Binders.h.)

#include <QString>

class QWidget;

namespace ui {

// An information box, and an error box, with one OK button.
void showInformation(const QString& text, QWidget* parent = nullptr);
// The error box's caption is the application title unless one is given.
void showError(const QString& text, QWidget* parent = nullptr, const QString& caption = {});
// A confirmation box with Yes and No, Yes the default; true only for Yes.
bool askYesNo(const QString& text, QWidget* parent = nullptr);
// A warning box with OK and Cancel, Cancel the default; true only for OK.
bool confirmOkCancel(const QString& caption, const QString& text, QWidget* parent = nullptr);
// A confirmation box with OK and Cancel, OK the default; true only for OK.
bool confirmDeletion(const QString& text, QWidget* parent = nullptr);
// The editors' close question "Simpan perubahan data?": services::mrYes, mrNo or mrCancel.
int askSaveChanges(QWidget* parent = nullptr);

}  // namespace ui

namespace ui {

// Moves the focus to `control` (when it can take it), selecting its text when it is a line edit.
void focusControl(QWidget* control);

// Refuses what the user typed or chose: moves the focus to `control` (selecting its text when
// it is a line edit) and throws InputError with the message, which the window shows.
[[noreturn]] void refuseAt(QWidget* control, const QString& message);

}  // namespace ui
