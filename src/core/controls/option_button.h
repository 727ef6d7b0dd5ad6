#pragma once

#include "core/controls/control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skarpo::core::controls {

class OptionButton;

// The option buttons of one container: at most one of them is set.
class OptionGroup {
  public:
    void add(OptionButton* button) { m_buttons.push_back(button); }
    const std::vector<OptionButton*>& buttons() const { return m_buttons; }

  private:
    std::vector<OptionButton*> m_buttons;
};

// An option button holds true (-1) or false (0). Setting it to true clears the others of its group and raises
// its click handler, whatever it held before.
class OptionButton : public Control {
  public:
    static constexpr std::int16_t True = -1;
    static constexpr std::int16_t False = 0;

    OptionButton(std::string name, Twips place, std::string caption, OptionGroup& group,
                 Control* container = nullptr)
        : Control(std::move(name), place, container), m_caption(std::move(caption)), m_group(group) {
        m_group.add(this);
    }

    Kind kind() const override { return Kind::OptionButton; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption) { assign(m_caption, caption); }

    std::int16_t value() const { return m_value ? True : False; }
    bool isSet() const { return m_value; }
    void setValue(bool set);
    void userClick() { setValue(true); }

    ClickHandler onClick;

  private:
    std::string m_caption;
    OptionGroup& m_group;
    bool m_value = false;
};

} // namespace skarpo::core::controls
