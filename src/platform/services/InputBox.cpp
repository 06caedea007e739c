/*
 * Chooses which input box answers: the one installed by setInstance, or else a widget box made on
 * first use that asks through Qt's one-line text dialog.
 */
#include "platform/services/InputBox.h"

#include <QInputDialog>
#include <QLineEdit>

namespace services {

namespace {
InputBox* installed = nullptr;
}

InputBox& InputBox::instance()
{
    static WidgetInputBox widgets;
    return installed ? *installed : widgets;
}

void InputBox::setInstance(InputBox* box) { installed = box; }

std::optional<QString> WidgetInputBox::ask(const TextRequest& r, QWidget* parent)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, r.title, r.prompt, QLineEdit::Normal, r.text, &ok);
    // Cancelling gives nullopt even when text was typed.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

}  // namespace services
