#include "core/schedule/supervision.h"

#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"

#include <string>
#include <utility>

namespace skarpo::core::schedule {

Supervision::Supervision(const i18n::Catalog& catalog, core::Network& network, core::MessageBoxes& messages)
    : m_catalog(catalog), m_network(network), m_messages(messages) {}

void Supervision::warn(int leadMinutes) {
    // One warning box at a time: ticks go on while it is open, so that a hang-up still comes on time.
    if (m_warningOpen)
        return;
    if (onWarning)
        onWarning(leadMinutes);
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

void Supervision::tick(const ClosingPlan& plan, bool online, const core::WallTime& now) {
    const std::optional<std::int64_t> previous = std::exchange(m_lastSeen, now.epochSeconds);
    if (!armed(plan, online))
        return;
    switch (decide(plan, previous, now)) {
    case Decision::HangUp:
        m_network.hangUp();
        if (onHangUp)
            onHangUp();
        break;
    case Decision::Warn:
        warn(*plan.warningLead);
        break;
    case Decision::Nothing:
        break;
    }
}

} // namespace skarpo::core::schedule
