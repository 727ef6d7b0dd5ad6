/*
 * Checks what an observer added to the application hears and what a script can read from it. Each
 * test starts a fake program on line through a modem and adds one recording observer twice. While
 * a message box is open, a "box" event is recorded, so the event list shows the order of the
 * warning, its box and the hang-up.
 */
#include "core/app/program_observer.h"
#include "support/fake_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skarpo;
using test::FakeProgram;

namespace {

// What an observer was told, in order: "changed", "warning <minutes>", "hung up"; a box shown is "box".
class RecordingObserver : public core::app::ProgramObserver {
  public:
    void changed(core::app::Changes) override { ++changes; }
    void warningDue(int minutesLeft) override { events.push_back("warning " + std::to_string(minutesLeft)); }
    void hungUp() override { events.push_back("hung up"); }

    // Change notices are only counted, while warnings and hang-ups are kept in order in events.
    int changes = 0;
    std::vector<std::string> events;
};

class ProgramObserverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program.onLineThroughAModem();
        program.start();
        program.app.addObserver(observer);
        program.app.addObserver(observer); // told once all the same
        program.messages.whileOpen = [this] { observer.events.push_back("box"); };
    }

    FakeProgram program;
    RecordingObserver observer;
};

TEST_F(ProgramObserverTest, HearsTheWarningBeforeItsBoxAndTheHangUpAtTheStop) {
    program.fixedTime("23:00:00", 2);
    // With a two-minute lead, the warning falls at 22:58:00, inside this run, and the hang-up
    // comes at 23:00:00, so the list reads warning, box, hang-up.
    program.run("22:57:58", "23:00:01");
    EXPECT_EQ(observer.events, (std::vector<std::string>{"warning 2", "box", "hung up"}));
}

TEST_F(ProgramObserverTest, HearsEveryHangUpAskedAndWhatTheViewHears) {
    program.view.changes = 0;
    program.app.disconnectNow();
    // Switching the closing off sends change notices but adds no event; only the disconnect counts
    // as a hang-up.
    program.app.setClosingOff(true);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"hung up"}));
    EXPECT_EQ(program.network.hangUps, 1);
    EXPECT_GT(observer.changes, 0);
    EXPECT_NE(program.view.changes, 0) << "the view is told as before";

    // Once removed, the observer hears neither the second disconnect nor the switch back.
    program.app.removeObserver(observer);
    const int told = observer.changes;
    program.app.disconnectNow();
    program.app.setClosingOff(false);
    EXPECT_EQ(observer.changes, told);
    EXPECT_EQ(observer.events.size(), 1U);
}

// What a script reads of the closing: the coming stop and the seconds to it, from the time the window shows.
TEST_F(ProgramObserverTest, TheComingStopAndTheTimeLeftFollowTheModeAndTheSwitch) {
    program.fixedTime("23:00:00", 2);
    program.tickAt("22:00:00");
    EXPECT_EQ(program.app.comingStop(), FakeProgram::t("23:00:00"));
    EXPECT_EQ(program.app.secondsLeft(), 3600);
    program.tickAt("23:30:00");
    EXPECT_EQ(program.app.secondsLeft(), 0) << "a fixed stop passed stays passed until midnight";

    program.duration("00:30:00", 2); // counted from 23:30:00, past midnight
    program.tickAt("23:45:00");
    EXPECT_EQ(program.app.comingStop(), FakeProgram::t("00:30:00"));
    // From 23:45:00, a stop at 00:30:00 is taken as the next day's: 15 minutes to midnight plus 30
    // gives 2700 seconds.
    EXPECT_EQ(program.app.secondsLeft(), 45 * 60);

    program.app.setClosingOff(true);
    EXPECT_EQ(program.app.comingStop(), std::nullopt);
    EXPECT_EQ(program.app.secondsLeft(), std::nullopt);
    program.app.setClosingOff(false);
    program.app.chooseClosingMode(FakeProgram::Mode::None);
    EXPECT_EQ(program.app.secondsLeft(), std::nullopt);
}

TEST_F(ProgramObserverTest, TheConnectionIsWhatPanelTwoShows) {
    EXPECT_TRUE(program.app.online());
    EXPECT_EQ(program.app.linkKind(), core::connection::LinkKind::Modem);
    program.network.state = {false, core::LinkLan};
    program.network.reached = false;
    // The link kind and the online state are read only after a supervision tick.
    program.app.supervisionTick();
    EXPECT_FALSE(program.app.online());
    EXPECT_EQ(program.app.linkKind(), core::connection::LinkKind::Lan);
}

} // namespace
