/*
 * Shows a clock reading in status panel 4, keeping it for shownTime(); showConnectionState puts
 * the catalog's on-line or off-line text in panel 2.
 */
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
    // One read serves both panel 2 and the returned value, so they cannot disagree.
    const bool isOnline = online();
    m_form.statusBar.setPanelText(2, m_catalog.text(isOnline ? i18n::text::Online : i18n::text::Offline));
    return isOnline;
}

} // namespace skarpo::core::schedule
