/*
 * Models for the status bar, the tab strip, the menu tree and the menu array. Panels and tabs are
 * looked up by 1-based number, and a number out of range throws Failure. Each setter first runs
 * that lookup as a guard, then hands the new value to assign. A MenuItem owns its children through
 * unique_ptr and gives each one a parent link, so any change anywhere notifies the root's
 * ChangeNotifier. A MenuArray adds its entries to one menu in index order, each right after the
 * previous one, and passes each entry's click on with that entry's index.
 */
#include "platform/controls/structure_controls.h"

#include "platform/failure.h"

#include <algorithm>

namespace skarpo::platform {

void StatusBar::addPanel(Panel panel) {
    m_panels.push_back(std::move(panel));
    changed();
}

// Number 1 maps to m_panels[0]; 0 and panelCount() + 1 both throw.
const StatusBar::Panel& StatusBar::panel(int number) const {
    if (number < 1 || number > panelCount())
        throw Failure("no such panel");
    return m_panels[static_cast<std::size_t>(number - 1)];
}

void StatusBar::setPanelText(int number, const std::string& text) {
    // Called only for its range check, so a bad number throws before anything is written.
    panel(number);
    assign(m_panels[static_cast<std::size_t>(number - 1)].text, text);
}

TabStrip::TabStrip(std::string name, Twips place, std::vector<std::string> captions, Control* container)
    : Control(std::move(name), place, container), m_captions(std::move(captions)) {}

const std::string& TabStrip::caption(int tab) const {
    if (tab < 1 || tab > tabCount())
        throw Failure("no such tab");
    return m_captions[static_cast<std::size_t>(tab - 1)];
}

void TabStrip::setCaption(int tab, const std::string& caption) {
    // The parameter named caption hides the member function, hence this->; the call is only the
    // range check.
    this->caption(tab);
    assign(m_captions[static_cast<std::size_t>(tab - 1)], caption);
}

void TabStrip::select(int tab) {
    // Range check only; a valid tab raises onClick even when it is already selected.
    caption(tab);
    assign(m_selected, tab);
    raise(onClick);
}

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
    // emplace_back returns the new unique_ptr; the item lives on the heap, so the returned
    // reference stays valid when the vector grows.
    auto& item = *m_items.emplace_back(std::make_unique<MenuItem>(std::move(name), std::move(caption)));
    // The parent link lets changed() and changes() climb to the root, where the one notifier
    // lives.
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
    // Matches by identity, not by name, so two entries with the same name cannot be mixed up.
    const auto at = std::find_if(m_items.begin(), m_items.end(), [&](const auto& p) { return p.get() == &after; });
    if (at == m_items.end())
        throw Failure("no such menu entry");
    // insert returns an iterator to the new pointer; at + 1 places the new entry directly after
    // `after`.
    auto& item = **m_items.insert(at + 1, std::make_unique<MenuItem>(std::move(name), std::move(caption)));
    item.m_parent = this;
    changed();
    return item;
}

MenuItem* MenuItem::find(const std::string& name) const {
    // Depth-first and in menu order, so the first match wins. This item's own name is never
    // tested, and nullptr means no entry below matched.
    for (const auto& item : m_items) {
        if (item->m_name == name)
            return item.get();
        if (MenuItem* found = item->find(name))
            return found;
    }
    return nullptr;
}

MenuItem& MenuArray::load(int index, const std::string& caption) {
    // With 2 entries, only load(2) succeeds; load(1) or load(3) throws.
    if (index != count())
        throw Failure("menu array entries are created in order");
    // For an array named x, entry 2 is named "x(2)".
    const std::string name = m_name + "(" + std::to_string(index) + ")";
    // The first entry goes at the end of the menu and later ones go after the previous entry. The
    // array stays together even if other items were appended to the menu in between.
    MenuItem& item = m_entries.empty() ? m_menu.add(name, caption) : m_menu.insertAfter(*m_entries.back(), name, caption);
    // onClick is read at click time, so the handler may be set after load. The lambda captures
    // this, so the array must outlive any click on the entry.
    item.onClick = [this, index] {
        if (onClick)
            onClick(index);
    };
    m_entries.push_back(&item);
    return item;
}

} // namespace skarpo::platform
