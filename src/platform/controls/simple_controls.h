#pragma once

#include "platform/controls/control.h"

#include <cstdint>
#include <string>

namespace skarpo::platform {

enum class Alignment { Left, Right, Center };

// A text the user reads; also used as a hidden holder of a text.
class Label : public Control {
  public:
    Label(std::string name, Twips place, std::string caption, Control* container = nullptr,
          Alignment alignment = Alignment::Left)
        : Control(std::move(name), place, container), m_caption(std::move(caption)), m_alignment(alignment) {}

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

// A straight horizontal line drawn on the window: from `left` to `left + width`, at `top`, `thickness` pixels
// wide (twips for the place, pixels for the pen, as the window designer has them).
class Line : public Control {
  public:
    Line(std::string name, int left, int right, int top, std::int32_t colour, int thicknessPixels,
         Control* container = nullptr)
        : Control(std::move(name), Twips{left, top, right - left, 0}, container), m_colour(colour),
          m_thickness(thicknessPixels) {}

    std::int32_t colour() const { return m_colour; }
    int thickness() const { return m_thickness; }

  private:
    std::int32_t m_colour;
    int m_thickness;
};

// A captioned container; its children's places are relative to it.
class Frame : public Control {
  public:
    Frame(std::string name, Twips place, std::string caption, Control* container = nullptr)
        : Control(std::move(name), place, container), m_caption(std::move(caption)) {}

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption) { assign(m_caption, caption); }

  private:
    std::string m_caption;
};

// A container without caption (a page of a tab strip, an image).
class PictureBox : public Control {
  public:
    PictureBox(std::string name, Twips place, Control* container = nullptr, std::string image = {})
        : Control(std::move(name), place, container), m_image(std::move(image)) {}

    // Name of the program's own image it shows, empty for none.
    const std::string& image() const { return m_image; }

  private:
    std::string m_image;
};

class TextBox : public Control {
  public:
    TextBox(std::string name, Twips place, std::string text, Control* container = nullptr)
        : Control(std::move(name), place, container), m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void setText(const std::string& text) { assign(m_text, text); }

  private:
    std::string m_text;
};

// A push button showing a caption or a picture, with a tool-tip.
class CommandButton : public Control {
  public:
    CommandButton(std::string name, Twips place, std::string caption, Control* container = nullptr,
                  std::string image = {})
        : Control(std::move(name), place, container), m_caption(std::move(caption)),
          m_image(std::move(image)) {}

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption) { assign(m_caption, caption); }
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(const std::string& tip) { assign(m_toolTip, tip); }
    const std::string& image() const { return m_image; }

    bool isDefault = false; // Enter presses it
    bool isCancel = false;  // Esc presses it

    void click() const { raise(onClick); }
    ClickHandler onClick;

  private:
    std::string m_caption;
    std::string m_image;
    std::string m_toolTip;
};

} // namespace skarpo::platform
