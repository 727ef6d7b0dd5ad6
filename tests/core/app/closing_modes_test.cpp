#include "support/fake_program.h"

#include <gtest/gtest.h>

using namespace skarpo;
using Mode = core::settings::ClosingMode;
using Rows = core::schedule::Rows;

namespace {

// Started at noon, on line through a modem, with nothing stored: the fixed-time mode, two hours of duration.
class ClosingModesTest : public ::testing::Test, public test::FakeProgram {
  protected:
    ClosingModesTest() : FakeProgram({.clock = t("12:00:00"), .folder = "/usr/bin"}) {
        onLineThroughAModem();
        start();
    }
};

TEST_F(ClosingModesTest, EachModeEnablesItsControlsAndShowsItsRow) {
    app.chooseClosingMode(Mode::Duration);
    EXPECT_FALSE(app.stopTimeEnabled());
    EXPECT_TRUE(app.durationEnabled());
    EXPECT_EQ(app.rows(), (Rows{false, true}));

    app.chooseClosingMode(Mode::FixedTime);
    EXPECT_TRUE(app.stopTimeEnabled());
    EXPECT_FALSE(app.durationEnabled());
    EXPECT_EQ(app.rows(), (Rows{true, false}));

    network.state.online = false;
    app.chooseClosingMode(Mode::Duration);
    EXPECT_EQ(app.rows(), (Rows{false, false}));
    app.chooseClosingMode(Mode::None);
    EXPECT_EQ(app.rows(), (Rows{false, false})) << "with neither mode the rows stay as they are";
}

// Choosing the duration mode, a duration (also the one chosen already) or clearing the inactive switch counts
// the duration from the time the window shows; setting the switch does not.
TEST_F(ClosingModesTest, TheDurationCountsFromTheTimeShownWhenChosenOrActiveAgain) {
    network.state.online = false;
    tickAt("20:00:00");
    app.chooseClosingMode(Mode::Duration);
    EXPECT_EQ(app.durationStopTime(), "22:00:00") << "also off line";

    tickAt("22:45:10");
    app.chooseDuration(durationIndex("1 heure 30"));
    EXPECT_EQ(app.durationStopTime(), "00:15:10");
    tickAt("23:00:00");
    app.chooseDuration(durationIndex("1 heure 30"));
    EXPECT_EQ(app.plan().durationStop, t("00:30:00"));

    app.setClosingOff(true);
    EXPECT_EQ(app.panel(1), "Inactif");
    tickAt("23:15:00");
    EXPECT_EQ(app.durationStopTime(), "00:30:00") << "setting the switch counts nothing";
    app.setClosingOff(false);
    EXPECT_EQ(app.panel(1), "Actif");
    EXPECT_EQ(app.durationStopTime(), "00:45:00");
}

// Choosing a mode and the inactive switch show the rows of the mode by the one rule, and hide the others.
TEST_F(ClosingModesTest, TheModesRowShowsOnlyWhileOnLineAndActive) {
    struct Case {
        bool online, off, shown;
    };
    for (Mode mode : {Mode::FixedTime, Mode::Duration}) {
        for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                              Case{false, true, false}}) {
            SCOPED_TRACE(testing::Message() << (mode == Mode::FixedTime ? "fixed time" : "duration")
                                            << ", online " << c.online << ", off " << c.off);
            network.state.online = c.online;
            app.chooseClosingMode(mode);
            app.setClosingOff(!c.off);
            app.setClosingOff(c.off);
            EXPECT_EQ(app.rows(),
                      (Rows{mode == Mode::FixedTime && c.shown, mode == Mode::Duration && c.shown}));
        }
    }
}

TEST_F(ClosingModesTest, PanelsTakeTheCatalogTextsOrTheFrenchOnes) {
    app.setClosingOff(true);
    EXPECT_EQ(app.panel(1), "Inactif");
    EXPECT_EQ(app.panel(2), "Connecté");

    setCatalog({"C115=Active", "C116=Inactive", "C125=Online", "C126=Offline"});
    app.pickLanguage(0); // the built-in language alone: its texts are applied again
    app.setClosingOff(false);
    EXPECT_EQ(app.panel(1), "Active");
    network.state.online = false;
    app.supervisionTick();
    EXPECT_EQ(app.panel(2), "Offline");
}

TEST_F(ClosingModesTest, TheClockTickWritesTheTimeAndTheSupervisionTheConnection) {
    network.state.online = false;
    tickAt("08:00:00");
    EXPECT_EQ(app.panel(4), "t 08:00:00");
    EXPECT_EQ(app.panel(2), "Déconnecté");
    network.state.online = true;
    clock.advance(1);
    app.clockTick();
    EXPECT_EQ(app.panel(4), "t 08:00:01");
    EXPECT_EQ(app.panel(2), "Déconnecté") << "the clock tick leaves the connection state alone";

    tickAt("00:00:00", 1);
    EXPECT_EQ(app.panel(3), "d 2026-12-16") << "the date follows the clock";
}

} // namespace
