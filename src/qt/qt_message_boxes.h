#pragma once

#include "core/base/message_boxes.h"

namespace skarpo::qt {

// Modal message boxes with QMessageBox.
class QtMessageBoxes : public core::MessageBoxes {
  public:
    core::MessageAnswer show(const std::string& text, const std::string& title, int style) override;
};

} // namespace skarpo::qt
