#include "core/base/failure.h"
#include "support/fake_program.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace skarpo;
using Box = core::MessageBoxes;
using Button = core::Tray::Button;
using Calls = std::vector<std::string>;
using core::TimeOfDay;

namespace {

// The program at 21:00, on line through a modem, with nothing stored; each test starts it.
class ApplicationTest : public ::testing::Test, public test::FakeProgram {
  protected:
    ApplicationTest() : FakeProgram({.clock = t("21:00:00"), .folder = "/usr/bin"}) { onLineThroughAModem(); }
};

TEST_F(ApplicationTest, StartUpShowsTheStoredSettingsTheTimeAndTheConnection) {
    clock.set(t("23:30:00"));
    network.state.online = false;
    store("Temps", "1 heure");
    store("Fois", "3");
    start();

    EXPECT_TRUE(app.startupCompleted());
    EXPECT_EQ(app.panel(1), "Actif");
    EXPECT_EQ(app.panel(2), "Déconnecté");
    EXPECT_EQ(app.panel(3), "d 2026-12-15");
    EXPECT_EQ(app.panel(4), "t 23:30:00");
    EXPECT_EQ(clock.reads, 1)
        << "panel 4 and the time the closing counts from come from one reading of the clock";
    EXPECT_EQ(app.settings().stopTime, TimeOfDay());
    EXPECT_EQ(app.settings().warningLead, 3);
    EXPECT_EQ(app.countdown(), "00:00:00");
    // The duration's stop is counted although the fixed-time mode is set.
    EXPECT_EQ(app.durationStopTime(), "00:30:00");
    EXPECT_EQ(app.plan().durationStop, t("00:30:00"));
    EXPECT_FALSE(app.durationEnabled());
    EXPECT_TRUE(app.stopTimeEnabled());
    EXPECT_EQ(app.rows(), (core::schedule::Rows{false, false})) << "off line: neither row";
    EXPECT_EQ(app.windowState(), WindowState::Shown);
    EXPECT_EQ(view.requests, Calls{"front"});
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"});
    EXPECT_EQ(stored("Prevenir"), "1") << "the missing values are stored with their defaults";
}

TEST_F(ApplicationTest, ADurationModeStoredCountsItsStopFromTheStart) {
    store("Heure", "False");
    store("Durée", "True");
    store("Temps", "4 heures");
    clock.set(t("10:00:00"));
    start();
    EXPECT_EQ(app.durationStopTime(), "14:00:00");
    EXPECT_TRUE(app.durationEnabled());
    EXPECT_FALSE(app.stopTimeEnabled());
    EXPECT_EQ(app.rows(), (core::schedule::Rows{false, true}));
}

// A step that fails ends start-up there: the reason goes to the log, the language menu is rebuilt from what
// is known, and no icon is shown; the window stays, and closing it takes nothing away.
TEST_F(ApplicationTest, AFailedStartUpRecoversTheLanguageMenuAndAddsNoIcon) {
    languageFile("[Français]\nC100=Démarrer\n[English]\nC100=Start at login\n");
    storedLanguage("English");
    tray.failShow = true;
    start();
    EXPECT_FALSE(app.startupCompleted());
    EXPECT_EQ(reporter.of(core::Subsystem::Shell), Calls{"starting up failed: no panel"});
    EXPECT_EQ(menu(), (Calls{"Français", "English"}));
    EXPECT_EQ(ticked(), std::vector<int>{1});
    EXPECT_EQ(app.windowState(), WindowState::Shown);
    tray.calls.clear();
    app.closeWindow();
    EXPECT_TRUE(tray.calls.empty());
}

TEST_F(ApplicationTest, ClosingTakesTheIconAwayOnceAndEndsTheProgram) {
    start();
    app.closeWindow();
    app.closeWindow();
    EXPECT_EQ(tray.calls, (Calls{"show skarpo Skarpo", "hide"}));
    EXPECT_EQ(ends, 1) << "the last window closed";
    EXPECT_EQ(app.windowState(), WindowState::Closed);
    view.requests.clear();
    tray.click(Button::Left);
    EXPECT_TRUE(view.requests.empty()) << "a closed window answers no click";
    EXPECT_FALSE(app.showMainWindow()) << "a later start runs on its own";
}

TEST_F(ApplicationTest, ALeftClickOnTheIconOpensThePopUpAndNoOtherButtonDoes) {
    start();
    struct Case {
        Button button;
        Calls requests;
    };
    const Case cases[] = {
        {Button::Left, {"front", "popup"}},
        {Button::Right, {}},
        {Button::Double, {}},
        {Button::Middle, {}},
    };
    for (const Case& c : cases) {
        view.requests.clear();
        tray.click(c.button);
        EXPECT_EQ(view.requests, c.requests) << static_cast<int>(c.button);
    }
}

TEST_F(ApplicationTest, HidingAndShowingKeepEverything) {
    start();
    app.setWarnBeforeStop(false);
    app.hideWindow();
    EXPECT_EQ(app.windowState(), WindowState::Hidden);
    network.state.online = false;
    app.supervisionTick(); // supervision goes on unseen
    EXPECT_EQ(app.panel(2), "Déconnecté");
    app.showWindow();
    EXPECT_EQ(app.windowState(), WindowState::Shown);
    EXPECT_FALSE(app.settings().warnBeforeStop);

    app.windowMinimised(true); // with an area, minimising hides
    EXPECT_EQ(app.windowState(), WindowState::Hidden);
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"}) << "the icon stays";
    view.requests.clear();
    EXPECT_TRUE(app.showMainWindow()); // a second start of the program
    EXPECT_EQ(app.windowState(), WindowState::Shown);
    EXPECT_EQ(view.requests, Calls{"front"});
}

// Started "in the notification area" where the desktop has none, or has not yet said: the window waits
// minimised in the task bar until an area shows, then hides; once the user has taken it back, or an area has
// shown, it stays as it is.
TEST_F(ApplicationTest, StartUpHiddenWithoutANotificationAreaLeavesTheWindowWithinReach) {
    store("Reduite", "1");
    start(); // the desktop has not answered yet: an area is taken to be there
    EXPECT_EQ(app.windowState(), WindowState::Hidden);
    EXPECT_EQ(view.requests, Calls{}) << "a hidden window is not brought forward";

    tray.tellArea(false); // none, and none as long as the panel is not there
    EXPECT_EQ(app.windowState(), WindowState::Minimised);
    EXPECT_EQ(view.requests, Calls{}) << "left in the task bar, not brought forward";

    tray.tellArea(true); // the panel starts
    EXPECT_EQ(app.windowState(), WindowState::Hidden);
    tray.tellArea(false); // and restarts
    EXPECT_EQ(app.windowState(), WindowState::Hidden) << "hidden as asked, once an area was there";
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"});

    app.showMainWindow(); // a second start
    EXPECT_EQ(app.windowState(), WindowState::Shown);
}

TEST_F(ApplicationTest, AWindowTheUserTookBackStaysWhenAnAreaAppears) {
    store("Reduite", "1");
    tray.area = false; // known at once
    start();
    EXPECT_EQ(app.windowState(), WindowState::Minimised);

    app.windowMinimised(false); // restored from the task bar
    app.windowMinimised(true);
    EXPECT_EQ(app.windowState(), WindowState::Minimised)
        << "minimising without an area keeps the window within reach";
    app.windowMinimised(false);
    tray.tellArea(true);
    EXPECT_EQ(app.windowState(), WindowState::Shown) << "the user's window stays";

    app.windowMinimised(true); // with an area, minimising hides
    EXPECT_EQ(app.windowState(), WindowState::Hidden);
}

TEST_F(ApplicationTest, QuitAsksFirstThenClosesTheMainAndTheHelpWindowButNotAbout) {
    start();
    app.showHelp();
    app.showAbout();
    messages.answer = Box::Answer::Cancel;
    app.quit();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Voulez vous vraiment quitter ?");
    EXPECT_EQ(messages.shown[0].title, "Quitter Skarpo");
    EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::OkCancel);
    EXPECT_EQ(messages.shown[0].icon, Box::Icon::Question);
    EXPECT_EQ(app.windowState(), WindowState::Shown);
    EXPECT_EQ(secondary.requests, (Calls{"help", "about"}));
    EXPECT_EQ(secondary.helpCatalog, &app.catalog) << "help shows the language in use";

    setCatalog({"C131=Really quit?", "C132=Quit Skarpo"});
    messages.answer = Box::Answer::Ok;
    app.quit();
    EXPECT_EQ(messages.shown[1].text, "Really quit?");
    EXPECT_EQ(messages.shown[1].title, "Quit Skarpo");
    EXPECT_EQ(app.windowState(), WindowState::Closed);
    EXPECT_EQ(secondary.requests.back(), "close help");
    EXPECT_TRUE(secondary.aboutOpen);
    EXPECT_EQ(tray.calls.back(), "hide");
    EXPECT_EQ(ends, 0) << "the About window is still open";
    secondary.close(secondary.aboutOpen);
    EXPECT_EQ(ends, 1) << "its last window closed";
}

TEST_F(ApplicationTest, ClosingASecondaryWindowWhileTheMainOneIsHiddenDoesNotEndTheProgram) {
    start();
    app.hideWindow();
    app.showHelp();
    secondary.close(secondary.helpOpen);
    EXPECT_EQ(ends, 0);
    app.showWindow();
    app.showHelp();
    app.closeWindow(); // the main window's close box: the help window stays
    EXPECT_EQ(ends, 0);
    secondary.close(secondary.helpOpen);
    EXPECT_EQ(ends, 1);
}

TEST_F(ApplicationTest, ConnectNowAsksToDialAndCountsTheDurationFromNow) {
    start();
    tickAt("18:00:00");
    app.connectNow();
    EXPECT_EQ(network.dials, 1);
    EXPECT_EQ(app.durationStopTime(), "20:00:00")
        << "the stored two hours, in the fixed-time mode all the same";
    tickAt("19:00:00");
    app.connectNow();
    EXPECT_EQ(network.dials, 2);
    EXPECT_EQ(app.durationStopTime(), "21:00:00");
}

TEST_F(ApplicationTest, AConnectionChangeShowsInPanelTwoWithoutWaitingForATick) {
    start();
    EXPECT_EQ(app.panel(2), "Connecté");
    network.change({false, 0}, std::nullopt);
    EXPECT_EQ(app.panel(2), "Déconnecté");
    network.change({true, core::LinkLan}, std::nullopt);
    EXPECT_EQ(app.panel(2), "Connecté") << "the system's word, until the web check answers";
    network.change({true, core::LinkLan}, false);
    EXPECT_EQ(app.panel(2), "Déconnecté");
}

TEST_F(ApplicationTest, DisconnectNowAsksEvenWhenOffline) {
    start();
    network.state.online = false;
    app.disconnectNow();
    EXPECT_EQ(network.hangUps, 1);
    EXPECT_EQ(app.panel(2), "Connecté") << "the next supervision tick shows the new state";
}

// An error the program does not foresee (not one of its own failures, here an index out of range) stops the
// handler it happens in, as a failure does: what the handler did before stays, the reason goes to the log of
// the handler's subsystem, and the program goes on.
TEST_F(ApplicationTest, AnUnforeseenErrorStopsOnlyTheHandlerItHappensIn) {
    start();
    bool armed = false;
    view.whilePopUp = [&] {
        if (std::exchange(armed, false))
            throw std::out_of_range("index out of range");
    };
    messages.whileOpen = view.whilePopUp;
    fixedTime("21:01:00", 1);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> keptWhatWasDone;
        core::Subsystem subsystem;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"the supervision tick: the remaining time stays", [&] { tickAt("21:00:00"); },
         [&] { return app.countdown() == "00:01:00" && messages.shown.size() == 1; },
         core::Subsystem::Schedule, "the supervision tick"},
        {"the icon's click: the window came forward", [&] { tray.click(Button::Left); },
         [&] {
             return view.requests == Calls{"front", "popup"};
         },
         core::Subsystem::Shell, "answering the icon"},
        {"a save: nothing written, the user told", [&] { app.save(); },
         [&] { return settings.calls.empty() && messages.shown.size() == 2; }, core::Subsystem::Settings,
         "saving the settings"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        view.requests.clear();
        settings.calls.clear();
        reporter.lines.clear();
        armed = true;
        c.act();
        armed = false;
        EXPECT_TRUE(c.keptWhatWasDone()) << c.name;
        EXPECT_EQ(reporter.of(c.subsystem), Calls{c.log + " failed: index out of range"}) << c.name;
    }
    EXPECT_EQ(app.windowState(), WindowState::Shown);
}

} // namespace
