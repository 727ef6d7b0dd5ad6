#pragma once

#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

enum class Alignment { Left, Right, Center };

// A text the user reads; also used as a hidden holder of a text.
class Label : public Control {
  public:
    Label(std::string name, Twips place, std::string caption, Control* container = nullptr,
          Alignment alignment = Alignment::Left)
        : Control(std::move(name), place, container), m_caption(std::move(caption)), m_alignment(alignment) {}

    Kind kind() const override { return Kind::Label; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption) { assign(m_caption, caption); }
    Alignment alignment() const { return m_alignment; }

    // The control this label is the caption of, which assistive tools name by it.
    const Control* captionFor = nullptr;

  private:
    std::string m_caption;
    Alignment m_alignment;
};

} // namespace skarpo::core::controls
