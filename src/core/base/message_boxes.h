#pragma once

#include <string>

namespace skarpo::core {

// Message box styles: buttons plus an icon, added together.
enum MessageStyle : int {
    MbOkOnly = 0,
    MbOkCancel = 1,
    MbCritical = 16, // stop icon
    MbQuestion = 32,
    MbExclamation = 48, // warning icon
};

enum class MessageAnswer { Ok, Cancel };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and waits for the answer. Closing the box counts as Cancel (as OK for an OK-only
    // box).
    virtual MessageAnswer show(const std::string& text, const std::string& title, int style) = 0;
};

} // namespace skarpo::core
