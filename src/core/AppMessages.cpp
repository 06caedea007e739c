#include "core/AppMessages.h"

#include <QApplication>

namespace core {

namespace {

int ask(services::MsgKind kind, const QString& text, std::vector<services::MessageButton> buttons, int defaultResult,
        int closeResult, QWidget* parent)
{
    services::MessageRequest r;
    r.kind = kind;
    r.title = QApplication::applicationName();
    r.text = text;
    r.buttons = std::move(buttons);
    r.defaultResult = defaultResult;
    r.closeResult = closeResult;
    return services::Prompter::instance().message(r, parent);
}

const services::MessageButton okButton{services::mrOk, QStringLiteral("OK")};
const services::MessageButton yesButton{services::mrYes, QStringLiteral("&Yes")};
const services::MessageButton noButton{services::mrNo, QStringLiteral("&No")};
const services::MessageButton cancelButton{services::mrCancel, QStringLiteral("Cancel")};

}  // namespace

void ShowAppError(const QString& text, QWidget* parent)
{
    ask(services::MsgKind::Error, text, {okButton}, services::mrOk, services::mrOk, parent);
}

bool AskYesNo(const QString& text, services::MsgKind kind, QWidget* parent)
{
    return ask(kind, text, {yesButton, noButton}, services::mrYes, services::mrNo, parent) == services::mrYes;
}

int AskYesNoCancel(const QString& text, services::MsgKind kind, QWidget* parent)
{
    return ask(kind, text, {yesButton, noButton, cancelButton}, services::mrYes, services::mrCancel, parent);
}

}  // namespace core
