/*
 * Checks WebCheckSchedule, the timing state behind the web check. linkChanged says whether the new
 * link needs a check, due and nextDue tell when a round should start, roundStarted and
 * roundFinished bracket one round, and answer holds the result for the current link. The tests use
 * explicit time points only. They show that a burst of changes yields one round one second after
 * the burst's first change, and that no second round is due while one is in flight. They also show
 * that a change during a round voids that round's result and schedules a fresh round.
 */
#include "core/connection/web_check_schedule.h"

#include <gtest/gtest.h>

using skarpo::core::connection::WebCheckSchedule;
using namespace std::chrono_literals;

namespace {

// The rules the rates do not show: how changes, rounds in flight and answers meet.
class WebCheckScheduleTest : public ::testing::Test {
  protected:
    // Turns an offset into a time point after m_start, so each test reads in times relative to one
    // fixed start.
    WebCheckSchedule::TimePoint at(std::chrono::milliseconds offset) const { return m_start + offset; }

    WebCheckSchedule m_schedule;
    // A fixed start of 100s on the schedule's own clock; the real clock is never read.
    const WebCheckSchedule::TimePoint m_start{100s};
};

TEST_F(WebCheckScheduleTest, NothingBeforeTheFirstChangeThenOneRoundForABurstOfChanges) {
    EXPECT_FALSE(m_schedule.due(at(1h)));
    EXPECT_FALSE(m_schedule.nextDue());

    m_schedule.linkChanged(at(0ms), true);
    m_schedule.linkChanged(at(300ms), true);
    m_schedule.linkChanged(at(900ms), true);
    EXPECT_FALSE(m_schedule.due(at(999ms)));
    EXPECT_EQ(m_schedule.nextDue(), at(1s)) << "the burst's first change sets the time";
    EXPECT_TRUE(m_schedule.due(at(1s)));

    m_schedule.roundStarted(at(1s));
    EXPECT_FALSE(m_schedule.due(at(1h))) << "never two rounds in flight";
    EXPECT_FALSE(m_schedule.nextDue());
    EXPECT_FALSE(m_schedule.answer()) << "before the first answer the system's word stands";
    EXPECT_TRUE(m_schedule.roundFinished(true));
    EXPECT_EQ(m_schedule.answer(), true);
    // The round started at 1s, so the next one is due 60s later, at 61s.
    EXPECT_EQ(m_schedule.nextDue(), at(61s));
}

TEST_F(WebCheckScheduleTest, ARoundThatStraddlesAChangeAnswersNothingAndAnotherFollows) {
    m_schedule.linkChanged(at(0ms), true);
    m_schedule.roundStarted(at(1s));
    m_schedule.roundFinished(false);
    // A false result is still an answer, kept until the link changes.
    EXPECT_EQ(m_schedule.answer(), false);

    m_schedule.roundStarted(at(11s));
    m_schedule.linkChanged(at(12s), true);
    EXPECT_FALSE(m_schedule.answer()) << "a change drops the old link's answer";
    EXPECT_FALSE(m_schedule.roundFinished(true)) << "the round was for the old link";
    EXPECT_FALSE(m_schedule.answer());
    // The change at 12s plus the usual one-second delay gives 13s.
    EXPECT_EQ(m_schedule.nextDue(), at(13s)) << "the new link gets its own round";
    EXPECT_TRUE(m_schedule.due(at(20s)));
}

TEST_F(WebCheckScheduleTest, NoRoundWhileNotNeeded) {
    m_schedule.linkChanged(at(0ms), true);
    m_schedule.roundStarted(at(1s));
    // A modem comes up while the round is out: its answer is of no use.
    m_schedule.linkChanged(at(2s), false);
    // The second argument false marks a link that needs no check, so the round's result is thrown
    // away and nothing is scheduled.
    EXPECT_FALSE(m_schedule.roundFinished(true));
    EXPECT_FALSE(m_schedule.answer());
    EXPECT_FALSE(m_schedule.nextDue());
    EXPECT_FALSE(m_schedule.due(at(24h)));

    m_schedule.linkChanged(at(1h), true);
    // A later change that needs the check schedules again, one second after it, at 1h+1s.
    EXPECT_EQ(m_schedule.nextDue(), at(1h + 1s));
}

} // namespace
