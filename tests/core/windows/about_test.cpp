/*
 * Tests core::windows::About on its own, against fake desktop, system-information, message-box and
 * reporter objects. It covers the built-in French texts, and that the web and mail links go to the
 * desktop without any message when opening fails. It also covers how startSystemInformation either
 * starts the configured tool or shows the not-available box.
 */
#include "core/windows/about.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_system_information.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skarpo;
using About = core::windows::About;
using Box = core::MessageBoxes;
using Started = fakes::FakeDesktop::Started;

namespace {

struct AboutWindow : ::testing::Test {
    fakes::FakeDesktop desktop;
    fakes::FakeSystemInformation systemInformation;
    fakes::FakeMessageBoxes messages;
    fakes::FakeReporter reporter;
    // Declared after the four fakes, so they are constructed first; members are initialised in
    // declaration order.
    About about{desktop, systemInformation, messages, reporter};
};

TEST_F(AboutWindow, SpeaksFrenchWithTheBuildsVersion) {
    const About::Texts texts = About::texts();
    EXPECT_EQ(texts.caption, "Skarpo");
    EXPECT_EQ(texts.title, "Skarpo");
    EXPECT_EQ(texts.version, "Version 1.1.0");
    EXPECT_EQ(texts.webLink, "Site Web : https://www.skarpo.example/");
    // The two blanks after the colon are part of the expected text.
    EXPECT_EQ(texts.mailLink, "E-Mail :  info@skarpo.example");
    // rfind with position 0 returning 0 checks only that the text starts with this prefix.
    EXPECT_EQ(texts.description.rfind("Skarpo, écrit par", 0), 0u);
    EXPECT_EQ(texts.disclaimer.rfind("Avertissement : ", 0), 0u);
    EXPECT_EQ(texts.ok, "OK");
    EXPECT_EQ(texts.systemInformation, "&Infos système...");
}

TEST_F(AboutWindow, LinksOpenTheSiteAndANewMailSilently) {
    // With opens false every open fails, so the test proves that failure stays silent.
    desktop.opens = false;
    about.openWebSite();
    about.writeMail();
    // The mail address is given a "mailto:" scheme; the site URL is passed as it is.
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
    // An empty tool path starts nothing and shows the box. A tool that fails to start is still
    // attempted, then shows the box.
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
        // The fakes are reset per case, so each case's expectations see only its own start attempt
        // and message.
        systemInformation.tool = c.tool;
        desktop.starts = c.starts;
        desktop.started.clear();
        messages.shown.clear();

        about.startSystemInformation();

        // The path is passed unchanged as the program, with no arguments, even when it holds
        // blanks and a quote.
        EXPECT_EQ(desktop.started, c.started);
        if (c.unavailable) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, About::NotAvailable);
            EXPECT_EQ(messages.shown[0].title, "Skarpo");
            EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::Ok);
            // The unavailable box has only OK, no icon, and the program's title.
            EXPECT_EQ(messages.shown[0].icon, Box::Icon::None);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

} // namespace
