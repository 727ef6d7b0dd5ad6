#include "core/schedule/supervision.h"

#include "core/base/attempt.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/schedule/status_display.h"
#include "core/shell/main_window.h"

namespace skarpo::core::schedule {

namespace {

constexpr char Zero[] = "00:00:00";

} // namespace

Supervision::Supervision(shell::MainWindow& form, StatusDisplay& status, i18n::Catalog& catalog,
                         core::Network& network, core::MessageBoxes& messages, core::Reporter& reporter)
    : m_form(form), m_status(status), m_catalog(catalog), m_network(network), m_messages(messages),
      m_reporter(reporter) {}

std::string Supervision::leadFor(const std::string& entry) {
    for (int minutes = 1; minutes <= 10; ++minutes)
        if (entry == std::to_string(minutes))
            return TimeOfDay::fromHms(0, minutes, 0).text();
    return {};
}

Supervision::Due Supervision::dueAt(TimeOfDay now, const std::string& lead, bool fixedTime) const {
    const bool warnWanted = m_form.warnBeforeStop.value() == 1;
    if (fixedTime) {
        const TimeOfDay stop = m_form.stopTime.value();
        if (!(now <= stop))
            return Due::Nothing;
        const std::string remaining = (stop - now).text();
        if (remaining == Zero)
            return Due::HangUp;
        return remaining == lead && warnWanted ? Due::Warning : Due::Nothing;
    }
    const std::string distance = (now - m_form.durationStopHolder.value()).text();
    if (distance == lead && warnWanted)
        return Due::Warning;
    return distance == Zero ? Due::HangUp : Due::Nothing;
}

Supervision::Due Supervision::dueSince(std::optional<std::int64_t> previous, const core::WallTime& now,
                                       const std::string& lead, bool fixedTime) const {
    // The first tick, a tick after the clock went back and one after a long gap act on their own second only.
    if (!previous || *previous > now.epochSeconds || now.epochSeconds - *previous > MaxCatchUpSeconds)
        return dueAt(now.timeOfDay, lead, fixedTime);
    const std::int64_t span = now.epochSeconds - *previous;
    if (span == 0)
        return Due::Nothing; // a second seen again has acted already
    Due due = Due::Nothing;
    const int current = now.timeOfDay.seconds();
    for (std::int64_t back = span - 1; back >= 0; --back) {
        int s = static_cast<int>((current - back) % TimeOfDay::SecondsPerDay);
        if (s < 0)
            s += TimeOfDay::SecondsPerDay;
        const Due at = dueAt(TimeOfDay::fromSeconds(s), lead, fixedTime);
        if (at == Due::HangUp)
            return Due::HangUp;
        if (at == Due::Warning)
            due = Due::Warning;
    }
    return due;
}

void Supervision::warn() {
    // One warning box at a time: ticks go on while it is open, so that a hang-up still comes on time.
    if (m_warningOpen)
        return;
    const std::string text = m_catalog.text(i18n::text::WarningBefore) + m_form.warningLead.text() +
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
    const std::string lead = leadFor(m_form.warningLead.text());
    m_status.showConnectionState();

    const bool fixedTime = m_form.fixedTimeMode.isSet();
    if (!fixedTime && !m_form.durationMode.isSet())
        return;
    controls::Label& first = fixedTime ? m_form.countdownLabel : m_form.durationStopTimeLabel;
    controls::Label& second = fixedTime ? m_form.countdown : m_form.durationStopTime;

    if (m_status.online() && m_form.closingOff.value() == 0) {
        first.setVisible(true);
        second.setVisible(true);
        if (fixedTime) {
            const TimeOfDay stop = m_form.stopTime.value();
            m_form.countdown.setCaption(now.timeOfDay <= stop ? (stop - now.timeOfDay).text()
                                                              : std::string(Zero));
        }
        const Due due = dueSince(previous, now, lead, fixedTime);
        if (due == Due::HangUp)
            m_network.hangUp();
        else if (due == Due::Warning)
            warn();
        return;
    }
    if (!m_status.online() || m_form.closingOff.value() == 1) {
        first.setVisible(false);
        second.setVisible(false);
    }
}

} // namespace skarpo::core::schedule
