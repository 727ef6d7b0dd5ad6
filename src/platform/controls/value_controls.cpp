/*
 * Models of controls that hold a value. Each setter checks its input and throws Failure before it
 * touches any state, then stores the value, calls changed() and raises the click handler.
 * OptionButton first clears the other set buttons of its group. ComboBox separates a choice made
 * by the program, which does nothing when the value is unchanged, from the user's pick, which
 * always raises.
 */
#include "platform/controls/value_controls.h"

#include "platform/failure.h"
#include "platform/text.h"

namespace skarpo::platform {

void CheckBox::setValue(int value) {
    if (value < 0 || value > 2)
        throw Failure("invalid check box value");
    if (value == m_value)
        return;
    m_value = value;
    // Storing and notifying come before raise, so onClick already reads the new value.
    changed();
    raise(onClick);
}

void OptionButton::setValue(bool set) {
    if (set) {
        // The buttons that are cleared get changed() but not their own onClick.
        for (OptionButton* other : m_group.buttons())
            if (other != this && other->m_value) {
                other->m_value = false;
                other->changed();
            }
    }
    if (m_value != set) {
        m_value = set;
        changed();
    }
    // Raised on every true, even when the button was already set; setting false raises nothing.
    if (set)
        raise(onClick);
}

void ComboBox::addItem(const std::string& entry) {
    m_entries.push_back(entry);
    changed();
}

void ComboBox::clear() {
    m_entries.clear();
    // Resetting to -1 keeps text() from indexing an emptied list.
    m_index = -1;
    changed();
}

void ComboBox::setListIndex(int index) {
    // -1 is allowed and clears the choice.
    if (index < -1 || index >= listCount())
        throw Failure("invalid list index");
    if (index == m_index)
        return;
    m_index = index;
    changed();
    raise(onClick);
}

void ComboBox::userPick(int index) {
    if (index < 0 || index >= listCount())
        throw Failure("invalid list index");
    if (index != m_index) {
        m_index = index;
        changed();
    }
    raise(onClick);
}

std::string ComboBox::text() const {
    return m_index < 0 ? std::string() : m_entries[static_cast<std::size_t>(m_index)];
}

void ComboBox::setText(const std::string& text) {
    // When entries differ only by case, the first one wins. setListIndex then decides whether
    // anything is raised.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (equalsIgnoringCase(m_entries[i], text)) {
            setListIndex(static_cast<int>(i));
            return;
        }
    throw Failure("no such entry");
}

void ListBox::addItem(const std::string& entry) {
    m_entries.push_back(entry);
    changed();
}

void ListBox::clear() {
    m_entries.clear();
    m_index = -1;
    changed();
}

void ListBox::select(int index) {
    if (index < 0 || index >= listCount())
        throw Failure("invalid list index");
    // No unchanged check, so selecting the same entry again notifies and raises again.
    m_index = index;
    changed();
    raise(onClick);
}

void TimePicker::setValue(schedule::TimeOfDay value) {
    // The value is checked before the equality test, so an invalid value always throws.
    if (!value.isTimeOfDay())
        throw Failure("not a time of day");
    if (value == m_value)
        return;
    m_value = value;
    changed();
}

} // namespace skarpo::platform
