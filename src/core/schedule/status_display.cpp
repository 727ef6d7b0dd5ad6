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
    m_form.clockHolder.setValue(now.timeOfDay);
    m_shownTime = now;
}

void StatusDisplay::showConnectionState() {
    m_form.statusBar.setPanelText(2, m_catalog.text(online() ? i18n::text::Online : i18n::text::Offline));
}

} // namespace skarpo::core::schedule
