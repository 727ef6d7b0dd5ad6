#include "core/schedule/supervision.h"

#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"

#include <string>
#include <utility>
#include <vector>

namespace skarpo::core::schedule {

namespace {

ClosingPlan withoutPostponement(ClosingPlan plan) {
    plan.postponedSeconds = 0;
    return plan;
}

} // namespace

Supervision::Supervision(const i18n::Catalog& catalog, core::Network& network, core::MessageBoxes& messages,
                         core::Notifications& notifications)
    : m_catalog(catalog), m_network(network), m_messages(messages), m_notifications(notifications) {
    m_notifications.onAction = [this](core::Notifications::Handle handle, const std::string& key) {
        actionInvoked(handle, key);
    };
    m_notifications.onClosed = [this](core::Notifications::Handle handle) {
        if (m_notice == handle)
            m_notice.reset();
    };
}

Supervision::~Supervision() {
    m_notifications.onAction = nullptr;
    m_notifications.onClosed = nullptr;
}

void Supervision::warn(const ClosingPlan& plan) {
    const std::string text = m_catalog.text(i18n::text::WarningBefore) + std::to_string(*plan.warningLead) +
                             m_catalog.text(i18n::text::WarningAfter);
    const bool wasDue = std::exchange(m_warned, true);
    m_warnedPlan = withoutPostponement(plan);
    // The notice goes out again at each warning, also while an earlier box is still open.
    notice(text, plan);
    if (!wasDue)
        changed();
    if (onWarning)
        onWarning(*plan.warningLead);
    // One warning box at a time: ticks go on while it is open, so that a hang-up still comes on time.
    if (m_warningOpen)
        return;
    // Cleared however the box ends, a failure to show it included: the box answered, its notice goes too.
    struct Open {
        Supervision& s;
        explicit Open(Supervision& supervision) : s(supervision) { s.m_warningOpen = true; }
        ~Open() {
            s.m_warningOpen = false;
            s.withdraw();
        }
    } open(*this);
    m_messages.tell(text, "Skarpo", core::MessageBoxes::Icon::Stop);
}

void Supervision::notice(const std::string& text, const ClosingPlan& plan) {
    withdraw();
    std::vector<core::Notifications::Action> actions{
        {DisconnectAction, m_catalog.text(i18n::text::DisconnectNowAction)}};
    if (canPostpone(plan))
        actions.push_back({PostponeAction, m_catalog.text(i18n::text::PostponeAction)});
    m_notice = m_notifications.warn("Skarpo", text, actions);
}

void Supervision::withdraw() {
    if (const auto shown = std::exchange(m_notice, std::nullopt))
        m_notifications.withdraw(*shown);
}

void Supervision::actionInvoked(core::Notifications::Handle handle, const std::string& key) {
    // Only the notice shown now: an older one may linger at a desktop that ignored its withdrawal.
    if (m_notice != handle)
        return;
    if (key == DisconnectAction) {
        withdraw();
        if (onDisconnectAsked)
            onDisconnectAsked();
    } else if (key == PostponeAction && onPostponeAsked) {
        onPostponeAsked();
    }
}

bool Supervision::canPostpone(const ClosingPlan& plan) const {
    return m_warned && m_postpones < MaxPostpones && postponable(plan);
}

bool Supervision::postpone(const ClosingPlan& plan) {
    if (!canPostpone(plan))
        return false;
    ++m_postpones;
    ClosingPlan later = plan;
    later.postponedSeconds += PostponeSeconds;
    notice(m_catalog.text(i18n::text::PostponedTo) + later.stop()->text(), later);
    changed();
    return true;
}

void Supervision::stopCame() {
    if (!m_warned && m_postpones == 0)
        return;
    forget();
}

void Supervision::follow(const ClosingPlan& plan) {
    if ((m_warned || m_postpones > 0) && withoutPostponement(plan) != m_warnedPlan)
        forget();
}

void Supervision::forget() {
    withdraw();
    m_warned = false;
    m_postpones = 0;
    changed();
}

void Supervision::changed() {
    if (onChanged)
        onChanged();
}

void Supervision::tick(const ClosingPlan& plan, bool online, const core::WallTime& now) {
    const std::optional<std::int64_t> previous = std::exchange(m_lastSeen, now.epochSeconds);
    const Decision decision = decide(plan, previous, now);
    // The stop has come, on line or not: the next stop is the plan's own again.
    if (decision == Decision::HangUp)
        stopCame();
    if (!armed(plan, online))
        return;
    switch (decision) {
    case Decision::HangUp:
        m_network.hangUp();
        if (onHangUp)
            onHangUp();
        break;
    case Decision::Warn:
        warn(plan);
        break;
    case Decision::Nothing:
        break;
    }
}

} // namespace skarpo::core::schedule
