#pragma once

#include "platform/controls/control.h"
#include "schedule/time_of_day.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skarpo::platform {

// A check box holds 0 (cleared), 1 (checked) or 2 (grayed). A value set by the program raises the click
// handler exactly as the user's click does, before the setter returns; an unchanged value raises nothing.
class CheckBox : public Control {
  public:
    CheckBox(std::string name, Twips place, std::string caption, Control* container = nullptr)
        : Control(std::move(name), place, container), m_caption(std::move(caption)) {}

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

// A drop-down list that only offers its entries (no typing). Choosing another entry, by index or by text,
// raises the click handler; setting a text that is no entry fails.
class ComboBox : public Control {
  public:
    ComboBox(std::string name, Twips place, Control* container = nullptr)
        : Control(std::move(name), place, container) {}

    void addItem(const std::string& entry);
    void clear();
    int listCount() const { return static_cast<int>(m_entries.size()); }
    const std::string& list(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& entries() const { return m_entries; }

    // -1 when nothing is chosen.
    int listIndex() const { return m_index; }
    void setListIndex(int index);
    // The user's choice of an entry: a click, even when that entry was chosen already.
    void userPick(int index);
    // The chosen entry's text, empty when nothing is chosen.
    std::string text() const;
    // Chooses the entry equal to `text` without regard to case.
    void setText(const std::string& text);

    ClickHandler onClick;

  private:
    std::vector<std::string> m_entries;
    int m_index = -1;
};

// A list box with single selection. Selecting an entry raises the click handler every time, even when the
// entry was selected already.
class ListBox : public Control {
  public:
    ListBox(std::string name, Twips place, Control* container = nullptr)
        : Control(std::move(name), place, container) {}

    void addItem(const std::string& entry);
    // Empties the list and its selection; raises nothing.
    void clear();
    int listCount() const { return static_cast<int>(m_entries.size()); }
    const std::string& list(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& entries() const { return m_entries; }

    int listIndex() const { return m_index; }
    void select(int index);

    ClickHandler onClick;

  private:
    std::vector<std::string> m_entries;
    int m_index = -1;
};

// A time picker holding a time of day (24-hour clock, to the second).
class TimePicker : public Control {
  public:
    TimePicker(std::string name, Twips place, Control* container = nullptr)
        : Control(std::move(name), place, container) {}

    schedule::TimeOfDay value() const { return m_value; }
    // Only a time of day (00:00:00 to 23:59:59) is accepted; anything else fails.
    void setValue(schedule::TimeOfDay value);

  private:
    schedule::TimeOfDay m_value;
};

} // namespace skarpo::platform
