#include "support/fake_program.h"

using namespace skarpo;

namespace {

// A loaded main window at noon, on line through a modem, with nothing stored.
class ModesTest : public ::testing::Test, public test::FakeProgram {
  protected:
    ModesTest() : FakeProgram({.clock = t("12:00:00"), .folder = "/usr/bin"}) {
        registry.stores = false;
        onLineThroughAModem();
        load();
    }

    struct Look {
        bool dt1, combo1, label1, label2;
        bool pair34, pair67;
        bool operator==(const Look&) const = default;
    };
    Look look() const {
        return {form.DT1.enabled(),
                form.Combo1.enabled(),
                form.Label1.enabled(),
                form.Label2.enabled(),
                form.Label3.visible() && form.Label4.visible(),
                form.Label6.visible() && form.Label7.visible()};
    }
};

TEST_F(ModesTest, EachModeGivesTheWindowItsLook) {
    // Connected and active: the visibility rule shows the pair of the mode.
    form.Option2.setValue(true);
    EXPECT_EQ(look(), (Look{false, true, true, true, false, true}));
    form.Label3.setCaption("00:12:00");
    form.Option1.setValue(true);
    EXPECT_EQ(look(), (Look{true, false, false, true, true, false}));
    EXPECT_EQ(form.Label3.caption(), "00:12:00") << "the next tick writes the remaining time";

    network.state.online = false;
    form.Option2.setValue(true);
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
        form.Timer2.tick();
        form.Combo1.setText(c.entry);
        controller.modes.recomputeDurationStop(); // also when the entry was chosen already
        EXPECT_EQ(form.Label7.caption(), c.stop) << c.now << " + " << c.entry;
        EXPECT_EQ(form.DT3.value(), t(c.stop));
        EXPECT_TRUE(form.DT3.value().isTimeOfDay());
    }
}

TEST_F(ModesTest, ChoosingTheDurationModeWhileOfflineStillRecomputes) {
    network.state.online = false;
    clock.set(t("20:00:00"));
    form.Timer2.tick();
    form.Option2.setValue(true);
    EXPECT_EQ(form.Label7.caption(), "21:00:00");
    EXPECT_FALSE(form.Label6.visible());
    EXPECT_FALSE(form.Label7.visible());
}

TEST_F(ModesTest, CountdownPairShowsOnlyWhileOnLineAndClosingIsActive) {
    struct Case {
        bool online;
        int inactive;
        bool shown;
    };
    for (bool fixedTime : {true, false}) {
        for (const Case& c :
             {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}, Case{false, 1, false}}) {
            network.state.online = c.online;
            form.Check4.setValue(c.inactive);
            (fixedTime ? form.Option1 : form.Option2).setValue(true);
            core::controls::Label& first = fixedTime ? form.Label3 : form.Label6;
            core::controls::Label& second = fixedTime ? form.Label4 : form.Label7;
            EXPECT_EQ(controller.modes.applyCountdownRule(first, second), c.shown);
            EXPECT_EQ(first.visible() && second.visible(), c.shown)
                << (fixedTime ? "fixed time" : "duration") << ", online " << c.online << ", inactive "
                << c.inactive;
            EXPECT_EQ(first.visible(), second.visible());
        }
    }
}

TEST_F(ModesTest, InactiveSwitchShowsItsStateAndRestartsTheDuration) {
    form.Option2.setValue(true);
    form.Check4.setValue(1);
    EXPECT_EQ(form.StatusBar1.panel(1).text, "Inactif");
    EXPECT_FALSE(form.Label6.visible());
    const auto stop = form.DT3.value();
    const std::string shown = form.Label7.caption();

    clock.set(t("22:15:00"));
    form.Timer2.tick();
    EXPECT_EQ(form.DT3.value(), stop) << "checking the switch runs no recomputation";
    EXPECT_EQ(form.Label7.caption(), shown);

    form.Check4.setValue(0);
    EXPECT_EQ(form.StatusBar1.panel(1).text, "Actif");
    EXPECT_EQ(form.Label7.caption(), "23:15:00");
    EXPECT_TRUE(form.Label6.visible());
    EXPECT_TRUE(form.Label7.visible());
}

TEST_F(ModesTest, PanelsTakeTheCatalogTextsOrTheFrenchDefaults) {
    form.Check4.setValue(1);
    EXPECT_EQ(form.StatusBar1.panel(1).text, "Inactif");
    controller.status.etat();
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Connecté");

    for (const char* e : {"C115=Active", "C116=Inactive", "C125=Online", "C126=Offline"})
        form.List2.addItem(e);
    form.Check4.setValue(0);
    EXPECT_EQ(form.StatusBar1.panel(1).text, "Active");
    network.state.online = false;
    controller.status.etat();
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Offline");
}

TEST_F(ModesTest, ClockTickWritesPanelFourAndSupervisionWritesPanelTwo) {
    clock.set(t("08:00:00"));
    network.state.online = false;
    form.Timer2.tick();
    EXPECT_EQ(form.StatusBar1.panel(4).text, "t 08:00:00");
    EXPECT_EQ(form.DT2.value(), t("08:00:00"));
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Connecté")
        << "the clock tick leaves the connection state alone";
    form.Timer1.tick();
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Déconnecté");

    // The clock goes on whatever the closing does.
    form.Check4.setValue(1);
    form.Option1.setValue(false);
    clock.advance(1);
    form.Timer2.tick();
    EXPECT_EQ(form.StatusBar1.panel(4).text, "t 08:00:01");
}

} // namespace
