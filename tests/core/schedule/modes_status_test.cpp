/*
 * Drives the main window of a loaded fake program through its closing modes, the inactive switch
 * and its two timers. It then checks which controls are enabled or shown, what the duration stop
 * time reads and what the status bar panels say. Every test starts from the fixture and makes its
 * changes through the form's controls and timers or the controller's modes and status. The network
 * state and the clock are set directly on the fakes beforehand, so each step sees the state the
 * test chose.
 */
#include "support/fake_program.h"

using namespace skarpo;

namespace {

// A loaded main window at noon, on line through a modem, with a duration of one hour stored.
class ModesTest : public ::testing::Test, public test::FakeProgram {
  protected:
    // The clock starts at noon, so times computed from now are known; tests that need another time
    // set the clock and tick the clock timer first.
    ModesTest() : FakeProgram({.clock = t("12:00:00"), .folder = "/usr/bin"}) {
        settings.values = {{"Temps", "1 heure"}};
        settings.stores = false;
        onLineThroughAModem();
        // Loading comes last, after the stored values and the connection are in place, so that
        // start-up sees them.
        load();
    }

    struct Look {
        bool dt1, combo1, label1, label2;
        bool pair34, pair67;
        bool operator==(const Look&) const = default;
    };
    // Reads the six flags in field order: the enabled states of the stop time, the duration, the
    // duration label and the stop time label, then the two pairs. A pair counts as shown only when
    // both of its controls are visible, so a half-shown pair reads false.
    Look look() const {
        return {form.stopTime.enabled(),
                form.duration.enabled(),
                form.durationLabel.enabled(),
                form.stopTimeLabel.enabled(),
                form.countdown.visible() && form.countdownLabel.visible(),
                form.durationStopTimeLabel.visible() && form.durationStopTime.visible()};
    }
};

TEST_F(ModesTest, EachModeGivesTheWindowItsLook) {
    // Connected and active: the visibility rule shows the pair of the mode.
    form.durationMode.setValue(true);
    // Duration mode on line with closing active: the stop time is disabled, the duration and both
    // labels are enabled, and the duration stop pair is the only one shown.
    EXPECT_EQ(look(), (Look{false, true, true, true, false, true}));
    // A caption set by hand, to show that switching the mode leaves the countdown text as it was.
    form.countdown.setCaption("00:12:00");
    form.fixedTimeMode.setValue(true);
    EXPECT_EQ(look(), (Look{true, false, false, true, true, false}));
    EXPECT_EQ(form.countdown.caption(), "00:12:00") << "the next tick writes the remaining time";

    // Going offline by itself changes nothing shown; choosing the duration mode again runs the
    // rule, which now hides both pairs while the enabled states stay as in the first look.
    network.state.online = false;
    form.durationMode.setValue(true);
    EXPECT_EQ(look(), (Look{false, true, true, true, false, false}));
}

TEST_F(ModesTest, DurationStopTimeIsNowPlusTheDurationWithTheDayDropped) {
    struct Case {
        const char *now, *entry, *stop;
    };
    for (const Case& c :
         {Case{"23:30:00", "1 heure", "00:30:00"}, Case{"10:00:00", "4 heures", "14:00:00"},
          Case{"22:45:10", "1 heure 30", "00:15:10"}, Case{"00:00:00", "30 minutes", "00:30:00"}}) {
        clock.set(t(c.now));
        // The tick makes the program take up the new clock reading before the duration is
        // recomputed from it.
        form.clockTimer.tick();
        form.duration.setText(c.entry);
        controller.modes.recomputeDurationStop(); // also when the entry was chosen already
        EXPECT_EQ(form.durationStopTime.caption(), c.stop) << c.now << " + " << c.entry;
        // The plan holds the same stop the caption shows, compared as a time of day.
        EXPECT_EQ(controller.modes.plan().durationStop, t(c.stop)) << c.now << " + " << c.entry;
    }
}

TEST_F(ModesTest, ChoosingTheDurationModeWhileOfflineStillRecomputes) {
    network.state.online = false;
    clock.set(t("20:00:00"));
    form.clockTimer.tick();
    form.durationMode.setValue(true);
    // 20:00:00 plus the stored one hour gives 21:00:00, written even though the pair stays hidden
    // while offline.
    EXPECT_EQ(form.durationStopTime.caption(), "21:00:00");
    EXPECT_FALSE(form.durationStopTimeLabel.visible());
    EXPECT_FALSE(form.durationStopTime.visible());
}

// Choosing a mode and the inactive switch show the rows of the mode by the one rule, and hide the others.
TEST_F(ModesTest, CountdownPairShowsOnlyWhileOnLineAndClosingIsActive) {
    struct Case {
        bool online;
        int inactive;
        bool shown;
    };
    for (bool fixedTime : {true, false}) {
        for (const Case& c :
             {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}, Case{false, 1, false}}) {
            SCOPED_TRACE(testing::Message() << (fixedTime ? "fixed time" : "duration") << ", online "
                                            << c.online << ", inactive " << c.inactive);
            network.state.online = c.online;
            (fixedTime ? form.fixedTimeMode : form.durationMode).setValue(true);
            // Setting the opposite value first makes the second call a change in every case,
            // whatever the previous case left.
            form.closingOff.setValue(1 - c.inactive);
            form.closingOff.setValue(c.inactive);
            const bool countdown = form.countdown.visible() && form.countdownLabel.visible();
            const bool durationStop = form.durationStopTimeLabel.visible() && form.durationStopTime.visible();
            // Only the pair of the chosen mode may show, and only when on line and active.
            EXPECT_EQ(countdown, fixedTime && c.shown);
            EXPECT_EQ(durationStop, !fixedTime && c.shown);
            // Whatever the case, each label shows or hides together with its value.
            EXPECT_EQ(form.countdown.visible(), form.countdownLabel.visible());
            EXPECT_EQ(form.durationStopTime.visible(), form.durationStopTimeLabel.visible());
        }
    }
}

TEST_F(ModesTest, InactiveSwitchShowsItsStateAndRestartsTheDuration) {
    form.durationMode.setValue(true);
    // Inactive while in duration mode: the status panel says so and the duration stop pair hides.
    form.closingOff.setValue(1);
    EXPECT_EQ(form.statusBar.panel(1).text, "Inactif");
    EXPECT_FALSE(form.durationStopTimeLabel.visible());
    const auto stop = controller.modes.plan().durationStop;
    const std::string shown = form.durationStopTime.caption();

    clock.set(t("22:15:00"));
    form.clockTimer.tick();
    EXPECT_EQ(controller.modes.plan().durationStop, stop) << "checking the switch runs no recomputation";
    EXPECT_EQ(form.durationStopTime.caption(), shown);

    // Clearing the switch recomputes from the tick's 22:15:00: plus one hour gives 23:15:00, and
    // the pair shows again because the program is on line.
    form.closingOff.setValue(0);
    EXPECT_EQ(form.statusBar.panel(1).text, "Actif");
    EXPECT_EQ(form.durationStopTime.caption(), "23:15:00");
    EXPECT_TRUE(form.durationStopTimeLabel.visible());
    EXPECT_TRUE(form.durationStopTime.visible());
}

TEST_F(ModesTest, PanelsTakeTheCatalogTextsOrTheFrenchDefaults) {
    form.closingOff.setValue(1);
    EXPECT_EQ(form.statusBar.panel(1).text, "Inactif");
    // Before any catalog is loaded, panel 2 takes the French default.
    controller.status.showConnectionState();
    EXPECT_EQ(form.statusBar.panel(2).text, "Connecté");

    // Texts already shown stay until their panel is written again, so each panel is written once
    // more after loading.
    controller.catalog.load({"C115=Active", "C116=Inactive", "C125=Online", "C126=Offline"});
    form.closingOff.setValue(0);
    EXPECT_EQ(form.statusBar.panel(1).text, "Active");
    network.state.online = false;
    controller.status.showConnectionState();
    EXPECT_EQ(form.statusBar.panel(2).text, "Offline");
}

TEST_F(ModesTest, ClockTickWritesPanelFourAndSupervisionWritesPanelTwo) {
    clock.set(t("08:00:00"));
    network.state.online = false;
    form.clockTimer.tick();
    // Panel 4 shows the letter t, a space, then the time the tick read.
    EXPECT_EQ(form.statusBar.panel(4).text, "t 08:00:00");
    EXPECT_EQ(form.statusBar.panel(2).text, "Connecté") << "the clock tick leaves the connection state alone";
    // The supervision tick takes the offline state into panel 2.
    form.supervisionTimer.tick();
    EXPECT_EQ(form.statusBar.panel(2).text, "Déconnecté");

    // The clock goes on whatever the closing does.
    form.closingOff.setValue(1);
    // Neither the inactive switch nor clearing the fixed-time mode stops the clock: one second
    // later it reads 08:00:01.
    form.fixedTimeMode.setValue(false);
    clock.advance(1);
    form.clockTimer.tick();
    EXPECT_EQ(form.statusBar.panel(4).text, "t 08:00:01");
}

} // namespace
