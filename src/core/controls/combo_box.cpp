/*
 * Keeps a combo box's entries and chosen index and tells views of each change. A choice made by
 * the program clicks only when the index changes; the user's pick always clicks.
 */
#include "core/controls/combo_box.h"

#include "core/base/failure.h"
#include "core/base/text.h"

namespace skarpo::core::controls {

void ComboBox::addItem(const std::string& entry) {
    m_entries.push_back(entry);
    changed();
}

void ComboBox::clear() {
    m_entries.clear();
    // Clearing resets the choice to none but raises no click, unlike setListIndex(-1).
    m_index = -1;
    changed();
}

void ComboBox::setList(int index, const std::string& entry) {
    if (index < 0 || index >= listCount())
        throw Failure("invalid list index");
    std::string& text = m_entries[static_cast<std::size_t>(index)];
    if (text == entry)
        return;
    text = entry;
    changed();
}

void ComboBox::setListIndex(int index) {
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
    // An unchanged pick skips the view notification but still raises the click below.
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
    // The first case-insensitive match wins: with entries "A" and "a", setting "a" chooses index
    // 0.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (equalsIgnoringCase(m_entries[i], text)) {
            setListIndex(static_cast<int>(i));
            return;
        }
    throw Failure("no such entry");
}

} // namespace skarpo::core::controls
