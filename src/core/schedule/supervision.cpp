#include "core/schedule/supervision.h"

#include "core/base/attempt.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/schedule/closing_modes.h"
#include "core/schedule/closing_plan.h"
#include "core/schedule/status_display.h"
#include "core/shell/main_window.h"

#include <string>

namespace skarpo::core::schedule {

Supervision::Supervision(shell::MainWindow& form, StatusDisplay& status, ClosingModes& modes,
                         i18n::Catalog& catalog, core::Network& network, core::MessageBoxes& messages,
                         core::Reporter& reporter)
    : m_form(form), m_status(status), m_modes(modes), m_catalog(catalog), m_network(network),
      m_messages(messages), m_reporter(reporter) {}

void Supervision::warn(int leadMinutes) {
    // One warning box at a time: ticks go on while it is open, so that a hang-up still comes on time.
    if (m_warningOpen)
        return;
    const std::string text = m_catalog.text(i18n::text::WarningBefore) + std::to_string(leadMinutes) +
                             m_catalog.text(i18n::text::WarningAfter);
    // Cleared however the box ends, a failure to show it included.
    struct Open {
        bool& flag;
        explicit Open(bool& f) : flag(f) { flag = true; }
        ~Open() { flag = false; }
    } open(m_warningOpen);
    m_messages.tell(text, "Skarpo", core::MessageBoxes::Icon::Stop);
}

void Supervision::tick() {
    // Start-up shows the time before the timers run; until then there is no "now" to act on.
    if (!m_status.shownTime())
        return;
    const core::WallTime now = *m_status.shownTime();
    const std::optional<std::int64_t> previous = m_lastSeen;
    m_lastSeen = now.epochSeconds;
    // The tick ends at its first failing step; the next one starts afresh.
    attempt(m_reporter, Subsystem::Schedule, "the supervision tick", [&] { act(now, previous); });
}

void Supervision::act(const core::WallTime& now, std::optional<std::int64_t> previous) {
    // One reading of the connection for the whole tick: panel 2 and what the closing does agree.
    const bool online = m_status.showConnectionState();
    const ClosingPlan plan = m_modes.plan();
    m_modes.showRows(plan, online);
    if (!armed(plan, online))
        return;
    if (plan.mode == ClosingPlan::Mode::FixedTime)
        m_form.countdown.setCaption(countdownText(plan, now.timeOfDay));
    switch (decide(plan, previous, now)) {
    case Decision::HangUp:
        m_network.hangUp();
        break;
    case Decision::Warn:
        warn(*plan.warningLead);
        break;
    case Decision::Nothing:
        break;
    }
}

} // namespace skarpo::core::schedule
