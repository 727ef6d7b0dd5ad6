#pragma once

#include "core/base/message_boxes.h"

namespace skarpo::qt {

// Modal message boxes with QMessageBox.
class QtMessageBoxes : public core::MessageBoxes {
  public:
    Answer ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon) override;
};

} // namespace skarpo::qt
