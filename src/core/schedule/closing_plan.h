#pragma once

#include "core/base/clock.h"
#include "core/base/time_of_day.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skarpo::core::schedule {

// What the closing is set to do, as plain values. Both stops are times of day: each is reached once a day, so
// a connection made again after a hang-up is closed again the next day at the same second.
struct ClosingPlan {
    enum class Mode { None, FixedTime, Duration };

    Mode mode = Mode::FixedTime;
    // The fixed-time mode's stop, as the user set it.
    TimeOfDay stopTime;
    // The duration mode's stop: the clock's time of day when the duration was last counted from, plus the
    // duration, whole days dropped (see durationStopFrom).
    TimeOfDay durationStop;
    // How many minutes before the stop to warn; none for no warning.
    std::optional<int> warningLead;
    // The inactive switch is cleared: the closing may act.
    bool active = true;
    // How much later than the mode's stop the coming stop is, postponed by the user for this stop only.
    int postponedSeconds = 0;

    // The coming stop of the mode that is set, postponement included (whole days dropped); none with neither
    // mode.
    std::optional<TimeOfDay> stop() const;

    bool operator==(const ClosingPlan&) const = default;
};

// One postpone moves the coming stop this much later; a stop is postponed at most MaxPostpones times.
inline constexpr int PostponeSeconds = 10 * 60;
inline constexpr int MaxPostpones = 3;

// Whether the coming stop may be postponed once more (how often it was is the caller's count). In the
// fixed-time mode the stop stays on its day: a postpone that would reach midnight or beyond is refused, since
// past midnight the stop would count as passed and the connection would stay up all night. The duration
// mode's stop is a time of day that may already lie past midnight: it is carried across.
bool postponable(const ClosingPlan& plan);

// The longest gap since the second last seen whose seconds are made up for; a longer one is a new start.
inline constexpr std::int64_t MaxCatchUpSeconds = 10 * 60;

enum class Decision { Nothing, Warn, HangUp };

// What the seconds since `previousSeen` (epoch seconds) up to and including `now` call for, as if a tick had
// seen each of them: the hang-up wins over the warning. A second warns when the stop of the mode is the
// lead's minutes ahead on the same day, and hangs up when it is the stop; past the stop nothing falls due
// until midnight. None seen before, a clock gone back or a gap longer than MaxCatchUpSeconds (a suspend, the
// clock set forward) act on the current second only, so a machine that slept across the stop does not hang up
// on waking; a second seen again does nothing. Neither mode, or the closing inactive: nothing.
Decision decide(const ClosingPlan& plan, std::optional<std::int64_t> previousSeen, const WallTime& now);

// Whether the closing watches the clock now: a mode set, active, and a connection to close.
bool armed(const ClosingPlan& plan, bool online);

// The time left to the coming stop, in seconds: in the fixed-time mode 0 once past it until midnight; in the
// duration mode up to its next time (it is reached again each day). None with neither mode.
std::optional<int> secondsLeft(const ClosingPlan& plan, TimeOfDay now);

// The countdown of the fixed-time mode: the time left to its stop (postponement included), "00:00:00" once
// past it until midnight.
std::string countdownText(const ClosingPlan& plan, TimeOfDay now);

// Which rows the window shows: the countdown in the fixed-time mode, the duration's stop time in the duration
// mode, each only while armed and the other hidden. None with neither mode: the rows stay as they are.
struct Rows {
    bool countdown = false;
    bool durationStop = false;
    bool operator==(const Rows&) const = default;
};
std::optional<Rows> rowsShown(const ClosingPlan& plan, bool online);

// The duration mode's stop for a duration counted from `from`: the time of day it ends at, whole days
// dropped.
TimeOfDay durationStopFrom(TimeOfDay from, TimeOfDay duration);

} // namespace skarpo::core::schedule
