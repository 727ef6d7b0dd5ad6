/*
 * Writes one clock reading to status panel 4 and DT2, keeping it for shownTime(); etat puts the
 * on-line or off-line text in panel 2.
 */
#include "core/schedule/status.h"

#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/shell/main_window.h"

namespace skarpo::core::schedule {

Status::Status(shell::MainWindow& form, i18n::Catalog& catalog, core::Clock& clock, core::Network& network)
    : m_form(form), m_catalog(catalog), m_clock(clock), m_monitor(network) {}

void Status::Timer2_Timer() {
    showTime(m_clock.now());
}

void Status::showTime(const core::WallTime& now) {
    m_form.StatusBar1.setPanelText(4, m_clock.timeText(now));
    m_form.DT2.setValue(now.timeOfDay);
    // Kept after both displays are set, so shownTime() matches the screen.
    m_shownTime = now;
}

void Status::etat() {
    // A nonzero connected() counts as on line.
    const bool online = connected();
    auto panel2 = [this](const std::string& text) { m_form.StatusBar1.setPanelText(2, text); };
    if (online)
        m_catalog.showLookup(i18n::text::Online, panel2);
    else
        m_catalog.showLookup(i18n::text::Offline, panel2);
}

} // namespace skarpo::core::schedule
