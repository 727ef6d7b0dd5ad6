#pragma once

#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

// A captioned container; its children's places are relative to it.
class Frame : public Control {
  public:
    Frame(std::string name, Twips place, std::string caption, Control* container = nullptr)
        : Control(std::move(name), place, container), m_caption(std::move(caption)) {}

    Kind kind() const override { return Kind::Frame; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption) { assign(m_caption, caption); }

  private:
    std::string m_caption;
};

} // namespace skarpo::core::controls
