#pragma once

#include "platform/clock.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "schedule/time_of_day.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skarpo::i18n {
class Catalog;
}
namespace skarpo::shell {
class Form1;
}

namespace skarpo::schedule {

class Status;

// The supervision tick: once a second it refreshes the connection status and, while connected and active,
// shows the remaining time, warns at the chosen lead and hangs up at the stop second.
//
// A tick can come late (a busy machine, a slow probe, a suspend). The tick therefore remembers the instant it
// saw last and acts on every second since then, as if each had been seen: a stop second that fell between two
// ticks still hangs up, once. When the clock went back, only the current second counts, so a time of day seen
// again never acts as if a whole day had passed.
class Supervision {
public:
    Supervision(shell::Form1& form, Status& status, i18n::Catalog& catalog, platform::Clock& clock,
                platform::Internet& internet, platform::MessageBoxes& messages);

    // Timer1.
    void Timer1_Timer();

    // The lead for a Combo2 entry ("1" to "10"): that many minutes as "hh:mm:ss"; empty for anything else.
    static std::string leadFor(const std::string& entry);

    // A day of catch-up at the most.
    static constexpr std::int64_t MaxCatchUpSeconds = TimeOfDay::SecondsPerDay;

private:
    enum class Due { Nothing, Warning, HangUp };

    // What one second with this time of day calls for, in the mode that is set.
    Due dueAt(TimeOfDay now, const std::string& lead, bool fixedTime) const;
    // What the seconds since the last tick call for: the hang-up wins over the warning.
    Due dueSince(std::optional<std::int64_t> previous, const platform::WallTime& now, const std::string& lead,
                 bool fixedTime) const;
    void warn();
    void tick(const platform::WallTime& now, std::optional<std::int64_t> previous);

    shell::Form1& m_form;
    Status& m_status;
    i18n::Catalog& m_catalog;
    platform::Clock& m_clock;
    platform::Internet& m_internet;
    platform::MessageBoxes& m_messages;
    std::optional<std::int64_t> m_lastSeen;
    bool m_warningOpen = false;
};

} // namespace skarpo::schedule
