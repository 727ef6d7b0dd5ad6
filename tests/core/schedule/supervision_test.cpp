#include "core/schedule/supervision.h"
#include "support/fake_program.h"

#include <stdexcept>

using namespace skarpo;
using Box = core::MessageBoxes;
using Events = std::vector<std::string>;

namespace {

// At noon, on line through a modem, with nothing stored: the controls keep their start-up texts.
test::FakeProgram::Options atNoon() {
    return {.clock = test::FakeProgram::t("12:00:00"), .folder = "/usr/bin"};
}
void loadOnLine(test::FakeProgram& program) {
    program.registry.stores = false;
    program.onLineThroughAModem();
    program.load();
}

class SupervisionTest : public ::testing::Test, public test::FakeProgram {
  protected:
    SupervisionTest() : FakeProgram(atNoon()) { loadOnLine(*this); }
};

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
        {"fixed, default stop time: only at midnight", Fixed, "00:00:00", "5", 1, "23:54:50", "00:00:05",
         {"00:00:00 hang-up"}},
        {"fixed 00:05:00, lead 10: passed before midnight", Fixed, "00:05:00", "10", 1, "23:54:55",
         "00:05:05", {"00:05:00 hang-up"}},
        {"fixed, warning off", Fixed, "23:00:00", "1", 0, "22:58:50", "23:00:10", {"23:00:00 hang-up"}},
        {"duration 23:15:00, lead 5: warned again after the stop", Duration, "23:15:00", "5", 1, "23:09:55",
         "23:20:05", {"23:10:00 warn", "23:15:00 hang-up", "23:20:00 warn"}},
        {"duration 00:02:00, lead 5", Duration, "00:02:00", "5", 1, "23:56:55", "00:02:05",
         {"00:02:00 hang-up"}},
        // Both stop times set, so that either mode would act.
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
TEST_F(SupervisionTest, DecidesAndShowsOnTheReadingClockHolderHolds) {
    struct Case {
        const char* name;
        // What the clock tick put into clockHolder, and the wall clock when the supervision tick runs.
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
        EXPECT_EQ(fresh.clock.reads, reads) << "no reading of its own beside clockHolder's";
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

TEST_F(SupervisionTest, LateTicksMakeUpForTheSecondsTheyMissed) {
    struct Case {
        const char* name;
        bool fixed;
        const char* stop;
        std::vector<std::pair<const char*, int>> ticks; // time of day, day
        Events expected;
    };
    // clang-format off
    const Case cases[] = {
        {"jump from 22:59:59 to 23:00:01", true, "23:00:00", {{"22:59:59", 0}, {"23:00:01", 0}},
         {"23:00:01 hang-up"}},
        {"jump across midnight past the stop", true, "00:00:30", {{"23:59:50", 0}, {"00:01:00", 1}},
         {"00:01:00 hang-up"}},
        {"jump over the warning and the stop: no warning", true, "23:00:00",
         {{"22:58:30", 0}, {"23:00:30", 0}}, {"23:00:30 hang-up"}},
        {"jump over the warning only: one warning", true, "23:00:00", {{"22:58:30", 0}, {"22:59:30", 0}},
         {"22:59:30 warn"}},
        {"a second seen twice acts once", true, "23:00:00",
         {{"22:59:00", 0}, {"22:59:00", 0}, {"23:00:00", 0}, {"23:00:00", 0}},
         {"22:59:00 warn", "23:00:00 hang-up"}},
        {"clock set back an hour: only the second it lands on", true, "23:00:00",
         {{"23:10:00", 0}, {"22:10:00", 0}, {"22:10:01", 0}}, {}},
        {"clock set back onto the stop second", true, "23:00:00", {{"23:10:00", 0}, {"23:00:00", 0}},
         {"23:00:00 hang-up"}},
        {"the first tick acts on its own second only", true, "23:00:00", {{"23:00:05", 0}}, {}},
        {"duration mode, jump past the stop", false, "23:15:00", {{"23:14:58", 0}, {"23:15:02", 0}},
         {"23:15:02 hang-up"}},
        // A gap of up to ten minutes is a late tick: its seconds are made up for. A longer one is a suspend
        // (or the clock set forward), which starts afresh on its own second.
        {"a gap of ten minutes makes up its first second", true, "22:50:01",
         {{"22:50:00", 0}, {"23:00:00", 0}}, {"23:00:00 hang-up"}},
        {"a gap of ten minutes and a second is a new start", true, "22:50:01",
         {{"22:50:00", 0}, {"23:00:01", 0}}, {}},
        {"a new start still acts on its own second", true, "23:00:00", {{"22:30:00", 0}, {"23:00:00", 0}},
         {"23:00:00 hang-up"}},
        {"asleep across the stop time, awake the next morning", true, "23:00:00",
         {{"22:30:00", 0}, {"07:00:00", 1}, {"07:00:01", 1}}, {}},
        {"asleep across the warning, awake before the stop", true, "23:00:00",
         {{"22:30:00", 0}, {"22:59:30", 0}, {"23:00:00", 0}}, {"23:00:00 hang-up"}},
        {"a suspend of more than a day", true, "23:00:00", {{"22:00:00", 0}, {"21:00:00", 2}}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        test::FakeProgram fresh(atNoon());
        loadOnLine(fresh);
        if (c.fixed) {
            fresh.form.stopTime.setValue(t(c.stop));
        } else {
            fresh.form.durationMode.setValue(true);
            fresh.form.durationStopHolder.setValue(t(c.stop));
        }
        fresh.form.warnBeforeStop.setValue(1);
        Events events;
        for (const auto& [time, day] : c.ticks) {
            const auto warnings = fresh.messages.shown.size();
            const int hangups = fresh.network.hangUps;
            fresh.clock.set(t(time), day);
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
    duration("23:15:00", "5");
    int nestedBoxes = 0;
    messages.whileOpen = [&] {
        messages.whileOpen = nullptr;
        // Nobody answers for eleven minutes; the ticks go on meanwhile, past the stop and the second warning.
        for (int i = 1; i <= 660; ++i) {
            clock.advance(1);
            const auto before = messages.shown.size();
            form.clockTimer.tick();
            form.supervisionTimer.tick();
            nestedBoxes += static_cast<int>(messages.shown.size() - before);
        }
    };
    tickAt("23:10:00");
    EXPECT_EQ(network.hangUps, 1);
    EXPECT_EQ(messages.shown.size(), 1u) << "one warning box at a time";
    EXPECT_EQ(nestedBoxes, 0);
}

// A warning box that fails ends that tick; the next warning still comes, and the hang-up on time.
TEST_F(SupervisionTest, AFailedWarningBoxDoesNotHoldBackTheNextOne) {
    duration("23:15:00", "5");
    messages.whileOpen = [&] {
        messages.whileOpen = nullptr;
        throw std::runtime_error("no display");
    };
    EXPECT_EQ(run("23:09:59", "23:20:00"), (Events{"23:10:00 warn", "23:15:00 hang-up", "23:20:00 warn"}));
    EXPECT_EQ(reporter.of(core::Subsystem::Schedule), Events{"the supervision tick failed: no display"});
}

TEST(SupervisionLead, EachEntryGivesItsMinutes) {
    EXPECT_EQ(core::schedule::Supervision::leadFor("1"), "00:01:00");
    EXPECT_EQ(core::schedule::Supervision::leadFor("9"), "00:09:00");
    EXPECT_EQ(core::schedule::Supervision::leadFor("10"), "00:10:00");
    EXPECT_EQ(core::schedule::Supervision::leadFor("11"), "");
    EXPECT_EQ(core::schedule::Supervision::leadFor("01"), "");
}

} // namespace
