#include "support/fake_program.h"

#include <functional>

using namespace skarpo;
using Events = std::vector<std::string>;
using Keys = std::vector<std::string>;
using core::app::Change;
using core::schedule::Supervision;

namespace {

const Keys BothActions{Supervision::DisconnectAction, Supervision::PostponeAction};
const Keys DisconnectOnly{Supervision::DisconnectAction};

// On line through a modem from noon, fixed time 23:00:00 with a warning 5 minutes before, and nothing stored.
class WarningNoticeTest : public ::testing::Test, public test::FakeProgram {
  protected:
    WarningNoticeTest() : FakeProgram({.clock = t("12:00:00"), .folder = "/usr/bin"}) {
        onLineThroughAModem();
        start();
        fixedTime("23:00:00", 5);
    }

    // Runs up to the warning; `whileOpen` runs while its box is open.
    void warnAt(const char* time, std::function<void()> whileOpen = nullptr) {
        messages.whileOpen = std::move(whileOpen);
        tickAt(time);
        messages.whileOpen = nullptr;
        ASSERT_EQ(messages.shown.size(), 1u) << "no warning box at " << time;
    }
    // The notice on screen now and its actions.
    Keys actions() const { return notifications.only().keys(); }
    std::string comingStop() const { return app.comingStop() ? app.comingStop()->text() : "none"; }
};

TEST_F(WarningNoticeTest, TheWarningIsTheBoxAndOneNoticeWithBothActionsInTheLanguageInUse) {
    setCatalog({"C133=Closing in ", "C134= minute(s)", "C165=Disconnect now", "C166=Postpone 10 minutes"});
    warnAt("22:55:00", [&] {
        EXPECT_EQ(notifications.shown.size(), 1u);
        const auto& notice = notifications.only();
        EXPECT_EQ(notice.title, "Skarpo");
        EXPECT_EQ(notice.text, "Closing in 5 minute(s)");
        EXPECT_EQ(notice.keys(), BothActions);
        EXPECT_EQ(notice.actions[0].caption, "Disconnect now");
        EXPECT_EQ(notice.actions[1].caption, "Postpone 10 minutes");
    });
    // The box of before, unchanged.
    EXPECT_EQ(messages.shown[0].text, "Closing in 5 minute(s)");
    EXPECT_EQ(messages.shown[0].title, "Skarpo");
    EXPECT_EQ(messages.shown[0].buttons, core::MessageBoxes::Buttons::Ok);
    // Answered: the notice goes with the box, and the warning stays due until the stop.
    EXPECT_TRUE(notifications.shown.empty());
    EXPECT_EQ(notifications.withdrawn, notifications.everShown);
    EXPECT_TRUE(app.warningDue());
    EXPECT_TRUE(app.canPostpone());
}

TEST_F(WarningNoticeTest, PostponeMovesTheStopTenMinutesForThisStopOnly) {
    const std::string storedStop = stored("HeureArret");
    warnAt("22:55:00", [&] {
        view.changes = 0;
        notifications.invoke(Supervision::PostponeAction);
        EXPECT_EQ(comingStop(), "23:10:00");
        EXPECT_EQ(app.countdown(), "00:15:00") << "the countdown shows the new stop at once";
        EXPECT_TRUE(core::app::has(view.changes, Change::Closing));
        EXPECT_EQ(notifications.only().text, "Fermeture de la connection reportée à 23:10:00");
        EXPECT_EQ(actions(), BothActions);
    });
    EXPECT_EQ(app.postponesLeft(), 2);
    EXPECT_EQ(app.settings().stopTime, t("23:00:00")) << "the settings stay as they were";
    EXPECT_EQ(stored("HeureArret"), storedStop);
    // Warned again the lead's minutes before the new stop, which hangs up.
    EXPECT_EQ(run("22:55:01", "23:10:05"), (Events{"23:05:00 warn", "23:10:00 hang-up"}));
    // The stop has come: the next one is the plan's own, with every postpone again.
    EXPECT_EQ(comingStop(), "23:00:00");
    EXPECT_EQ(app.postponesLeft(), 3);
    EXPECT_FALSE(app.warningDue());
    EXPECT_TRUE(notifications.shown.empty());
}

TEST_F(WarningNoticeTest, ThreePostponesAtMostThenTheActionIsNoLongerOffered) {
    warnAt("22:55:00");
    EXPECT_TRUE(app.postpone());
    EXPECT_TRUE(app.postpone());
    EXPECT_EQ(actions(), BothActions);
    EXPECT_TRUE(app.postpone());
    EXPECT_EQ(actions(), DisconnectOnly);
    EXPECT_EQ(notifications.only().text, "Fermeture de la connection reportée à 23:30:00");
    EXPECT_FALSE(app.canPostpone());
    // A fourth, from the menu or from a notice that still shows the action: refused, nothing changes.
    const auto shown = notifications.everShown.size();
    EXPECT_FALSE(app.postpone());
    notifications.invoke(Supervision::PostponeAction);
    EXPECT_EQ(reporter.of(core::Subsystem::Schedule),
              Events{"postponing the stop refused: no postpone left"});
    EXPECT_EQ(notifications.everShown.size(), shown);
    EXPECT_EQ(app.postponesLeft(), 0);
    EXPECT_EQ(run("22:55:01", "23:30:05"), (Events{"23:25:00 warn", "23:30:00 hang-up"}));
    EXPECT_EQ(app.postponesLeft(), 3);
}

TEST_F(WarningNoticeTest, NoPostponeBeforeTheWarning) {
    tickAt("22:54:59");
    EXPECT_FALSE(app.canPostpone());
    EXPECT_FALSE(app.postpone());
    EXPECT_EQ(comingStop(), "23:00:00");
    EXPECT_EQ(app.postponesLeft(), 3);
}

TEST_F(WarningNoticeTest, DisconnectNowHangsUpAtOnceAndWithdrawsTheNotice) {
    warnAt("22:55:00", [&] {
        const auto notice = notifications.onlyHandle();
        notifications.invoke(Supervision::DisconnectAction);
        EXPECT_EQ(network.hangUps, 1);
        EXPECT_EQ(notifications.withdrawn, std::vector{notice});
    });
    EXPECT_EQ(network.hangUps, 1);
}

// The notice goes when the stop comes while its box is still open, and a notice the user dismissed is not
// withdrawn again.
TEST_F(WarningNoticeTest, WithdrawnAtTheStopWithTheBoxStillOpen) {
    warnAt("22:55:00", [&] {
        for (int i = 0; i < 300; ++i) {
            clock.advance(1);
            tick();
        }
        EXPECT_EQ(network.hangUps, 1);
        EXPECT_TRUE(notifications.shown.empty());
        EXPECT_EQ(notifications.withdrawn.size(), 1u);
    });
    EXPECT_EQ(notifications.withdrawn.size(), 1u);

    notifications.withdrawn.clear();
    messages.shown.clear();
    warnAt("22:55:00", [&] { notifications.dismiss(notifications.onlyHandle()); });
    EXPECT_TRUE(notifications.withdrawn.empty());
}

TEST_F(WarningNoticeTest, AChangedPlanWithdrawsTheNoticeAndStartsAfresh) {
    struct Case {
        const char* name;
        std::function<void(FakeProgram&)> change;
        bool afresh; // the postponement and the warning forgotten
    };
    const Case cases[] = {
        {"stop time edited", [](FakeProgram& p) { p.app.setStopTime(t("23:20:00")); }, true},
        {"mode switched", [](FakeProgram& p) { p.app.chooseClosingMode(Mode::Duration); }, true},
        {"closing switched off", [](FakeProgram& p) { p.app.setClosingOff(true); }, true},
        {"lead changed", [](FakeProgram& p) { p.app.chooseWarningLead(2); }, true},
        {"warning switched off", [](FakeProgram& p) { p.app.setWarnBeforeStop(false); }, true},
        {"quit", [](FakeProgram& p) { p.app.closeWindow(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeProgram p({.clock = t("22:54:00"), .folder = "/usr/bin"});
        p.onLineThroughAModem();
        p.start();
        p.fixedTime("23:00:00", 5);
        p.tickAt("22:55:00");
        ASSERT_TRUE(p.app.postpone());
        const auto notice = p.notifications.onlyHandle();
        c.change(p);
        EXPECT_TRUE(p.notifications.shown.empty());
        EXPECT_EQ(p.notifications.withdrawn.back(), notice);
        EXPECT_EQ(p.app.postponesLeft(), c.afresh ? 3 : 2);
        EXPECT_EQ(p.app.warningDue(), !c.afresh);
    }
    // The same mode chosen again is no change.
    warnAt("22:55:00");
    ASSERT_TRUE(app.postpone());
    app.chooseClosingMode(Mode::FixedTime);
    EXPECT_EQ(comingStop(), "23:10:00");
    EXPECT_EQ(notifications.shown.size(), 1u);
}

// The stop passes while off line: it still counts as come, so tomorrow's stop is the set one again.
TEST_F(WarningNoticeTest, AStopThatPassesOffLineEndsThePostponement) {
    warnAt("22:55:00");
    ASSERT_TRUE(app.postpone());
    network.state.online = false;
    EXPECT_EQ(run("22:55:01", "23:10:05"), Events{});
    EXPECT_EQ(comingStop(), "23:00:00");
    EXPECT_EQ(app.postponesLeft(), 3);
    EXPECT_TRUE(notifications.shown.empty());
}

TEST_F(WarningNoticeTest, AFixedStopIsNotPostponedPastMidnightButTheDurationsIs) {
    fixedTime("23:55:00", 5);
    warnAt("23:50:00", [&] { EXPECT_EQ(actions(), DisconnectOnly); });
    EXPECT_FALSE(app.postpone());
    EXPECT_EQ(comingStop(), "23:55:00");

    messages.shown.clear();
    duration("23:58:00", 5);
    warnAt("23:53:00");
    EXPECT_TRUE(app.postpone());
    EXPECT_EQ(app.durationStopTime(), "00:08:00") << "the stop time shown moves at once";
    EXPECT_EQ(run("23:53:01", "00:08:01"), (Events{"00:03:00 warn", "00:08:00 hang-up"}));
    EXPECT_EQ(app.durationStopTime(), "23:58:00");
}

} // namespace
