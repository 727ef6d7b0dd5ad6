#pragma once

#include "core/controls/menu_item.h"

#include <string>
#include <vector>

namespace skarpo::core::controls {

// An indexed array of menu entries that grows at run time; entry i is shown below entry i - 1.
class MenuArray {
  public:
    MenuArray(MenuItem& menu, std::string name) : m_menu(menu), m_name(std::move(name)) {}

    int count() const { return static_cast<int>(m_entries.size()); }
    bool exists(int index) const { return index >= 0 && index < count(); }
    MenuItem& operator[](int index) const { return *m_entries.at(static_cast<std::size_t>(index)); }
    // Creates entry `index`, which must be the next one; the click handler is given its index.
    MenuItem& load(int index, const std::string& caption);

    std::function<void(int)> onClick;

  private:
    MenuItem& m_menu;
    std::string m_name;
    std::vector<MenuItem*> m_entries;
};

} // namespace skarpo::core::controls
