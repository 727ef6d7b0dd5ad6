#pragma once

#include "platform/message_box.h"

namespace skarpo::platform {

// Modal message boxes with QMessageBox.
class QtMessageBoxes : public MessageBoxes {
public:
    MessageAnswer show(const std::string& text, const std::string& title, int style) override;
};

} // namespace skarpo::platform
