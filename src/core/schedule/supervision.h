#pragma once

#include "core/base/clock.h"
#include "core/base/message_boxes.h"
#include "core/base/network.h"
#include "core/base/reporter.h"

#include <cstdint>
#include <optional>

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::schedule {

class ClosingModes;
class StatusDisplay;

// Once a second: refreshes the connection status and, while the closing is armed, shows the remaining time,
// warns at the chosen lead and hangs up at the stop second, as `decide` says.
//
// "Now" is the clock reading panel 4 shows (the clock tick's), so that the warning, the hang-up and the
// countdown always agree on the second.
//
// A tick can come late (a busy machine, a slow probe). The tick therefore remembers the instant it saw last
// and acts on every second since then, as if each had been seen: a stop second that fell between two ticks
// still hangs up, once. A gap longer than a late tick explains (a suspend, the clock set forward) is a new
// start, as is a clock that went back: only the current second counts. So a laptop that slept across the stop
// time does not hang up the connection it finds on waking, and a time of day seen again never acts twice.
class Supervision {
  public:
    Supervision(shell::MainWindow& form, StatusDisplay& status, ClosingModes& modes, i18n::Catalog& catalog,
                core::Network& network, core::MessageBoxes& messages, core::Reporter& reporter);

    void tick();

  private:
    void warn(int leadMinutes);
    void act(const core::WallTime& now, std::optional<std::int64_t> previous);

    shell::MainWindow& m_form;
    StatusDisplay& m_status;
    ClosingModes& m_modes;
    i18n::Catalog& m_catalog;
    core::Network& m_network;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    std::optional<std::int64_t> m_lastSeen;
    bool m_warningOpen = false;
};

} // namespace skarpo::core::schedule
