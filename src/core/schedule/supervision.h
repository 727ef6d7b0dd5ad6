#pragma once

#include "core/base/clock.h"
#include "core/base/message_boxes.h"
#include "core/base/network.h"
#include "core/schedule/closing_plan.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace skarpo::core::i18n {
class Catalog;
}

namespace skarpo::core::schedule {

// Once a second, on the clock reading the window shows: while the closing is armed, warns at the chosen lead
// and hangs up at the stop second, as `decide` says.
//
// A tick can come late (a busy machine, a slow probe). The tick therefore remembers the instant it saw last
// and acts on every second since then, as if each had been seen: a stop second that fell between two ticks
// still hangs up, once. A gap longer than a late tick explains (a suspend, the clock set forward) is a new
// start, as is a clock that went back: only the current second counts. So a laptop that slept across the stop
// time does not hang up the connection it finds on waking, and a time of day seen again never acts twice.
class Supervision {
  public:
    Supervision(const i18n::Catalog& catalog, core::Network& network, core::MessageBoxes& messages);

    // The instant `now` is seen, whatever the plan; while `plan` is armed, the seconds since the one seen
    // before act. A failing warning box throws; the second counts as seen all the same.
    void tick(const ClosingPlan& plan, bool online, const core::WallTime& now);

    // Set by the program: the warning falls due (told with the lead's minutes, before its box opens), the
    // stop came and the connection was asked to close.
    std::function<void(int minutesLeft)> onWarning;
    std::function<void()> onHangUp;

  private:
    void warn(int leadMinutes);

    const i18n::Catalog& m_catalog;
    core::Network& m_network;
    core::MessageBoxes& m_messages;
    std::optional<std::int64_t> m_lastSeen;
    bool m_warningOpen = false;
};

} // namespace skarpo::core::schedule
