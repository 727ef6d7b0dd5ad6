#pragma once

#include <string>

namespace skarpo::core {

// Modal message boxes.
class MessageBoxes {
  public:
    enum class Buttons { Ok, OkCancel };
    enum class Icon { None, Stop, Question, Warning };
    enum class Answer { Ok, Cancel };

    virtual ~MessageBoxes() = default;

    // Shows a modal box and waits for the answer. The title is shown as given. Closing the box answers Cancel
    // (Ok for a box with only an OK button).
    virtual Answer ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon) = 0;

    // A box with only an OK button: the user is told, nothing is asked.
    void tell(const std::string& text, const std::string& title, Icon icon = Icon::None) {
        ask(text, title, Buttons::Ok, icon);
    }
};

} // namespace skarpo::core
