#include "core/base/failure.h"
#include "support/fake_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skarpo;
using Box = core::MessageBoxes;
using Button = core::Tray::Button;
using Calls = std::vector<std::string>;

namespace {

// The program at 21:00, on line through a modem, with a duration of one hour stored; each test starts it.
class ShellTest : public ::testing::Test, public test::FakeProgram {
  protected:
    ShellTest() : FakeProgram({.clock = t("21:00:00"), .folder = "/usr/bin"}) {
        settings.values = {{"Temps", "1 heure"}};
        settings.stores = false;
        onLineThroughAModem();
    }
};

TEST_F(ShellTest, StartUpShowsTheIconAndClosingTakesItAwayOnce) {
    program.start();
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"});

    form.close();
    form.close();
    EXPECT_EQ(tray.calls, (Calls{"show skarpo Skarpo", "hide"}));
    EXPECT_EQ(windows.quits, 1) << "the last window closed";
    windows.requests.clear();
    tray.click(Button::Left);
    EXPECT_TRUE(windows.requests.empty()) << "a closed window answers no click";
}

TEST_F(ShellTest, FailedStartUpAddsNoIconAndRemovesNothing) {
    controller.steps.readLanguageNames = [] { throw core::Failure("language file"); };
    program.start();
    EXPECT_TRUE(tray.calls.empty());
    EXPECT_TRUE(form.visible());
    form.close();
    EXPECT_TRUE(tray.calls.empty());
}

TEST_F(ShellTest, ALeftClickOnTheIconOpensThePopUpAndNoOtherButtonDoes) {
    program.start();
    struct Case {
        Button button;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {Button::Left, {"front mainWindow", "popup trayMenu"}},
        {Button::Right, {}},
        {Button::Double, {}},
        {Button::Middle, {}},
    };
    for (const Case& c : cases) {
        windows.requests.clear();
        tray.click(c.button);
        EXPECT_EQ(windows.requests, c.requests) << static_cast<int>(c.button);
    }
}

TEST_F(ShellTest, HidingAndShowingKeepEverything) {
    program.start();
    form.warnBeforeStop.setValue(1);
    form.hideButton.click();
    EXPECT_FALSE(form.visible());
    form.supervisionTimer.tick(); // supervision goes on unseen
    EXPECT_EQ(form.statusBar.panel(2).text, "Connecté");
    form.trayOpen.click();
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(form.warnBeforeStop.value(), 1);

    form.setState(core::controls::Window::State::Minimised);
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"}) << "the icon stays";
    program.showMainWindow(); // a second start of the program
    EXPECT_TRUE(form.visible());
}

TEST_F(ShellTest, StartUpWithHideAtStartHidesTheWindowAndKeepsTheIcon) {
    settings.values["Reduite"] = "1";
    program.start();
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"});
    EXPECT_EQ(windows.presented, std::vector<std::string>{"mainWindow"});
}

// Started "in the notification area" where the desktop has none, or has not yet said: the window waits
// minimised in the task bar until an area shows, then hides; once the user has taken it back, or an area has
// shown, it stays as it is.
TEST_F(ShellTest, StartUpHiddenWithoutANotificationAreaLeavesTheWindowWithinReach) {
    using State = core::controls::Window::State;
    settings.values["Reduite"] = "1";
    program.start(); // the desktop has not answered yet: an area is taken to be there
    EXPECT_FALSE(form.visible());

    tray.tellArea(false); // none, and none as long as the panel is not there
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(form.state(), State::Minimised);
    EXPECT_EQ(windows.requests, std::vector<std::string>{}) << "left in the task bar, not brought forward";

    tray.tellArea(true); // the panel starts
    EXPECT_FALSE(form.visible());
    tray.tellArea(false); // and restarts
    EXPECT_FALSE(form.visible()) << "hidden as asked, once an area was there";
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"});

    program.showMainWindow(); // a second start
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(form.state(), State::Normal);
}

TEST_F(ShellTest, AWindowTheUserTookBackStaysWhenAnAreaAppears) {
    using State = core::controls::Window::State;
    settings.values["Reduite"] = "1";
    tray.area = false; // known at once
    program.start();
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(form.state(), State::Minimised);
    EXPECT_EQ(windows.presented, std::vector<std::string>{"mainWindow"});

    form.setState(State::Normal); // restored from the task bar
    form.setState(State::Minimised);
    EXPECT_TRUE(form.visible()) << "minimising without an area keeps the window within reach";
    form.setState(State::Normal);
    tray.tellArea(true);
    EXPECT_TRUE(form.visible()) << "the user's window stays";

    form.setState(State::Minimised); // with an area, minimising hides
    EXPECT_FALSE(form.visible());
}

TEST_F(ShellTest, QuitAsksFirstAndCancelChangesNothing) {
    program.start();
    int helpClosed = 0;
    controller.commands.closeHelp = [&] { ++helpClosed; };
    messages.answer = Box::Answer::Cancel;
    form.quitProgram.click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Voulez vous vraiment quitter ?");
    EXPECT_EQ(messages.shown[0].title, "Quitter Skarpo");
    EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::OkCancel);
    EXPECT_EQ(messages.shown[0].icon, Box::Icon::Question);
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(tray.calls, Calls{"show skarpo Skarpo"});

    controller.catalog.load({"C131=Really quit?", "C132=Quit Skarpo"});
    messages.answer = Box::Answer::Ok;
    form.trayQuit.click(); // the pop-up entry runs the same command
    EXPECT_EQ(messages.shown[1].text, "Really quit?");
    EXPECT_EQ(messages.shown[1].title, "Quit Skarpo");
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(helpClosed, 1);
    EXPECT_EQ(tray.calls.back(), "hide");
}

TEST_F(ShellTest, ConnectNowAsksToDialAndRecomputesTheStopTimeAtOnce) {
    program.start();
    clock.set(core::TimeOfDay::fromHms(18, 0, 0));
    form.clockTimer.tick();
    form.connectNow.click();
    EXPECT_EQ(network.dials, 1);
    EXPECT_EQ(form.durationStopTime.caption(), "19:00:00") << "fixed-time mode all the same";
    clock.set(core::TimeOfDay::fromHms(19, 0, 0));
    form.clockTimer.tick();
    form.trayConnectNow.click(); // the pop-up entry runs the same command
    EXPECT_EQ(network.dials, 2);
    EXPECT_EQ(form.durationStopTime.caption(), "20:00:00");
}

TEST_F(ShellTest, AConnectionChangeShowsInPanelTwoWithoutWaitingForATick) {
    program.start();
    EXPECT_EQ(form.statusBar.panel(2).text, "Connecté");
    network.change({false, 0}, std::nullopt);
    EXPECT_EQ(form.statusBar.panel(2).text, "Déconnecté");
    network.change({true, core::LinkLan}, std::nullopt);
    EXPECT_EQ(form.statusBar.panel(2).text, "Connecté") << "the system's word, until the web check answers";
    network.change({true, core::LinkLan}, false);
    EXPECT_EQ(form.statusBar.panel(2).text, "Déconnecté");
}

TEST_F(ShellTest, DisconnectNowAsksEvenWhenOffline) {
    program.start();
    network.state.online = false;
    const std::string panel = form.statusBar.panel(2).text;
    form.disconnectNow.click();
    form.trayDisconnectNow.click();
    EXPECT_EQ(network.hangUps, 2);
    EXPECT_EQ(form.statusBar.panel(2).text, panel) << "the next supervision tick shows the new state";
}

} // namespace
