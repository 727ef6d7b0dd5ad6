/*
 * Keeps a menu tree in which each entry owns its sub-entries, and every change anywhere in it is
 * reported to the ChangeNotifier of the tree's root. One listener on the top menu therefore hears
 * changes at any depth. Setters notify only when the value actually differs.
 */
#include "core/controls/menu_item.h"

#include "core/base/failure.h"

#include <algorithm>

namespace skarpo::core::controls {

void MenuItem::setCaption(const std::string& caption) {
    if (m_caption == caption)
        return;
    m_caption = caption;
    changed();
}

void MenuItem::setChecked(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    changed();
}

void MenuItem::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

void MenuItem::setVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

MenuItem& MenuItem::add(std::string name, std::string caption) {
    auto& item = *m_items.emplace_back(std::make_unique<MenuItem>(std::move(name), std::move(caption)));
    // The parent link lets the new entry's own later changes reach the same root as this one's.
    item.m_parent = this;
    changed();
    return item;
}

MenuItem& MenuItem::addSeparator(std::string name) {
    auto& item = *m_items.emplace_back(std::make_unique<MenuItem>(std::move(name), std::string(), true));
    item.m_parent = this;
    changed();
    return item;
}

MenuItem& MenuItem::insertAfter(const MenuItem& after, std::string name, std::string caption) {
    // Entries are matched by address, not by name, and only among this menu's direct entries; an
    // entry one level deeper throws Failure.
    const auto at =
        std::find_if(m_items.begin(), m_items.end(), [&](const auto& p) { return p.get() == &after; });
    if (at == m_items.end())
        throw Failure("no such menu entry");
    auto& item = **m_items.insert(at + 1, std::make_unique<MenuItem>(std::move(name), std::move(caption)));
    item.m_parent = this;
    changed();
    return item;
}

MenuItem* MenuItem::find(const std::string& name) const {
    // The search is depth first: an entry's sub-entries are searched before its next sibling, so
    // the first match in that order wins. This entry's own name is never checked.
    for (const auto& item : m_items) {
        if (item->m_name == name)
            return item.get();
        if (MenuItem* found = item->find(name))
            return found;
    }
    return nullptr;
}

} // namespace skarpo::core::controls
