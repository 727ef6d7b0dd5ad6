#include "support/fake_program.h"

#include <stdexcept>

using namespace skarpo;
using Box = core::MessageBoxes;
using Events = std::vector<std::string>;

namespace {

// At noon, on line through a modem, with a lead of one minute and a duration of one hour stored, and nothing
// written afterwards.
test::FakeProgram::Options atNoon() {
    return {.clock = test::FakeProgram::t("12:00:00"), .folder = "/usr/bin"};
}
void loadOnLine(test::FakeProgram& program) {
    program.settings.values = {{"Fois", "1"}, {"Temps", "1 heure"}};
    program.settings.stores = false;
    program.onLineThroughAModem();
    program.load();
}

class SupervisionTest : public ::testing::Test, public test::FakeProgram {
  protected:
    SupervisionTest() : FakeProgram(atNoon()) { loadOnLine(*this); }
};

// What the window sets reaches the decision: the mode, its stop, the lead and whether to warn. The rules of
// the decision itself are closing_plan_test's.
TEST_F(SupervisionTest, WarnsAtTheLeadAndHangsUpAtTheStopSecondInBothModes) {
    enum Mode { Fixed, Duration, Neither };
    struct Case {
        const char* name;
        Mode mode;
        const char *stop, *lead;
        int warn;
        const char *from, *to;
        Events expected;
    };
    // clang-format off
    const Case cases[] = {
        {"fixed 23:00:00, lead 1", Fixed, "23:00:00", "1", 1, "22:58:50", "23:00:10",
         {"22:59:00 warn", "23:00:00 hang-up"}},
        {"fixed 23:00:00, lead 10", Fixed, "23:00:00", "10", 1, "22:49:55", "23:00:05",
         {"22:50:00 warn", "23:00:00 hang-up"}},
        {"fixed, warning off", Fixed, "23:00:00", "1", 0, "22:58:50", "23:00:10", {"23:00:00 hang-up"}},
        {"duration 23:15:00, lead 5: warned before the stop only", Duration, "23:15:00", "5", 1, "23:09:55",
         "23:20:05", {"23:10:00 warn", "23:15:00 hang-up"}},
        {"duration, warning off", Duration, "23:15:00", "5", 0, "23:09:55", "23:15:05", {"23:15:00 hang-up"}},
        // Both stops set, so that either mode would act.
        {"neither mode chosen: never acts", Neither, "23:00:00", "1", 1, "22:58:50", "23:00:10", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        messages.shown.clear();
        if (c.mode == Fixed) {
            fixedTime(c.stop, c.lead, c.warn);
        } else {
            duration(c.stop, c.lead, c.warn);
            if (c.mode == Neither) {
                form.stopTime.setValue(t(c.stop));
                form.durationMode.setValue(false);
                ASSERT_FALSE(form.fixedTimeMode.isSet()) << c.name;
            }
        }
        EXPECT_EQ(run(c.from, c.to), c.expected) << c.name;
    }
}

TEST_F(SupervisionTest, ShowsTheRemainingTimeAndTheWarningBox) {
    fixedTime("23:00:00", "1");
    tickAt("22:59:00");
    EXPECT_EQ(form.countdown.caption(), "00:01:00");
    EXPECT_TRUE(form.countdown.visible());
    EXPECT_TRUE(form.countdownLabel.visible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "La connection Internet se coupera dans 1 minutes");
    EXPECT_EQ(messages.shown[0].title, "Skarpo");
    EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::Ok);
    EXPECT_EQ(messages.shown[0].icon, Box::Icon::Stop);

    tickAt("23:00:01");
    EXPECT_EQ(form.countdown.caption(), "00:00:00");
    EXPECT_EQ(network.hangUps, 1) << "the stop second fell between the two ticks";
    tickAt("23:30:00");
    EXPECT_EQ(form.countdown.caption(), "00:00:00");
    EXPECT_EQ(network.hangUps, 1);
}

// The clock tick and the supervision tick are separate timers: the wall clock may have moved on between them.
TEST_F(SupervisionTest, DecidesAndShowsOnTheReadingPanelFourShows) {
    struct Case {
        const char* name;
        // What the clock tick showed, and the wall clock when the supervision tick runs.
        const char *shown, *clockAtTick;
        const char* label3;
        bool warned;
    };
    // clang-format off
    const Case cases[] = {
        {"the clock moved on past the warning second", "22:59:00", "22:59:01", "00:01:00", true},
        {"the clock reached the warning second after the clock tick", "22:58:59", "22:59:00", "00:01:01",
         false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeProgram fresh(atNoon());
        loadOnLine(fresh);
        fresh.form.stopTime.setValue(t("23:00:00"));
        fresh.form.warnBeforeStop.setValue(1);
        ASSERT_EQ(fresh.form.warningLead.text(), "1");
        fresh.clock.set(t(c.shown));
        fresh.form.clockTimer.tick();
        fresh.clock.set(t(c.clockAtTick));
        const int reads = fresh.clock.reads;
        fresh.form.supervisionTimer.tick();
        EXPECT_EQ(fresh.form.countdown.caption(), c.label3);
        EXPECT_EQ(fresh.messages.shown.size(), c.warned ? 1u : 0u);
        EXPECT_EQ(fresh.clock.reads, reads) << "no reading of its own beside the clock tick's";
    }
}

TEST_F(SupervisionTest, WarningTextsComeFromTheCatalog) {
    controller.catalog.load({"C133=Connection closes in ", "C134= min.", "C133=The connection closes in "});
    duration("23:15:00", "5");
    tickAt("23:10:00");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The connection closes in 5 min.");
    EXPECT_EQ(messages.shown[0].title, "Skarpo");
}

TEST_F(SupervisionTest, InactiveOrOfflineHidesThePairAndNeverActs) {
    fixedTime("23:00:00", "1");
    tickAt("22:58:00");
    ASSERT_TRUE(form.countdown.visible());
    const std::string shown = form.countdown.caption();

    form.closingOff.setValue(1);
    EXPECT_EQ(run("22:58:59", "23:00:01"), Events{});
    EXPECT_FALSE(form.countdown.visible());
    EXPECT_FALSE(form.countdownLabel.visible());
    EXPECT_EQ(form.countdown.caption(), shown) << "countdown keeps its last text";

    form.closingOff.setValue(0);
    network.state.online = false;
    EXPECT_EQ(run("22:58:59", "23:00:01"), Events{});
    EXPECT_FALSE(form.countdown.visible());
    EXPECT_EQ(form.statusBar.panel(2).text, "Déconnecté");
}

// The tick remembers the second it saw last; which of the seconds since then act is the plan's rule.
TEST_F(SupervisionTest, LateTicksMakeUpForTheSecondsTheyMissed) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> ticks; // time of day, day
        Events expected;
    };
    // clang-format off
    const Case cases[] = {
        {"jump from 22:59:59 to 23:00:01", {{"22:59:59", 0}, {"23:00:01", 0}}, {"23:00:01 hang-up"}},
        {"a second seen twice acts once", {{"22:59:00", 0}, {"22:59:00", 0}, {"23:00:00", 0}, {"23:00:00", 0}},
         {"22:59:00 warn", "23:00:00 hang-up"}},
        {"the first tick acts on its own second only", {{"23:00:05", 0}}, {}},
        {"asleep across the stop time, awake the next morning", {{"22:30:00", 0}, {"07:00:00", 1}}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        test::FakeProgram fresh(atNoon());
        loadOnLine(fresh);
        fresh.form.stopTime.setValue(t("23:00:00"));
        fresh.form.warnBeforeStop.setValue(1);
        Events events;
        for (const auto& [time, day] : c.ticks) {
            fresh.clock.set(t(time), day);
            const auto warnings = fresh.messages.shown.size();
            const int hangups = fresh.network.hangUps;
            fresh.form.clockTimer.tick();
            fresh.form.supervisionTimer.tick();
            if (fresh.messages.shown.size() > warnings)
                events.push_back(std::string(time) + " warn");
            if (fresh.network.hangUps > hangups)
                events.push_back(std::string(time) + " hang-up");
        }
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

TEST_F(SupervisionTest, HangUpFallsDueWhileTheWarningBoxIsOpen) {
    fixedTime("23:00:00", "5");
    int nestedBoxes = 0;
    messages.whileOpen = [&] {
        messages.whileOpen = nullptr;
        // Nobody answers for six minutes; the ticks go on meanwhile, past the stop. Then the clock is set
        // back onto the warning second, which would warn again.
        for (int i = 1; i <= 360; ++i) {
            clock.advance(1);
            const auto before = messages.shown.size();
            form.clockTimer.tick();
            form.supervisionTimer.tick();
            nestedBoxes += static_cast<int>(messages.shown.size() - before);
        }
        const auto before = messages.shown.size();
        tickAt("22:55:00");
        nestedBoxes += static_cast<int>(messages.shown.size() - before);
    };
    tickAt("22:55:00");
    EXPECT_EQ(network.hangUps, 1);
    EXPECT_EQ(messages.shown.size(), 1u) << "one warning box at a time";
    EXPECT_EQ(nestedBoxes, 0);
}

// A warning box that fails ends that tick; the next warning still comes, and the hang-up on time.
TEST_F(SupervisionTest, AFailedWarningBoxDoesNotHoldBackTheNextOne) {
    fixedTime("23:00:00", "5");
    messages.whileOpen = [&] {
        messages.whileOpen = nullptr;
        throw std::runtime_error("no display");
    };
    EXPECT_EQ(run("22:54:59", "22:55:00"), Events{"22:55:00 warn"});
    EXPECT_EQ(reporter.of(core::Subsystem::Schedule), Events{"the supervision tick failed: no display"});
    form.warningLead.setText("2");
    EXPECT_EQ(run("22:55:01", "23:00:00"), (Events{"22:58:00 warn", "23:00:00 hang-up"}));
}

} // namespace
