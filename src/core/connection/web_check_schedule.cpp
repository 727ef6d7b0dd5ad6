/*
 * Holds the web check's timing and answer state. Callers report changes with linkChanged, poll
 * nextDue or due, and bracket each round with roundStarted and roundFinished.
 */
#include "core/connection/web_check_schedule.h"

namespace skarpo::core::connection {

WebCheckSchedule::WebCheckSchedule(Intervals intervals) : m_intervals(intervals) {}

void WebCheckSchedule::linkChanged(TimePoint now, bool needed) {
    // Bumping the counter marks any round in flight as stale, so roundFinished drops its answer.
    ++m_link;
    m_answer.reset();
    m_needed = needed;
    // An earlier pending change keeps its time, so a burst is served once: changes at 0 ms and 600
    // ms give one round due at 1000 ms with the default settle.
    if (!needed)
        m_changedAt.reset();
    else if (!m_changedAt)
        m_changedAt = now;
}

std::optional<WebCheckSchedule::TimePoint> WebCheckSchedule::nextDue() const {
    if (!m_needed || m_inFlight)
        return std::nullopt;
    if (m_changedAt)
        return *m_changedAt + m_intervals.settle;
    if (!m_lastStart) // needed, but the change that made it so was already served: cannot happen
        return std::nullopt;
    return *m_lastStart + (m_lastReached ? m_intervals.whileReached : m_intervals.whileNotReached);
}

bool WebCheckSchedule::due(TimePoint now) const {
    const auto next = nextDue();
    return next && now >= *next;
}

void WebCheckSchedule::roundStarted(TimePoint now) {
    m_inFlight = true;
    m_roundLink = m_link;
    m_lastStart = now;
    m_changedAt.reset();
}

bool WebCheckSchedule::roundFinished(bool reached) {
    m_inFlight = false;
    m_lastReached = reached;
    // The reach result still picks the next interval, even when the answer itself is dropped.
    if (m_roundLink != m_link || !m_needed)
        return false;
    m_answer = reached;
    return true;
}

} // namespace skarpo::core::connection
