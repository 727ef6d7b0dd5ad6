#pragma once

#include "core/controls/control.h"

#include <string>
#include <vector>

namespace skarpo::core::controls {

// A drop-down list that only offers its entries (no typing). Choosing another entry, by index or by text,
// raises the click handler; setting a text that is no entry fails.
class ComboBox : public Control {
  public:
    ComboBox(std::string name, Twips place, Control* container = nullptr)
        : Control(std::move(name), place, container) {}

    Kind kind() const override { return Kind::ComboBox; }

    void addItem(const std::string& entry);
    void clear();
    int listCount() const { return static_cast<int>(m_entries.size()); }
    const std::string& list(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& entries() const { return m_entries; }
    // Replaces an entry's text: the choice stays, and no click is raised.
    void setList(int index, const std::string& entry);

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

} // namespace skarpo::core::controls
