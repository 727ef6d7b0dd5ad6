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

constexpr char Unavailable[] = "Les informations système ne sont pas disponibles actuellement";

TEST_F(AboutWindow, LoadsTitleAndVersionAndClosesWithOk) {
    core::windows::AboutWindow& about = openAbout();
    EXPECT_EQ(about.caption(), "Skarpo");
    EXPECT_EQ(about.title.caption(), "Skarpo");
    EXPECT_EQ(about.version.caption(), "Version 1.1.0");
    EXPECT_EQ(about.webLink.caption(), "Site Web : https://www.skarpo.example/");
    EXPECT_EQ(about.mailLink.caption(), "E-Mail :  info@skarpo.example");
    EXPECT_EQ(about.systemInformationButton.caption(), "&Infos système...");
    EXPECT_TRUE(about.okButton.isDefault);
    EXPECT_TRUE(about.okButton.isCancel) << "Enter and Esc both press OK";
    EXPECT_EQ(about.webLink.foreColour, 0x0000FF);
    EXPECT_TRUE(about.mailLink.linkCursor);
    EXPECT_FALSE(about.showInTaskbar);

    about.okButton.click();
    EXPECT_TRUE(about.closed());
    EXPECT_EQ(program.about(), nullptr);
}

TEST_F(AboutWindow, LinksOpenTheSiteAndANewMailSilently) {
    core::windows::AboutWindow& about = openAbout();
    desktop.opens = false;
    about.webLink.click();
    about.mailLink.click();
    EXPECT_EQ(desktop.opened,
              (std::vector<std::string>{"https://www.skarpo.example/", "mailto:info@skarpo.example"}));
    EXPECT_TRUE(messages.shown.empty()) << "a link that fails says nothing";
}

// Where the tool is found, and what starts.
TEST_F(AboutWindow, SystemInformationIsStartedOrSaidUnavailable) {
    struct Case {
        const char* what;
        std::string command; // the tool's command line
        std::string folder;  // the folder the settings name
        bool fileThere;
        bool starts;
        std::vector<Started> started; // empty: the message is shown
        bool folderRead;
    };
    const Case cases[] = {
        {"command line",
         "/usr/bin/kinfocenter",
         "/opt/info",
         true,
         true,
         {{"/usr/bin/kinfocenter", {}}},
         false},
        {"command line with arguments, split without a shell",
         "'/opt/sys info/tool' --all; rm -rf ~ $HOME",
         "",
         false,
         true,
         {{"/opt/sys info/tool", {"--all;", "rm", "-rf", "~", "$HOME"}}},
         false},
        {"command line that does not start",
         "/usr/bin/missing",
         "/opt/info",
         true,
         false,
         {{"/usr/bin/missing", {}}},
         false},
        {"badly quoted command line", "'/usr/bin/x", "/opt/info", true, true, {}, false},
        {"command line of blanks only", "  ", "/opt/info", true, true, {}, false},
        {"folder with the tool", "", "/opt/info", true, true, {{"/opt/info/MSINFO32.EXE", {}}}, true},
        {"folder without the tool", "", "/opt/info", false, true, {}, true},
        {"folder whose tool does not start",
         "",
         "/opt/info",
         true,
         false,
         {{"/opt/info/MSINFO32.EXE", {}}},
         true},
        {"neither", "", "", true, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        systemInformation.command = c.command;
        systemInformation.folder = c.folder;
        systemInformation.folderReads = 0;
        desktop.files.clear();
        if (c.fileThere)
            desktop.files.insert("/opt/info/MSINFO32.EXE");
        desktop.starts = c.starts;
        desktop.started.clear();
        messages.shown.clear();

        core::windows::AboutWindow& about = openAbout();
        about.systemInformationButton.click();

        if (c.starts && !c.started.empty()) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, Unavailable);
            EXPECT_EQ(messages.shown[0].title, "Skarpo");
            EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::Ok);
            EXPECT_EQ(messages.shown[0].icon, Box::Icon::None);
        }
        EXPECT_EQ(desktop.started, c.started);
        EXPECT_EQ(systemInformation.folderReads, c.folderRead ? 1 : 0);
    }
}

} // namespace
