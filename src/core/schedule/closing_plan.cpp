/*
 * Works out, from a ClosingPlan, the coming stop, whether it may be postponed, what the seconds
 * since the last tick call for, the countdown and which rows to show. All arithmetic is on seconds
 * of the day, folded by dayOf so that stops wrap across midnight.
 */
#include "core/schedule/closing_plan.h"

#include <algorithm>

namespace skarpo::core::schedule {

namespace {

constexpr int SecondsPerDay = TimeOfDay::SecondsPerDay;

int dayOf(std::int64_t seconds) {
    // C++ % keeps the dividend's sign, so adding a day and taking % again folds negatives too:
    // dayOf(-30) is SecondsPerDay - 30.
    return static_cast<int>(((seconds % SecondsPerDay) + SecondsPerDay) % SecondsPerDay);
}

} // namespace

std::optional<TimeOfDay> ClosingPlan::stop() const {
    switch (mode) {
    case Mode::FixedTime:
        return TimeOfDay::fromSeconds(dayOf(stopTime.seconds() + postponedSeconds));
    case Mode::Duration:
        return TimeOfDay::fromSeconds(dayOf(durationStop.seconds() + postponedSeconds));
    case Mode::None:
        break;
    }
    return std::nullopt;
}

bool postponable(const ClosingPlan& plan) {
    switch (plan.mode) {
    case ClosingPlan::Mode::FixedTime:
        // With 86 400 seconds a day, a stop at 23:45 (85 500) allows one postpone (86 100) but not
        // a second (86 700).
        return plan.stopTime.seconds() + plan.postponedSeconds + PostponeSeconds < SecondsPerDay;
    case ClosingPlan::Mode::Duration:
        return true;
    case ClosingPlan::Mode::None:
        break;
    }
    return false;
}

Decision decide(const ClosingPlan& plan, std::optional<std::int64_t> previousSeen, const WallTime& now) {
    const std::optional<TimeOfDay> stop = plan.stop();
    if (!stop || !plan.active)
        return Decision::Nothing;
    // How many seconds up to now this call stands for: those since the one seen last, or only the current
    // one.
    std::int64_t span = 1;
    // An equal second gives span 0, so nothing fires.
    if (previousSeen && *previousSeen <= now.epochSeconds &&
        now.epochSeconds - *previousSeen <= MaxCatchUpSeconds)
        span = now.epochSeconds - *previousSeen;
    // Whether `second` (of the day) is one of them; the span may reach back across midnight.
    const auto covered = [&](int second) { return dayOf(now.timeOfDay.seconds() - second) < span; };
    if (covered(stop->seconds()))
        return Decision::HangUp;
    if (plan.warningLead) {
        // On the stop's own day only: before midnight a stop early in the morning counts as passed.
        const int warning = stop->seconds() - *plan.warningLead * 60;
        // A stop at 00:05 with a 10-minute lead gives -300: no warning.
        if (warning >= 0 && covered(warning))
            return Decision::Warn;
    }
    return Decision::Nothing;
}

bool armed(const ClosingPlan& plan, bool online) {
    return plan.mode != ClosingPlan::Mode::None && plan.active && online;
}

std::optional<int> secondsLeft(const ClosingPlan& plan, TimeOfDay now) {
    const std::optional<TimeOfDay> stop = plan.stop();
    if (!stop)
        return std::nullopt;
    if (plan.mode == ClosingPlan::Mode::Duration)
        return dayOf(stop->seconds() - now.seconds());
    return std::max(stop->seconds() - now.seconds(), 0);
}

std::string countdownText(const ClosingPlan& plan, TimeOfDay now) {
    ClosingPlan fixed = plan;
    fixed.mode = ClosingPlan::Mode::FixedTime;
    // Forcing FixedTime keeps stop() non-empty, so this dereference holds even for a None plan.
    return TimeOfDay::fromSeconds(*secondsLeft(fixed, now)).text();
}

std::optional<Rows> rowsShown(const ClosingPlan& plan, bool online) {
    if (plan.mode == ClosingPlan::Mode::None)
        return std::nullopt;
    const bool shown = armed(plan, online);
    return Rows{.countdown = shown && plan.mode == ClosingPlan::Mode::FixedTime,
                .durationStop = shown && plan.mode == ClosingPlan::Mode::Duration};
}

TimeOfDay durationStopFrom(TimeOfDay from, TimeOfDay duration) {
    return TimeOfDay::fromSeconds(dayOf(from.seconds() + duration.seconds()));
}

} // namespace skarpo::core::schedule
