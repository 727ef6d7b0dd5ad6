#pragma once

#include "platform/message_box.h"

#include <functional>
#include <string>
#include <vector>

namespace skarpo::fakes {

// Records every box shown and answers with `answer`; `whileOpen` runs while a box is "open".
class FakeMessageBoxes : public platform::MessageBoxes {
public:
    struct Shown {
        std::string text;
        std::string title;
        int style;
    };

    platform::MessageAnswer show(const std::string& text, const std::string& title, int style) override {
        shown.push_back({text, title, style});
        if (whileOpen)
            whileOpen();
        return answer;
    }

    std::vector<Shown> shown;
    platform::MessageAnswer answer = platform::MessageAnswer::Ok;
    std::function<void()> whileOpen;
};

} // namespace skarpo::fakes
