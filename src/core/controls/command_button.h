/*
 * Models a push button. The caption and tool-tip setters notify views only when the value differs,
 * while the image is fixed at construction. click raises the handler directly, without changing
 * state or notifying views.
 */
#pragma once

#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

// A push button showing a caption or a picture, with a tool-tip.
class CommandButton : public Control {
  public:
    CommandButton(std::string name, Twips place, std::string caption, Control* container = nullptr,
                  std::string image = {})
        : Control(std::move(name), place, container), m_caption(std::move(caption)),
          m_image(std::move(image)) {}

    Kind kind() const override { return Kind::CommandButton; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption) { assign(m_caption, caption); }
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(const std::string& tip) { assign(m_toolTip, tip); }
    const std::string& image() const { return m_image; }

    // Callable on a const button because it only runs the handler; an empty handler does nothing.
    void click() const { raise(onClick); }
    ClickHandler onClick;

  private:
    std::string m_caption;
    std::string m_image;
    std::string m_toolTip;
};

} // namespace skarpo::core::controls
