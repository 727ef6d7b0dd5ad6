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
        int style;
    };

    core::MessageAnswer show(const std::string& text, const std::string& title, int style) override {
        shown.push_back({text, title, style});
        if (whileOpen)
            whileOpen();
        return answer;
    }

    std::vector<Shown> shown;
    core::MessageAnswer answer = core::MessageAnswer::Ok;
    std::function<void()> whileOpen;
};

} // namespace skarpo::fakes
