/*
 * Keeps a status bar's panels, numbered from 1 outside and stored from index 0.
 */
#include "core/controls/status_bar.h"

#include "core/base/failure.h"

namespace skarpo::core::controls {

void StatusBar::addPanel(Panel panel) {
    m_panels.push_back(std::move(panel));
    changed();
}

const StatusBar::Panel& StatusBar::panel(int number) const {
    if (number < 1 || number > panelCount())
        throw Failure("no such panel");
    return m_panels[static_cast<std::size_t>(number - 1)];
}

void StatusBar::setPanelText(int number, const std::string& text) {
    // Called only so that it throws Failure for a number outside 1 to panelCount before the vector
    // is indexed.
    panel(number);
    assign(m_panels[static_cast<std::size_t>(number - 1)].text, text);
}

} // namespace skarpo::core::controls
