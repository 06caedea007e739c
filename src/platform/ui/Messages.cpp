#include "platform/ui/Messages.h"

#include <QApplication>
#include <QLineEdit>

#include "platform/db/Dataset.h"
#include "platform/services/Prompter.h"

namespace ui {

using services::MessageRequest;
using services::MsgKind;

static int ask(MsgKind kind, const QString& title, const QString& text, std::vector<services::MessageButton> buttons,
               int defaultResult, int closeResult, QWidget* parent)
{
    MessageRequest r;
    r.kind = kind;
    r.title = title.isEmpty() ? QApplication::applicationName() : title;
    r.text = text;
    r.buttons = std::move(buttons);
    r.defaultResult = defaultResult;
    r.closeResult = closeResult;
    return services::Prompter::instance().message(r, parent);
}

void showInformation(const QString& text, QWidget* parent)
{
    ask(MsgKind::Information, {}, text, {{services::mrOk, QStringLiteral("OK")}}, services::mrOk, services::mrOk,
        parent);
}

void showError(const QString& text, QWidget* parent, const QString& caption)
{
    ask(MsgKind::Error, caption, text, {{services::mrOk, QStringLiteral("OK")}}, services::mrOk, services::mrOk, parent);
}

bool askYesNo(const QString& text, QWidget* parent, MsgKind kind)
{
    return ask(kind, {}, text,
               {{services::mrYes, QStringLiteral("&Yes")}, {services::mrNo, QStringLiteral("&No")}}, services::mrYes,
               services::mrNo, parent) == services::mrYes;
}

bool confirmOkCancel(const QString& caption, const QString& text, QWidget* parent)
{
    return ask(MsgKind::Warning, caption, text,
               {{services::mrOk, QStringLiteral("OK")}, {services::mrCancel, QStringLiteral("Cancel")}},
               services::mrCancel, services::mrCancel, parent) == services::mrOk;
}

bool confirmDeletion(const QString& text, QWidget* parent)
{
    return ask(MsgKind::Confirmation, {}, text,
               {{services::mrOk, QStringLiteral("OK")}, {services::mrCancel, QStringLiteral("Cancel")}},
               services::mrOk, services::mrCancel, parent) == services::mrOk;
}

int askSaveChanges(QWidget* parent)
{
    return ask(MsgKind::Warning, {}, QStringLiteral("Simpan perubahan data?"),
               {{services::mrYes, QStringLiteral("&Yes")},
                {services::mrNo, QStringLiteral("&No")},
                {services::mrCancel, QStringLiteral("Cancel")}},
               services::mrYes, services::mrCancel, parent);
}

void reportError(const std::exception& e, QWidget* parent)
{
    if (dynamic_cast<const db::Abort*>(&e)) return;
    if (const auto* refusal = dynamic_cast<const InputError*>(&e)) focusControl(refusal->control());
    showError(QString::fromStdString(e.what()), parent);
}

void focusControl(QWidget* control)
{
    if (!control || !control->isEnabled()) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void refuseAt(QWidget* control, const QString& message)
{
    focusControl(control);
    throw InputError(message, control);
}

}  // namespace ui
