#pragma once
// The one-line input box ("Silahkan masukkan ..."): a modal question with a typed answer. The
// program uses the widget implementation; tests install ScriptedInputBox (tests/support).

#include <QString>

#include <optional>

class QWidget;

namespace services {

struct TextRequest {
    QString title;
    QString prompt;
    QString text;  // proposed
};

class InputBox {
public:
    virtual ~InputBox() = default;
    // The typed text; nullopt when cancelled.
    virtual std::optional<QString> ask(const TextRequest& request, QWidget* parent = nullptr) = 0;

    static InputBox& instance();
    static void setInstance(InputBox* box);  // nullptr restores the widget input box
};

class WidgetInputBox : public InputBox {
public:
    std::optional<QString> ask(const TextRequest& request, QWidget* parent) override;
};

}  // namespace services
