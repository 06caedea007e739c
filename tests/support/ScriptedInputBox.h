#pragma once
// Answers input boxes from a queue (nullopt, or an empty queue, cancels) and records them.

#include <deque>
#include <vector>

#include "platform/services/InputBox.h"

namespace services {

class ScriptedInputBox : public InputBox {
public:
    ScriptedInputBox() { InputBox::setInstance(this); }
    ~ScriptedInputBox() override { InputBox::setInstance(nullptr); }

    std::deque<std::optional<QString>> answers;
    std::vector<TextRequest> requests;

    std::optional<QString> ask(const TextRequest& request, QWidget*) override
    {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace services
