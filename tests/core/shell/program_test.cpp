#include "support/fake_program.h"

#include <functional>
#include <stdexcept>

using namespace skarpo;
using Box = core::MessageBoxes;

namespace {

// The whole program, started; the help and About windows open through the main window's menus.
class ProgramWindows : public ::testing::Test, public test::FakeProgram {
  protected:
    ProgramWindows() : FakeProgram({.clock = t("21:00:00"), .folder = "/usr/bin"}) { start(); }
};

TEST_F(ProgramWindows, MenusAndTrayAskForTheHelpAndAboutWindows) {
    form.showHelp.click();
    form.trayHelp.click();
    form.showAbout.click();
    form.trayAbout.click();
    EXPECT_EQ(secondary.requests, (std::vector<std::string>{"help", "help", "about", "about"}));
    EXPECT_EQ(secondary.helpCatalog, &controller.catalog) << "help shows the main window's language";
}

TEST_F(ProgramWindows, QuitClosesMainAndHelpButNeverAbout) {
    form.showHelp.click();
    form.showAbout.click();

    messages.answer = Box::Answer::Cancel;
    form.quitProgram.click();
    EXPECT_FALSE(form.closed());
    EXPECT_TRUE(secondary.helpOpen);

    messages.answer = Box::Answer::Ok;
    form.trayQuit.click();
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(secondary.requests.back(), "close help");
    EXPECT_FALSE(secondary.helpOpen);
    EXPECT_TRUE(secondary.aboutOpen);
    EXPECT_EQ(tray.calls.back(), "hide");
    EXPECT_EQ(windows.quits, 0) << "the About window is still open";

    secondary.close(secondary.aboutOpen);
    EXPECT_EQ(windows.quits, 1) << "its last window closed";
}

TEST_F(ProgramWindows, ClosingASecondaryWindowWhileTheMainOneIsHiddenDoesNotEndTheProgram) {
    form.hideButton.click();
    ASSERT_FALSE(form.visible());
    form.trayHelp.click();
    secondary.close(secondary.helpOpen);
    form.trayAbout.click();
    secondary.close(secondary.aboutOpen);
    EXPECT_EQ(windows.quits, 0);

    // Closed by its close box, the main window goes alone; the help window ends the program when it closes.
    form.trayOpen.click();
    form.showHelp.click();
    form.close();
    EXPECT_EQ(windows.quits, 0);
    secondary.close(secondary.helpOpen);
    EXPECT_EQ(windows.quits, 1);
}

// A later start of the program finds the main window while it is open, hidden or not; once it is closed and
// only the About window keeps the program running, the later start is turned away (and runs on its own).
TEST_F(ProgramWindows, ALaterStartIsAnsweredByTheMainWindowUntilItIsClosed) {
    form.hideButton.click();
    ASSERT_FALSE(form.visible());
    EXPECT_TRUE(program.showMainWindow());
    EXPECT_TRUE(form.visible());

    form.showAbout.click();
    messages.answer = Box::Answer::Ok;
    form.trayQuit.click();
    ASSERT_TRUE(form.closed());
    EXPECT_FALSE(program.showMainWindow());
    EXPECT_FALSE(form.visible());
    EXPECT_TRUE(secondary.aboutOpen);
    EXPECT_EQ(windows.quits, 0);
}

// An error the program does not foresee (not one of its own failures, here an index out of range) stops the
// handler it happens in, as a failure does: what the handler did before stays, the reason goes to the log of
// the handler's subsystem, and the program goes on.
TEST_F(ProgramWindows, AnUnforeseenErrorStopsOnlyTheHandlerItHappensIn) {
    using core::Subsystem;
    bool armed = false;
    auto throwing = [&armed] {
        if (armed)
            throw std::out_of_range("index out of range");
    };
    form.durationStopTime.changes().subscribe(throwing);
    form.durationLabel.changes().subscribe(throwing);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> act;
        std::function<bool()> keptWhatWasDone;
        Subsystem subsystem;
        std::string log;
    };
    bool answered = false;
    const std::vector<Case> cases = {
        // Cleared, so that counting the duration again changes the stop shown.
        {"connect now: the dial stays", [&] { form.durationStopTime.setCaption(""); },
         [&] { form.connectNow.click(); }, [&] { return network.dials == 1; }, Subsystem::Shell,
         "connecting now"},
        {"choosing the duration mode: its first steps stay", [] {}, [&] { form.durationMode.setValue(true); },
         [&] { return form.duration.enabled() && !form.stopTime.enabled(); }, Subsystem::Schedule,
         "choosing the duration mode"},
        {"the supervision tick: the remaining time stays",
         [&] {
             onLineThroughAModem();
             form.fixedTimeMode.setValue(true);
             form.stopTime.setValue(*core::TimeOfDay::parse("21:01:00"));
             form.warningLead.setText("1");
             form.warnBeforeStop.setValue(1);
             messages.whileOpen = throwing;
         },
         [&] { form.supervisionTimer.tick(); },
         [&] { return form.countdown.caption() == "00:01:00" && messages.shown.size() == 1; },
         Subsystem::Schedule, "the supervision tick"},
        {"a later start asks for the window: it is answered, as the window is there",
         [&] {
             form.hideButton.click();
             form.changes().subscribe(throwing);
         },
         [&] { answered = program.showMainWindow(); }, [&] { return answered && form.visible(); },
         Subsystem::Shell, "showing the window to a later start"},
    };
    for (const Case& c : cases) {
        c.setUp();
        messages.shown.clear();
        reporter.lines.clear();
        armed = true;
        c.act();
        armed = false;
        messages.whileOpen = nullptr;
        EXPECT_TRUE(c.keptWhatWasDone()) << c.name;
        EXPECT_EQ(reporter.of(c.subsystem), std::vector<std::string>{c.log + " failed: index out of range"})
            << c.name;
    }
    EXPECT_FALSE(form.closed());
}

} // namespace
