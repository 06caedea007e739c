/*
 * Shows errors and Yes/No questions through the shared reporting and Prompter services. Closing
 * the question box counts as No, so AskYesNo returns true only for an explicit Yes.
 */
#include "core/AppMessages.h"

#include <QApplication>

#include <stdexcept>

#include "platform/ui/Binders.h"

namespace core {

void ShowAppError(const QString& text, QWidget* parent) { ui::reportError(std::runtime_error(text.toStdString()), parent); }

bool AskYesNo(const QString& text, services::MsgKind kind, QWidget* parent)
{
    services::MessageRequest r;
    r.kind = kind;
    r.title = QApplication::applicationName();
    r.text = text;
    r.buttons = {{services::mrYes, QStringLiteral("&Yes")}, {services::mrNo, QStringLiteral("&No")}};
    r.defaultResult = services::mrYes;
    r.closeResult = services::mrNo;
    return services::Prompter::instance().message(r, parent) == services::mrYes;
}

}  // namespace core
