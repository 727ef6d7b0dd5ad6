#include "support/fake_program.h"

using namespace skarpo;
using Box = core::MessageBoxes;

namespace {

// The whole program, started; the help and About windows open through the main window's menus.
class ProgramWindows : public ::testing::Test, public test::FakeProgram {
  protected:
    ProgramWindows() : FakeProgram({.clock = t("21:00:00"), .folder = "/usr/bin"}) { start(); }
};

TEST_F(ProgramWindows, HelpAndAboutTwiceGiveOneWindowEach) {
    form.aide.click();
    form.help.click();
    form.ap1.click();
    form.ap.click();
    EXPECT_EQ(windows.presented, (std::vector<std::string>{"Form1", "Form2", "frmAbout"}));
    EXPECT_EQ(windows.requests, (std::vector<std::string>{"front Form1", "front Form2", "front Form2",
                                                          "front frmAbout", "front frmAbout"}))
        << "a second request brings the open window forward";
    EXPECT_TRUE(program.help()->visible());
    EXPECT_TRUE(program.about()->visible());
}

TEST_F(ProgramWindows, QuitClosesMainAndHelpButNeverAbout) {
    openHelp();
    core::windows::AboutWindow& about = openAbout();

    messages.answer = Box::Answer::Cancel;
    form.quitter.click();
    EXPECT_FALSE(form.closed());
    EXPECT_NE(program.help(), nullptr);

    messages.answer = Box::Answer::Ok;
    form.quit.click();
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(program.help(), nullptr);
    EXPECT_EQ(program.about(), &about);
    EXPECT_FALSE(about.closed());
    EXPECT_EQ(tray.calls.back(), "hide");
    EXPECT_EQ(windows.quits, 0) << "the About window is still open";

    about.cmdOK.click();
    EXPECT_EQ(windows.quits, 1) << "its last window closed";
}

TEST_F(ProgramWindows, ClosingASecondaryWindowWhileTheMainOneIsHiddenDoesNotEndTheProgram) {
    form.Command3.click();
    ASSERT_FALSE(form.visible());
    form.help.click();
    program.help()->Command1.click();
    form.ap.click();
    program.about()->close(); // the title-bar close box
    EXPECT_EQ(windows.quits, 0);

    // Closed by its close box, the main window goes alone; the help window ends the program when it closes.
    form.ouvrir.click();
    form.aide.click();
    form.close();
    EXPECT_EQ(windows.quits, 0);
    setCatalog({"C152=Close"});
    program.help()->onActivate(); // still reads the main window's catalog
    EXPECT_EQ(program.help()->Command1.caption(), "Close");
    program.help()->Command1.click();
    EXPECT_EQ(windows.quits, 1);
}

// A later start of the program finds the main window while it is open, hidden or not; once it is closed and
// only the About window keeps the program running, the later start is turned away (and runs on its own).
TEST_F(ProgramWindows, ALaterStartIsAnsweredByTheMainWindowUntilItIsClosed) {
    form.Command3.click();
    ASSERT_FALSE(form.visible());
    EXPECT_TRUE(program.showMainWindow());
    EXPECT_TRUE(form.visible());

    core::windows::AboutWindow& about = openAbout();
    messages.answer = Box::Answer::Ok;
    form.quit.click();
    ASSERT_TRUE(form.closed());
    EXPECT_FALSE(program.showMainWindow());
    EXPECT_FALSE(form.visible());
    EXPECT_TRUE(about.visible());
    EXPECT_EQ(windows.quits, 0);
}

} // namespace
