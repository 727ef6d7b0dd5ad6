/*
 * Deactivations are stamped with the injected clock. An activation counts as coming from the
 * program when it is first, requested, or within handOver of the last deactivation.
 */
#include "qt/activation_tracker.h"

#include <utility>

namespace skarpo::qt {

ActivationTracker::ActivationTracker(std::chrono::milliseconds handOver,
                                     std::function<Clock::time_point()> now)
    : m_handOver(handOver), m_now(std::move(now)) {}

void ActivationTracker::windowDeactivated() {
    m_lastDeactivation = m_now();
}

bool ActivationTracker::fromProgram(WindowActivation& window) {
    // There is no hand-over before any deactivation. With handOver at 200 ms, a 150 ms gap counts
    // and 250 ms does not.
    const bool handedOver = m_lastDeactivation && m_now() - *m_lastDeactivation < m_handOver;
    const bool fromProgram = window.first || window.requested || handedOver;
    // Both marks are used up whatever the result.
    window.first = false;
    window.requested = false;
    return fromProgram;
}

} // namespace skarpo::qt
