/*
 * Holds a tab strip's captions, addressed from 1, and which tab is selected.
 */
#include "core/controls/tab_strip.h"

#include "core/base/failure.h"

namespace skarpo::core::controls {

TabStrip::TabStrip(std::string name, Twips place, std::vector<std::string> captions, Control* container)
    : Control(std::move(name), place, container), m_captions(std::move(captions)) {}

const std::string& TabStrip::caption(int tab) const {
    if (tab < 1 || tab > tabCount())
        throw Failure("no such tab");
    return m_captions[static_cast<std::size_t>(tab - 1)];
}

void TabStrip::setCaption(int tab, const std::string& caption) {
    // Validates the tab number by throwing Failure outside 1 to tabCount; tab 2 lands at index 1.
    this->caption(tab);
    assign(m_captions[static_cast<std::size_t>(tab - 1)], caption);
}

void TabStrip::select(int tab) {
    caption(tab);
    assign(m_selected, tab);
    // Raised on every select call, even when the tab was already selected.
    raise(onClick);
}

} // namespace skarpo::core::controls
