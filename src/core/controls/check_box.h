#pragma once

#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

// A check box holds 0 (cleared), 1 (checked) or 2 (grayed). A value set by the program raises the click
// handler exactly as the user's click does, before the setter returns; an unchanged value raises nothing.
class CheckBox : public Control {
  public:
    CheckBox(std::string name, Twips place, std::string caption, Control* container = nullptr)
        : Control(std::move(name), place, container), m_caption(std::move(caption)) {}

    Kind kind() const override { return Kind::CheckBox; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption) { assign(m_caption, caption); }

    int value() const { return m_value; }
    // Any value but 0, 1 and 2 fails.
    void setValue(int value);
    // The user's click: checked becomes cleared, anything else checked.
    void userClick() { setValue(m_value == 1 ? 0 : 1); }

    ClickHandler onClick;

  private:
    std::string m_caption;
    int m_value = 0;
};

} // namespace skarpo::core::controls
