/*
 * Tests the closing plan's pure scheduling functions with plans built by small helpers and
 * instants placed on one fixed UTC day or the day after. The table-driven Decide suite feeds
 * decide a plan, the second the last tick saw and the current second, covering warnings, hang-ups,
 * midnight, late ticks, clock changes, the two modes, the inactive switch and postponements. The
 * remaining tests cover the countdown text, seconds left, whether a plan can be postponed, which
 * rows are shown, and the duration's stop time. No state is shared: each case builds its own plan
 * from the helpers.
 */
#include "core/schedule/closing_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace skarpo::core::schedule {
// gtest prints a Decision through this in failure messages; the array is indexed by the enum's
// underlying value.
void PrintTo(Decision decision, std::ostream* os) {
    constexpr const char* names[] = {"Nothing", "Warn", "HangUp"};
    *os << names[static_cast<int>(decision)];
}
} // namespace skarpo::core::schedule

using namespace skarpo::core;
using schedule::ClosingPlan;
using schedule::Decision;
using Mode = ClosingPlan::Mode;

namespace {

// 2026-12-15 00:00:00 UTC; local time is UTC here.
constexpr std::int64_t Midnight = 1797292800;

// The text must parse, since the result is dereferenced unchecked; every time in this file is
// written valid.
TimeOfDay t(const char* text) {
    return *TimeOfDay::parse(text);
}

// A second of the wall clock: a time of day on the day `day` after the first.
struct At {
    const char* time;
    int day = 0;
    // For example {"00:00:03", 1} gives Midnight + 86400 + 3 epoch seconds, paired with the time
    // of day 00:00:03.
    WallTime wall() const { return {Midnight + std::int64_t{day} * 86400 + t(time).seconds(), t(time)}; }
};

// The default lead of 1 is in minutes: a stop at 23:00:00 warns at 22:59:00, as the first case
// shows.
ClosingPlan fixedAt(const char* stop, std::optional<int> lead = 1) {
    ClosingPlan plan;
    plan.mode = Mode::FixedTime;
    plan.stopTime = t(stop);
    plan.warningLead = lead;
    return plan;
}
// The default lead is five minutes, so a duration stop at 23:15:00 warns at 23:10:00.
ClosingPlan durationTo(const char* stop, std::optional<int> lead = 5) {
    ClosingPlan plan;
    plan.mode = Mode::Duration;
    plan.durationStop = t(stop);
    plan.warningLead = lead;
    return plan;
}
// Takes the plan by value and edits the copy, so a case can change one field of a helper's plan in
// place.
ClosingPlan with(ClosingPlan plan, auto change) {
    change(plan);
    return plan;
}
// The cases show each postponement moves the stop ten minutes: once puts 23:00:00 at 23:10:00,
// three times at 23:30:00.
ClosingPlan postponed(ClosingPlan plan, int times = 1) {
    plan.postponedSeconds = times * schedule::PostponeSeconds;
    return plan;
}

struct DecideCase {
    const char* name;
    ClosingPlan plan;
    // Absent means the program's first tick, which acts on its own second only.
    std::optional<At> previous; // the second the last tick saw
    At now;
    Decision expected;
};
void PrintTo(const DecideCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const DecideCase decideCases[] = {
    {"FixedWarnsAtTheLead", fixedAt("23:00:00"), {}, {"22:59:00"}, Decision::Warn},
    {"FixedNothingASecondAfterTheLead", fixedAt("23:00:00"), {}, {"22:59:01"}, Decision::Nothing},
    {"FixedHangsUpAtTheStop", fixedAt("23:00:00"), {}, {"23:00:00"}, Decision::HangUp},
    {"FixedNothingPastTheStop", fixedAt("23:00:00"), {{"23:00:00"}}, {"23:00:01"}, Decision::Nothing},
    {"FixedTenMinuteLead", fixedAt("23:00:00", 10), {}, {"22:50:00"}, Decision::Warn},
    {"WarningOffHangsUpAllTheSame", fixedAt("23:00:00", std::nullopt), {}, {"23:00:00"}, Decision::HangUp},
    {"WarningOffNeverWarns", fixedAt("23:00:00", std::nullopt), {{"22:58:59"}}, {"22:59:00"},
     Decision::Nothing},
    {"StopASecondAwayNothingYet", fixedAt("23:00:00"), {{"22:59:58"}}, {"22:59:59"}, Decision::Nothing},
    {"StopASecondAwayThenHangsUp", fixedAt("23:00:00"), {{"22:59:59"}}, {"23:00:00"}, Decision::HangUp},
    // Midnight: a stop at 00:00:00 is passed all day long, so it never warns; one at 23:59:59 warns and hangs
    // up like any other; a lead that reaches back before midnight gives no warning.
    {"StopAtMidnightHangsUpAtMidnight", fixedAt("00:00:00", 5), {{"23:59:59"}}, {"00:00:00", 1},
     Decision::HangUp},
    {"StopAtMidnightNeverWarns", fixedAt("00:00:00", 5), {{"23:54:59"}}, {"23:55:00"}, Decision::Nothing},
    {"StopAtTheLastSecondWarns", fixedAt("23:59:59", 10), {}, {"23:49:59"}, Decision::Warn},
    {"StopAtTheLastSecondHangsUp", fixedAt("23:59:59", 10), {{"23:59:58"}}, {"23:59:59"}, Decision::HangUp},
    {"StopAtTheLastSecondCaughtUpAfterMidnight", fixedAt("23:59:59"), {{"23:59:58"}}, {"00:00:03", 1},
     Decision::HangUp},
    {"LeadAcrossMidnightGivesNoWarning", fixedAt("00:05:00", 10), {{"23:54:59"}}, {"23:55:00"},
     Decision::Nothing},
    {"LeadAcrossMidnightStillHangsUp", fixedAt("00:05:00", 10), {{"00:04:59", 1}}, {"00:05:00", 1},
     Decision::HangUp},
    // Late ticks make up for the seconds they missed, up to ten minutes of them.
    {"LateTickOverTheStop", fixedAt("23:00:00"), {{"22:59:59"}}, {"23:00:01"}, Decision::HangUp},
    {"LateTickAcrossMidnightOverTheStop", fixedAt("00:00:30"), {{"23:59:50"}}, {"00:01:00", 1},
     Decision::HangUp},
    {"LateTickOverTheWarningAndTheStopOnlyHangsUp", fixedAt("23:00:00"), {{"22:58:30"}}, {"23:00:30"},
     Decision::HangUp},
    {"LateTickOverTheWarningWarns", fixedAt("23:00:00"), {{"22:58:30"}}, {"22:59:30"}, Decision::Warn},
    {"LateTickDoesNotReachBackToTheSecondItSawLast", fixedAt("23:00:00"), {{"23:00:00"}}, {"23:00:05"},
     Decision::Nothing},
    {"TenMinutesLateMakesUpItsFirstSecond", fixedAt("22:50:01"), {{"22:50:00"}}, {"23:00:00"},
     Decision::HangUp},
    {"TenMinutesAndASecondIsANewStart", fixedAt("22:50:01"), {{"22:50:00"}}, {"23:00:01"}, Decision::Nothing},
    {"ANewStartActsOnItsOwnSecond", fixedAt("23:00:00"), {{"22:30:00"}}, {"23:00:00"}, Decision::HangUp},
    {"TheFirstTickActsOnItsOwnSecondOnly", fixedAt("23:00:00"), {}, {"23:00:05"}, Decision::Nothing},
    {"AsleepAcrossTheStopAwakeNextMorning", fixedAt("23:00:00"), {{"22:30:00"}}, {"07:00:00", 1},
     Decision::Nothing},
    // Close by the time of day, but a day apart: a new start, not a late tick.
    {"ADayAndSecondsLaterIsANewStart", fixedAt("23:00:00"), {{"22:59:50"}}, {"23:00:10", 1}, Decision::Nothing},
    {"ASecondSeenAgainActsNoMore", fixedAt("23:00:00"), {{"23:00:00"}}, {"23:00:00"}, Decision::Nothing},
    {"ClockGoneBackAnHourActsOnItsSecondOnly", fixedAt("23:00:00"), {{"23:10:00"}}, {"22:10:00"},
     Decision::Nothing},
    {"ClockGoneBackOntoTheStopHangsUp", fixedAt("23:00:00"), {{"23:10:00"}}, {"23:00:00"}, Decision::HangUp},
    {"ClockGoneBackOntoTheWarningWarns", fixedAt("23:00:00"), {{"23:00:05"}}, {"22:59:00"}, Decision::Warn},
    // The duration mode: its own stop, a warning only before it.
    {"DurationWarnsBeforeItsStop", durationTo("23:15:00"), {{"23:09:59"}}, {"23:10:00"}, Decision::Warn},
    {"DurationHangsUpAtItsStop", durationTo("23:15:00"), {{"23:14:59"}}, {"23:15:00"}, Decision::HangUp},
    {"DurationNoWarningAfterItsStop", durationTo("23:15:00"), {{"23:19:59"}}, {"23:20:00"}, Decision::Nothing},
    {"DurationNoWarningAfterAStopPastMidnight", durationTo("00:02:00"), {{"00:06:59", 1}}, {"00:07:00", 1},
     Decision::Nothing},
    {"DurationLeadAcrossMidnightGivesNoWarning", durationTo("00:02:00"), {{"23:56:59"}}, {"23:57:00"},
     Decision::Nothing},
    {"DurationLateTickOverItsStop", durationTo("23:15:00"), {{"23:14:58"}}, {"23:15:02"}, Decision::HangUp},
    {"FixedTimeModeLeavesTheDurationsStopAlone", with(fixedAt("23:00:00"), [](auto& p) {
         // The duration's stop is set in FixedTime mode, so reaching it must do nothing.
         p.durationStop = t("21:00:00"); }), {}, {"21:00:00"}, Decision::Nothing},
    {"DurationModeLeavesTheFixedStopAlone", with(durationTo("23:15:00"), [](auto& p) {
         p.stopTime = t("21:00:00"); }), {}, {"21:00:00"}, Decision::Nothing},
    // Neither mode and the inactive switch: never anything.
    {"NeitherModeNeverHangsUp", with(fixedAt("23:00:00"), [](auto& p) { p.mode = Mode::None; }), {},
     {"23:00:00"}, Decision::Nothing},
    {"NeitherModeNeverWarns", with(durationTo("23:15:00"), [](auto& p) { p.mode = Mode::None; }), {},
     {"23:10:00"}, Decision::Nothing},
    {"InactiveNeverHangsUp", with(fixedAt("23:00:00"), [](auto& p) { p.active = false; }), {{"22:59:59"}},
     {"23:00:00"}, Decision::Nothing},
    {"InactiveNeverWarns", with(durationTo("23:15:00"), [](auto& p) { p.active = false; }), {},
     {"23:10:00"}, Decision::Nothing},
    // A postponed stop: the set one passes without a hang-up, the warning comes again before the new one.
    {"PostponedPassesTheSetStop", postponed(fixedAt("23:00:00")), {{"22:59:59"}}, {"23:00:00"},
     Decision::Nothing},
    {"PostponedWarnsBeforeTheNewStop", postponed(fixedAt("23:00:00")), {{"23:08:59"}}, {"23:09:00"},
     Decision::Warn},
    {"PostponedHangsUpTenMinutesLater", postponed(fixedAt("23:00:00")), {{"23:09:59"}}, {"23:10:00"},
     Decision::HangUp},
    {"PostponedThriceHangsUpHalfAnHourLater", postponed(fixedAt("23:00:00"), 3), {{"23:29:59"}}, {"23:30:00"},
     Decision::HangUp},
    {"PostponedDurationHangsUpLater", postponed(durationTo("23:15:00")), {{"23:24:59"}}, {"23:25:00"},
     Decision::HangUp},
    // The duration mode carries its stop across midnight.
    {"PostponedDurationCarriedPastMidnightWarns", postponed(durationTo("23:55:00")), {{"23:59:59"}},
     {"00:00:00", 1}, Decision::Warn},
    {"PostponedDurationCarriedPastMidnightHangsUp", postponed(durationTo("23:55:00")), {{"00:04:59", 1}},
     {"00:05:00", 1}, Decision::HangUp},
    {"PostponedDurationNoLongerAtItsOldStop", postponed(durationTo("23:55:00")), {{"23:54:59"}},
     {"23:55:00"}, Decision::Nothing},
};
// clang-format on

class Decide : public ::testing::TestWithParam<DecideCase> {};

// Only the epoch seconds of the previous tick are passed, which is how decide tells a late tick
// from one a day later at the same time of day.
TEST_P(Decide, TheSecondsSinceTheLastTick) {
    const DecideCase& c = GetParam();
    const std::optional<std::int64_t> previous =
        c.previous ? std::optional(c.previous->wall().epochSeconds) : std::nullopt;
    EXPECT_EQ(decide(c.plan, previous, c.now.wall()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ClosingPlan, Decide, ::testing::ValuesIn(decideCases),
                         [](const ::testing::TestParamInfo<DecideCase>& row) {
                             return std::string(row.param.name);
                         });

// Time left shows as HH:MM:SS; once the stop has passed it reads zero until midnight, after which
// a 23:59:59 stop is a whole day away again.
TEST(ClosingPlanCountdown, TimeLeftToTheFixedStopThenZeroUntilMidnight) {
    struct Case {
        const char *stop, *now, *shown;
    };
    for (const Case& c :
         {Case{"23:00:00", "22:59:00", "00:01:00"}, Case{"23:00:00", "23:00:00", "00:00:00"},
          Case{"23:00:00", "23:00:01", "00:00:00"}, Case{"00:00:00", "23:59:59", "00:00:00"},
          Case{"23:59:59", "00:00:00", "23:59:59"}, Case{"00:05:00", "23:55:00", "00:00:00"}}) {
        SCOPED_TRACE(std::string("stop ") + c.stop + ", now " + c.now);
        EXPECT_EQ(countdownText(fixedAt(c.stop), t(c.now)), c.shown);
    }
}

// Two postponements put the stop at 23:20:00, 21 minutes after 22:59:00; one puts it at 23:10:00,
// five minutes after 23:05:00.
TEST(ClosingPlanCountdown, APostponedStopCountsToItsNewTime) {
    EXPECT_EQ(countdownText(postponed(fixedAt("23:00:00"), 2), t("22:59:00")), "00:21:00");
    EXPECT_EQ(countdownText(postponed(fixedAt("23:00:00")), t("23:05:00")), "00:05:00");
}

// Seconds left are counted to the coming stop, postponements included: 23:10:00 from 22:59:00 is
// 660. A fixed stop that has passed gives 0, while a passed duration stop gives its next time,
// 86399 seconds on. With neither mode set there is no answer at all.
TEST(ClosingPlanSecondsLeft, ToTheComingStopOfEachMode) {
    struct Case {
        const char* name;
        ClosingPlan plan;
        const char* now;
        std::optional<int> left;
    };
    const ClosingPlan neither = with(fixedAt("23:00:00"), [](auto& p) { p.mode = Mode::None; });
    for (const Case& c :
         {Case{"fixed, an hour before", fixedAt("23:00:00"), "22:00:00", 3600},
          Case{"fixed, postponed", postponed(fixedAt("23:00:00")), "22:59:00", 660},
          Case{"fixed, past until midnight", fixedAt("23:00:00"), "23:30:00", 0},
          Case{"duration, across midnight", durationTo("00:30:00"), "23:30:00", 3600},
          Case{"duration, postponed across midnight", postponed(durationTo("23:55:00")), "23:55:00", 600},
          Case{"duration, past: its next time", durationTo("23:00:00"), "23:00:01", 86399},
          Case{"neither mode", neither, "22:00:00", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schedule::secondsLeft(c.plan, t(c.now)), c.left);
    }
}

// A fixed stop stays on its day; the duration's stop may pass midnight.
TEST(ClosingPlanPostponable, AFixedStopNeverReachesMidnight) {
    struct Case {
        const char* name;
        ClosingPlan plan;
        bool postponable;
    };
    const ClosingPlan neither = with(fixedAt("23:00:00"), [](auto& p) { p.mode = Mode::None; });
    for (const Case& c :
         {Case{"fixed 23:00", fixedAt("23:00:00"), true},
          Case{"fixed 23:49:59: to 23:59:59", fixedAt("23:49:59"), true},
          Case{"fixed 23:50: to midnight", fixedAt("23:50:00"), false},
          Case{"fixed 23:30 postponed twice: to midnight", postponed(fixedAt("23:30:00"), 2), false},
          Case{"fixed 23:30 postponed once", postponed(fixedAt("23:30:00")), true},
          Case{"duration 23:55: across midnight", durationTo("23:55:00"), true},
          Case{"neither mode", neither, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schedule::postponable(c.plan), c.postponable);
    }
}

// With no mode, rowsShown gives no answer; otherwise a row shows only while on line and active,
// the countdown row for a fixed time and the stop row for a duration.
TEST(ClosingPlanRows, TheModesRowsWhileOnLineAndActiveTheOtherHidden) {
    using schedule::Rows;
    struct Case {
        Mode mode;
        bool online, active;
        std::optional<Rows> rows;
    };
    const Rows none{false, false}, countdown{true, false}, durationStop{false, true};
    // clang-format off
    for (const Case& c : {Case{Mode::FixedTime, true, true, countdown}, Case{Mode::FixedTime, false, true, none},
                          Case{Mode::FixedTime, true, false, none}, Case{Mode::FixedTime, false, false, none},
                          Case{Mode::Duration, true, true, durationStop}, Case{Mode::Duration, false, true, none},
                          Case{Mode::Duration, true, false, none},
                          Case{Mode::None, true, true, std::nullopt}, Case{Mode::None, false, false, std::nullopt}}) {
        // clang-format on
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", online " << c.online
                                        << ", active " << c.active);
        ClosingPlan plan;
        plan.mode = c.mode;
        plan.active = c.active;
        EXPECT_EQ(rowsShown(plan, c.online), c.rows);
        // The plan counts as armed exactly when some row is shown.
        EXPECT_EQ(armed(plan, c.online), c.rows && *c.rows != none);
    }
}

// The stop is the start time plus the duration, taken modulo a day: 23:30:00 plus one hour gives
// 00:30:00 and 20:00:00 plus four hours gives 00:00:00.
TEST(ClosingPlanDurationStop, TheDurationFromThenWithWholeDaysDropped) {
    struct Case {
        const char *from, *duration, *stop;
    };
    for (const Case& c :
         {Case{"10:00:00", "04:00:00", "14:00:00"}, Case{"23:30:00", "01:00:00", "00:30:00"},
          Case{"22:45:10", "01:30:00", "00:15:10"}, Case{"00:00:00", "00:30:00", "00:30:00"},
          Case{"23:59:59", "04:00:00", "03:59:59"}, Case{"20:00:00", "04:00:00", "00:00:00"}}) {
        SCOPED_TRACE(std::string(c.from) + " + " + c.duration);
        const TimeOfDay stop = schedule::durationStopFrom(t(c.from), t(c.duration));
        EXPECT_EQ(stop, t(c.stop));
        // The result must stay a valid time of day, never 24:00:00 or later.
        EXPECT_TRUE(stop.isTimeOfDay());
    }
}

} // namespace
