#include "core/base/failure.h"
#include "support/fake_program.h"

#include <optional>
#include <vector>

using namespace skarpo;
using Box = core::MessageBoxes;
using fakes::FakeRegistryValues;
using Started = fakes::FakeDesktop::Started;

namespace {

// The whole program, started; the help and About windows open through the main window's menus.
class AboutWindow : public ::testing::Test, public test::FakeProgram {
  protected:
    AboutWindow() : FakeProgram({.clock = t("21:00:00"), .folder = "/usr/bin"}) { start(); }
};

constexpr char ToolKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr char FolderKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr char Unavailable[] = "Les informations système ne sont pas disponibles actuellement";

TEST_F(AboutWindow, LoadsTitleAndVersionAndClosesWithOk) {
    core::windows::AboutWindow& about = openAbout();
    EXPECT_EQ(about.caption(), "Skarpo");
    EXPECT_EQ(about.lblTitle.caption(), "Skarpo");
    EXPECT_EQ(about.lblVersion.caption(), "Version 1.1.0");
    EXPECT_EQ(about.Label6.caption(), "Site Web : http://www.skarpo.example/");
    EXPECT_EQ(about.Label1.caption(), "E-Mail :  info@skarpo.example");
    EXPECT_EQ(about.cmdSysInfo.caption(), "&Infos système...");
    EXPECT_TRUE(about.cmdOK.isDefault);
    EXPECT_TRUE(about.cmdOK.isCancel) << "Enter and Esc both press OK";
    EXPECT_EQ(about.Label6.foreColour, 0x0000FF);
    EXPECT_TRUE(about.Label1.linkCursor);
    EXPECT_FALSE(about.showInTaskbar);

    about.cmdOK.click();
    EXPECT_TRUE(about.closed());
    EXPECT_EQ(program.about(), nullptr);
}

TEST_F(AboutWindow, LinksOpenTheSiteAndANewMailSilently) {
    core::windows::AboutWindow& about = openAbout();
    desktop.opens = false;
    about.Label6.click();
    about.Label1.click();
    EXPECT_EQ(desktop.opened,
              (std::vector<std::string>{"http://www.skarpo.example/", "mailto:info@skarpo.example"}));
    EXPECT_TRUE(messages.shown.empty()) << "a link that fails says nothing";
}

// Where the tool is found, and what starts.
TEST_F(AboutWindow, SystemInformationIsStartedOrSaidUnavailable) {
    struct Case {
        const char* what;
        std::optional<FakeRegistryValues::Value> path;   // "PATH" under the first key
        std::optional<FakeRegistryValues::Value> folder; // "MSINFO" under the second key
        bool fileThere;
        bool starts;
        std::vector<Started> started; // empty: the message is shown
        bool secondKeyRead;
    };
    const auto text = [](const char* t, bool nul = true) { return FakeRegistryValues::text(t, nul); };
    const Case cases[] = {
        {"path",
         text("/usr/bin/kinfocenter"),
         text("/opt/info"),
         true,
         true,
         {{"/usr/bin/kinfocenter", {}}},
         false},
        {"path without its NUL",
         text("/usr/bin/hardinfo", false),
         {},
         false,
         true,
         {{"/usr/bin/hardinfo", {}}},
         false},
        {"path with arguments, split without a shell",
         text("'/opt/sys info/tool' --all; rm -rf ~ $HOME"),
         {},
         false,
         true,
         {{"/opt/sys info/tool", {"--all;", "rm", "-rf", "~", "$HOME"}}},
         false},
        {"path that does not start",
         text("/usr/bin/missing"),
         text("/opt/info"),
         true,
         false,
         {{"/usr/bin/missing", {}}},
         false},
        {"empty path", text(""), text("/opt/info"), true, true, {}, false},
        {"badly quoted path", text("'/usr/bin/x"), {}, false, true, {}, false},
        {"path of zero bytes", FakeRegistryValues::Value{1, {}}, text("/opt/info"), true, true, {}, false},
        {"folder with the tool", {}, text("/opt/info"), true, true, {{"/opt/info/MSINFO32.EXE", {}}}, true},
        {"folder without the tool", {}, text("/opt/info"), false, true, {}, true},
        {"folder whose tool does not start",
         {},
         text("/opt/info"),
         true,
         false,
         {{"/opt/info/MSINFO32.EXE", {}}},
         true},
        {"neither", {}, {}, false, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registryValues.keys.clear();
        registryValues.opened.clear();
        if (c.path)
            registryValues.set(ToolKey, "PATH", *c.path);
        if (c.folder)
            registryValues.set(FolderKey, "MSINFO", *c.folder);
        desktop.files.clear();
        if (c.fileThere)
            desktop.files.insert("/opt/info/MSINFO32.EXE");
        desktop.starts = c.starts;
        desktop.started.clear();
        messages.shown.clear();

        core::windows::AboutWindow& about = openAbout();
        about.cmdSysInfo.click();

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
        EXPECT_EQ(std::count(registryValues.opened.begin(), registryValues.opened.end(), FolderKey),
                  c.secondKeyRead ? 1 : 0);
        EXPECT_EQ(registryValues.openCount(), 0u) << "every key opened is closed";
    }
}

TEST_F(AboutWindow, GetKeyValueReadsTextAndNumbersByTheRules) {
    struct Case {
        const char* what;
        std::optional<FakeRegistryValues::Value> value;
        bool keyThere;
        bool result;
        std::string text; // starts as "before"
    };
    using V = FakeRegistryValues::Value;
    const Case cases[] = {
        {"text stored with its NUL, 9 bytes", FakeRegistryValues::text("abcdefgh"), true, true, "abcdefgh"},
        {"the same text without it, 8 bytes", FakeRegistryValues::text("abcdefgh", false), true, true,
         "abcdefgh"},
        {"only the last NUL goes", V{1, {'a', 0, 'b', 0, 0}}, true, true, std::string("a\0b\0", 4)},
        {"empty text with its NUL", FakeRegistryValues::text(""), true, true, ""},
        {"a number, little-endian", V{4, {0x78, 0x56, 0x34, 0x12}}, true, true, "305419896"},
        {"a small number", V{4, {5, 0, 0, 0}}, true, true, "5"},
        {"the largest number", V{4, {0xFF, 0xFF, 0xFF, 0xFF}}, true, true, "4294967295"},
        {"another type leaves the text", V{3, {1, 2, 3}}, true, true, "before"},
        {"1024 bytes fit", FakeRegistryValues::text(std::string(1023, 'x')), true, true,
         std::string(1023, 'x')},
        {"1025 bytes do not", FakeRegistryValues::text(std::string(1024, 'x')), true, false, ""},
        {"no such value", std::nullopt, true, false, ""},
        {"no such key", std::nullopt, false, false, ""},
    };
    core::windows::AboutWindow& about = openAbout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registryValues.keys.clear();
        if (c.keyThere)
            registryValues.keys["SOFTWARE\\Test"];
        if (c.value)
            registryValues.set("SOFTWARE\\Test", "Value", *c.value);
        std::string text = "before";
        EXPECT_EQ(about.GetKeyValue(core::RegistryValues::HkeyLocalMachine, "SOFTWARE\\Test", "Value", text),
                  c.result);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(registryValues.openCount(), 0u);
    }

    // Zero bytes have no last character to trim: that fails outright, and the key is closed all the same.
    registryValues.set("SOFTWARE\\Test", "Value", V{1, {}});
    std::string text;
    EXPECT_THROW(about.GetKeyValue(core::RegistryValues::HkeyLocalMachine, "SOFTWARE\\Test", "Value", text),
                 core::Failure);
    EXPECT_EQ(registryValues.openCount(), 0u);
}

} // namespace
