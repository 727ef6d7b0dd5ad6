#pragma once

#include "core/controls/control.h"

#include <cstdint>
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

    // Visual emphasis, for headings.
    bool bold = false;
    bool underline = false;
    int pointSize = 0; // 0: the window's font
    // Text colour as 0xRRGGBB; NoColour keeps the window's text colour.
    static constexpr std::int32_t NoColour = -1;
    std::int32_t foreColour = NoColour;
    // A link: the mouse shows the link cursor over it.
    bool linkCursor = false;
    // The control this label is the caption of, which assistive tools name by it.
    const Control* captionFor = nullptr;

    // A click of the user on the label.
    void click() const { raise(onClick); }
    ClickHandler onClick;

  private:
    std::string m_caption;
    Alignment m_alignment;
};

} // namespace skarpo::core::controls
