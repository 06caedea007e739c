#pragma once
// The plain message boxes of the program's own windows, titled with the application title
// and shown through the Prompter.

#include <QString>

#include "platform/services/Prompter.h"

class QWidget;

namespace core {

// An error with one OK button.
void ShowAppError(const QString& text, QWidget* parent = nullptr);
// A question with Yes and No (Yes the default); true only for Yes.
bool AskYesNo(const QString& text, services::MsgKind kind = services::MsgKind::Confirmation, QWidget* parent = nullptr);

}  // namespace core
