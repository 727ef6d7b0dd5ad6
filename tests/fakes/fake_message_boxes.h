#pragma once

#include "core/base/message_boxes.h"

#include <functional>
#include <string>
#include <vector>

namespace skarpo::fakes {

// Records every box shown and answers with `answer`; `whileOpen` runs while a box is "open".
class FakeMessageBoxes : public core::MessageBoxes {
  public:
    struct Shown {
        std::string text;
        std::string title;
        Buttons buttons;
        Icon icon;
    };

    Answer ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon) override {
        shown.push_back({text, title, buttons, icon});
        if (whileOpen)
            whileOpen();
        return answer;
    }

    std::vector<Shown> shown;
    Answer answer = Answer::Ok;
    std::function<void()> whileOpen;
};

} // namespace skarpo::fakes
