#include "core/schedule/status_display.h"

#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/shell/main_window.h"

namespace skarpo::core::schedule {

StatusDisplay::StatusDisplay(shell::MainWindow& form, i18n::Catalog& catalog, core::Clock& clock,
                             core::Network& network)
    : m_form(form), m_catalog(catalog), m_clock(clock), m_monitor(network) {}

void StatusDisplay::clockTick() {
    showTime(m_clock.now());
}

void StatusDisplay::showTime(const core::WallTime& now) {
    m_form.statusBar.setPanelText(4, m_clock.timeText(now));
    m_shownTime = now;
}

bool StatusDisplay::showConnectionState() {
    const bool isOnline = online();
    auto panel2 = [this](const std::string& text) { m_form.statusBar.setPanelText(2, text); };
    if (isOnline)
        m_catalog.showLookup(i18n::text::Online, panel2);
    else
        m_catalog.showLookup(i18n::text::Offline, panel2);
    return isOnline;
}

} // namespace skarpo::core::schedule
