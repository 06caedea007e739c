#pragma once
// Small shared dialogs with chosen button captions, Enter moving to the next control, and
// the program's error log.

#include <QString>

#include "platform/services/Prompter.h"

class QWidget;

namespace core {

// A modal box with one button per caption given (Yes, No, Cancel, Retry, left to right);
// Yes is the default button when shown, else Retry. Returns the pressed button's code
// (mrYes 6, mrNo 7, mrCancel 2, mrRetry 4); closing the box without a button gives mrCancel.
int MessageDlgEx(const QString& message, const QString& title, services::MsgKind kind, const QString& yesCaption,
                 const QString& noCaption, const QString& cancelCaption, const QString& retryCaption);

// `indonesian` chooses the Indonesian captions and texts, else the English ones.
bool ConfirmDlg(const QString& message, bool indonesian);   // true only for Yes
void InfoDlg(const QString& message, bool indonesian);
void ErrorDlg(const QString& message, bool indonesian);
void WarningDlg(const QString& message, bool indonesian);

void ShowUnknownUser(bool indonesian);
void ShowUpdateFailed(bool indonesian);
void ShowUpdateSucceeded(bool indonesian);

// When `key` is Enter (Qt::Key_Return, Qt::Key_Enter or the character code 13), moves the
// focus of `form` to its next control, as Tab does. Any other key does nothing.
void EnterAsTab(int key, QWidget* form);
// Makes Enter act as Tab in `target`: one control, or, given a dialog, each of its present
// input controls (buttons, multi-line texts and grids keep their own Enter). The Enter is consumed,
// so it does not also press the dialog's default button.
void InstallEnterAsTab(QWidget* target);

// Appends a time-stamped line to the prefix's log in the Log folder beside the program,
// creating the folder when missing (1,024 KB per file, full files pruned after 3 days).
// Throws services::LogError when the log cannot be opened.
void WriteAppLog(const QString& prefix, const QString& text);
// Sends programmers' mistakes and swallowed exceptions (platform/db/Diagnostics.h) to the
// "AppExceptions" log.
void LogProgramErrors();

}  // namespace core
