/*
 * Adds menu entries strictly in index order. Each entry is named as the array's name followed by
 * its index in parentheses and is placed after the previous entry. Each entry's click passes its
 * index to the array's handler.
 */
#include "core/controls/menu_array.h"

#include "core/base/failure.h"

namespace skarpo::core::controls {

MenuItem& MenuArray::load(int index, const std::string& caption) {
    if (index != count())
        throw Failure("menu array entries are created in order");
    const std::string name = m_name + "(" + std::to_string(index) + ")";
    MenuItem& item =
        m_entries.empty() ? m_menu.add(name, caption) : m_menu.insertAfter(*m_entries.back(), name, caption);
    item.onClick = [this, index] {
        if (onClick)
            onClick(index);
    };
    m_entries.push_back(&item);
    return item;
}

} // namespace skarpo::core::controls
