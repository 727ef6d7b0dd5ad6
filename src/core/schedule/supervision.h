#pragma once

#include "core/base/clock.h"
#include "core/base/message_boxes.h"
#include "core/base/network.h"
#include "core/base/reporter.h"
#include "core/base/time_of_day.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::schedule {

class StatusDisplay;

// The supervision tick: once a second it refreshes the connection status and, while connected and active,
// shows the remaining time, warns at the chosen lead and hangs up at the stop second.
//
// "Now" is the clock reading that clockHolder holds (the clock tick's), so that the warning, the hang-up and
// countdown always agree on the second.
//
// A tick can come late (a busy machine, a slow probe). The tick therefore remembers the instant it saw last
// and acts on every second since then, as if each had been seen: a stop second that fell between two ticks
// still hangs up, once. A gap longer than a late tick explains (a suspend, the clock set forward) is a new
// start, as is a clock that went back: only the current second counts. So a laptop that slept across the stop
// time does not hang up the connection it finds on waking, and a time of day seen again never acts twice.
class Supervision {
  public:
    Supervision(shell::MainWindow& form, StatusDisplay& status, i18n::Catalog& catalog,
                core::Network& network, core::MessageBoxes& messages, core::Reporter& reporter);

    // supervisionTimer.
    void tick();

    // The lead for a warningLead entry ("1" to "10"): that many minutes as "hh:mm:ss"; empty for anything
    // else.
    static std::string leadFor(const std::string& entry);

    // The longest gap since the last tick whose seconds are made up for; a longer one is a new start.
    static constexpr std::int64_t MaxCatchUpSeconds = 10 * 60;

  private:
    enum class Due { Nothing, Warning, HangUp };

    // What one second with this time of day calls for, in the mode that is set.
    Due dueAt(TimeOfDay now, const std::string& lead, bool fixedTime) const;
    // What the seconds since the last tick call for: the hang-up wins over the warning.
    Due dueSince(std::optional<std::int64_t> previous, const core::WallTime& now, const std::string& lead,
                 bool fixedTime) const;
    void warn();
    void act(const core::WallTime& now, std::optional<std::int64_t> previous);

    shell::MainWindow& m_form;
    StatusDisplay& m_status;
    i18n::Catalog& m_catalog;
    core::Network& m_network;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    std::optional<std::int64_t> m_lastSeen;
    bool m_warningOpen = false;
};

} // namespace skarpo::core::schedule
