#pragma once
// The one place for what the program tells the user: the message boxes and questions, with the
// application title, through the Prompter; the refusal of what a user typed or chose
// (InputError); and the error box for a failure that reaches a window (reportError).
//
// The error model: a user's refusal is an InputError (its text for the user and the control to
// put right); a storage failure is a db::DbError; a programmer's mistake is a
// diag::ProgramError (platform/db/Diagnostics.h), written to the error log.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <stdexcept>

#include "platform/services/Prompter.h"

namespace ui {

// A refusal of what the user typed or chose: the text is the message for the user, `control`
// (when given) the control that gets the focus to put it right.
class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& message, QWidget* control = nullptr)
        : std::runtime_error(message.toStdString()), control_(control)
    {
    }
    QString text() const { return QString::fromStdString(what()); }
    QWidget* control() const { return control_; }

private:
    QPointer<QWidget> control_;
};

// The standard buttons' captions, in Indonesian in every box.
inline const QString YesCaption = QStringLiteral("&Ya");
inline const QString NoCaption = QStringLiteral("&Tidak");
inline const QString CancelCaption = QStringLiteral("Batal");
inline const QString OkCaption = QStringLiteral("OK");

// Loads Qt's own Indonesian texts (qtbase_id, for the file and print dialogs) when the system
// has them; otherwise those dialogs stay as they are. True when loaded.
bool installQtTranslation();

// An information box, and an error box, with one OK button.
void showInformation(const QString& text, QWidget* parent = nullptr);
// The error box's caption is the application title unless one is given.
void showError(const QString& text, QWidget* parent = nullptr, const QString& caption = {});
// A warning box with one OK button, captioned with the application title.
void showWarning(const QString& text, QWidget* parent = nullptr);
// A question with Yes and No, Yes the default; true only for Yes.
bool askYesNo(const QString& text, QWidget* parent = nullptr,
              services::MsgKind kind = services::MsgKind::Confirmation);
// A warning box with OK and Cancel, Cancel the default; true only for OK.
bool confirmOkCancel(const QString& caption, const QString& text, QWidget* parent = nullptr);
// A confirmation box with OK and Cancel, OK the default; true only for OK.
bool confirmDeletion(const QString& text, QWidget* parent = nullptr);
// The editors' close question "Simpan perubahan data?": services::mrYes, mrNo or mrCancel.
int askSaveChanges(QWidget* parent = nullptr);

// Shows a failure that reached a window in an error box: an InputError first focuses its
// control; db::Abort (the user was told already) shows nothing. A refusal of a control whose
// box is already open is not shown again: the box taking the focus makes the control check
// its leaving once more, and the user sees one message, not two stacked.
void reportError(const std::exception& e, QWidget* parent = nullptr);

// Moves the focus to `control` (when it can take it), selecting its text when it is a line edit.
void focusControl(QWidget* control);

// Refuses what the user typed or chose: moves the focus to `control` (selecting its text when
// it is a line edit) and throws InputError with the message, which the window shows.
[[noreturn]] void refuseAt(QWidget* control, const QString& message);

}  // namespace ui
