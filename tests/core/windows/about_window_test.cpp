/*
 * Exercises the About window through the whole fake program, opened with openAbout() after the
 * fixture has started the program at 21:00:00. The window must show the About texts on its
 * controls and close with OK, after which program.about() is null. It must also pass its links to
 * the desktop silently, and start the system-information tool from its button or show the
 * unavailable box.
 */
#include "support/fake_program.h"

#include <string>
#include <vector>

using namespace skarpo;
using Box = core::MessageBoxes;
using Started = fakes::FakeDesktop::Started;

namespace {

// The whole program, started; the help and About windows open through the main window's menus.
class AboutWindow : public ::testing::Test, public test::FakeProgram {
  protected:
    AboutWindow() : FakeProgram({.clock = t("21:00:00"), .folder = "/usr/bin"}) { start(); }
};

// The text is spelled out as a literal, so a change to the shown wording fails this test.
constexpr char Unavailable[] = "Les informations système ne sont pas disponibles actuellement";

TEST_F(AboutWindow, LoadsTitleAndVersionAndClosesWithOk) {
    core::windows::AboutWindow& about = openAbout();
    EXPECT_EQ(about.caption(), "Skarpo");
    EXPECT_EQ(about.title.caption(), "Skarpo");
    EXPECT_EQ(about.version.caption(), "Version 1.1.0");
    EXPECT_EQ(about.webLink.caption(), "Site Web : https://www.skarpo.example/");
    EXPECT_EQ(about.mailLink.caption(), "E-Mail :  info@skarpo.example");
    EXPECT_EQ(about.systemInformationButton.caption(), "&Infos système...");
    // OK is both the default and the cancel button, so Enter and Esc each close the window through
    // it.
    EXPECT_TRUE(about.okButton.isDefault);
    EXPECT_TRUE(about.okButton.isCancel) << "Enter and Esc both press OK";
    EXPECT_EQ(about.webLink.foreColour, 0x0000FF);
    EXPECT_TRUE(about.mailLink.linkCursor);
    // The About window stays out of the task bar.
    EXPECT_FALSE(about.showInTaskbar);

    about.okButton.click();
    // Once OK closes the window, the program no longer holds it.
    EXPECT_TRUE(about.closed());
    EXPECT_EQ(program.about(), nullptr);
}

TEST_F(AboutWindow, LinksOpenTheSiteAndANewMailSilently) {
    core::windows::AboutWindow& about = openAbout();
    // Every desktop open fails from here on, showing that the links stay silent on failure.
    desktop.opens = false;
    about.webLink.click();
    about.mailLink.click();
    EXPECT_EQ(desktop.opened,
              (std::vector<std::string>{"https://www.skarpo.example/", "mailto:info@skarpo.example"}));
    EXPECT_TRUE(messages.shown.empty()) << "a link that fails says nothing";
}

// What starts, and when the tool is said to be unavailable.
TEST_F(AboutWindow, SystemInformationIsStartedOrSaidUnavailable) {
    struct Case {
        const char* what;
        std::string tool;
        bool starts;
        std::vector<Started> started;
        bool unavailable;
    };
    const Case cases[] = {
        {"a tool", "/usr/bin/kinfocenter", true, {{"/usr/bin/kinfocenter", {}}}, false},
        {"a path with blanks and quotes, as it is",
         "/opt/sys info/it's",
         true,
         {{"/opt/sys info/it's", {}}},
         false},
        {"a tool that does not start", "/usr/bin/missing", false, {{"/usr/bin/missing", {}}}, true},
        {"no tool", "", true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        systemInformation.tool = c.tool;
        desktop.starts = c.starts;
        desktop.started.clear();
        messages.shown.clear();

        // Each case goes through the window's button rather than calling About directly. This
        // checks that the button reaches the same start-or-warn path.
        core::windows::AboutWindow& about = openAbout();
        about.systemInformationButton.click();

        // An empty tool path starts nothing; a tool that fails to start is still attempted once.
        EXPECT_EQ(desktop.started, c.started);
        if (c.unavailable) {
            ASSERT_EQ(messages.shown.size(), 1u);
            // The unavailable box carries the program's title, only OK, and no icon.
            EXPECT_EQ(messages.shown[0].text, Unavailable);
            EXPECT_EQ(messages.shown[0].title, "Skarpo");
            EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::Ok);
            EXPECT_EQ(messages.shown[0].icon, Box::Icon::None);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

} // namespace
