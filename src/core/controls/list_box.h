#pragma once

#include "core/controls/control.h"

#include <string>
#include <vector>

namespace skarpo::core::controls {

// A list box with single selection. Selecting an entry raises the click handler every time, even when the
// entry was selected already.
class ListBox : public Control {
  public:
    ListBox(std::string name, Twips place, Control* container = nullptr)
        : Control(std::move(name), place, container) {}

    Kind kind() const override { return Kind::ListBox; }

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

} // namespace skarpo::core::controls
