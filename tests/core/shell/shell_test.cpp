#include "core/base/failure.h"
#include "core/shell/program.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_network.h"
#include "fakes/fake_registry_values.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_tray.h"
#include "fakes/fake_window_system.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace skarpo;
using core::MessageAnswer;

namespace {

class NullRegistry : public core::Registry {
  public:
    void setKeyPath(const std::string& path) override { m_path = path; }
    std::string keyPath() const override { return m_path; }
    std::string readValue(const std::string&) override { return {}; }
    bool writeValue(const std::string&, const std::string&) override { return true; }
    bool valueExists(const std::string&, int) override { return true; }
    void createKey(const std::string&) override {}

  private:
    std::string m_path;
};

class ShellTest : public ::testing::Test {
  protected:
    ShellTest() {
        network.state.online = true;
        network.state.flags = core::LinkModem;
    }

    fakes::FakeClock clock{core::TimeOfDay::fromHms(21, 0, 0)};
    fakes::FakeNetwork network;
    NullRegistry registry;
    fakes::FakeMessageBoxes messages;
    fakes::FakeTray tray;
    fakes::FakeFileSystem files;
    fakes::FakeWindowSystem windows;
    fakes::FakeDesktop desktop;
    fakes::FakeRegistryValues registryValues;
    fakes::FakeReporter reporter;
    core::shell::Program program{{clock, network, registry, messages, tray, files, "/usr/bin", reporter},
                                 {desktop, registryValues},
                                 windows};
    core::shell::MainWindow& form = program.main.form;
};

TEST_F(ShellTest, TrayRecordIsTheEightyEightByteRecord) {
    program.start();
    ASSERT_EQ(tray.calls.size(), 1u);
    EXPECT_EQ(tray.calls[0].message, core::NimAdd);
    const auto& b = tray.calls[0].data.bytes;
    auto u32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
    EXPECT_EQ(u32(0), 88u);
    EXPECT_EQ(u32(4), form.handle());
    EXPECT_EQ(u32(8), 1u);
    EXPECT_EQ(u32(12), 7u);
    EXPECT_EQ(u32(16), 512u);
    EXPECT_EQ(u32(20), core::shell::TrayIcon::IconHandle);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[24]), 64),
              std::string("Skarpo") + '\0' + std::string(57, ' '));

    form.close();
    ASSERT_EQ(tray.calls.size(), 2u);
    EXPECT_EQ(tray.calls[1].message, core::NimDelete);
    EXPECT_EQ(tray.calls[1].data.bytes, tray.calls[0].data.bytes) << "the same record names the icon";
    EXPECT_EQ(windows.quits, 1) << "the last window closed";
}

TEST_F(ShellTest, FailedStartUpAddsNoIconAndRemovesNothing) {
    program.main.steps.lecture = [] { throw core::Failure("language file"); };
    program.start();
    EXPECT_TRUE(tray.calls.empty());
    EXPECT_TRUE(form.visible());
    form.close();
    EXPECT_TRUE(tray.calls.empty());
}

TEST_F(ShellTest, LeftButtonUpOverTheIconOpensThePopUpAndNothingElseDoes) {
    program.start();
    struct Case {
        double pixels;
        bool opens;
    };
    for (const Case& c : {Case{514, true}, Case{513.5, true}, Case{514.5, true}, Case{515.5, false},
                          Case{517, false}, Case{515, false}, Case{512, false}, Case{513, false}}) {
        windows.requests.clear();
        form.onMouseMove(c.pixels * form.twipsPerPixelX);
        EXPECT_EQ(windows.requests, c.opens ? (std::vector<std::string>{"front Form1", "popup mnuicone"})
                                            : std::vector<std::string>{})
            << c.pixels;
    }
}

TEST_F(ShellTest, HidingAndShowingKeepEverything) {
    program.start();
    form.Check3.setValue(1);
    form.Command3.click();
    EXPECT_FALSE(form.visible());
    form.Timer1.tick(); // supervision goes on unseen
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Connecté");
    form.ouvrir.click();
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(form.Check3.value(), 1);

    form.setState(core::controls::Window::State::Minimised);
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(tray.calls.size(), 1u) << "the icon stays";
    program.showMainWindow(); // a second start of the program
    EXPECT_TRUE(form.visible());
}

TEST_F(ShellTest, StartUpWithCheck2HidesTheWindowAndKeepsTheIcon) {
    form.Check2.setValue(1);
    program.start();
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(tray.calls.size(), 1u);
    EXPECT_EQ(windows.presented, std::vector<std::string>{"Form1"});
}

TEST_F(ShellTest, QuitAsksFirstAndCancelChangesNothing) {
    program.start();
    int helpClosed = 0;
    program.main.commands.closeHelp = [&] { ++helpClosed; };
    messages.answer = MessageAnswer::Cancel;
    form.quitter.click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Voulez vous vraiment quitter ?");
    EXPECT_EQ(messages.shown[0].title, "Quitter Skarpo");
    EXPECT_EQ(messages.shown[0].style, 33);
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(tray.calls.size(), 1u);

    form.List2.addItem("C131=Really quit?");
    form.List2.addItem("C132=Quit Skarpo");
    messages.answer = MessageAnswer::Ok;
    form.quit.click(); // the pop-up entry runs the same command
    EXPECT_EQ(messages.shown[1].text, "Really quit?");
    EXPECT_EQ(messages.shown[1].title, "Quit Skarpo");
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(helpClosed, 1);
    EXPECT_EQ(tray.calls.back().message, core::NimDelete);
}

TEST_F(ShellTest, ConnectNowAsksToDialAndRecomputesTheStopTimeAtOnce) {
    program.start();
    clock.set(core::TimeOfDay::fromHms(18, 0, 0));
    form.Timer2.tick();
    form.connect.click();
    EXPECT_EQ(network.dials, 1);
    EXPECT_EQ(form.Label7.caption(), "19:00:00") << "fixed-time mode all the same";
    clock.set(core::TimeOfDay::fromHms(19, 0, 0));
    form.Timer2.tick();
    form.conec.click(); // the pop-up entry runs the same command
    EXPECT_EQ(network.dials, 2);
    EXPECT_EQ(form.Label7.caption(), "20:00:00");
}

TEST_F(ShellTest, AConnectionChangeShowsInPanelTwoWithoutWaitingForATick) {
    program.start();
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Connecté");
    network.change({false, 0}, std::nullopt);
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Déconnecté");
    network.change({true, core::LinkLan}, std::nullopt);
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Connecté") << "the system's word, until the web check answers";
    network.change({true, core::LinkLan}, false);
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Déconnecté");
}

TEST_F(ShellTest, DisconnectNowAsksEvenWhenOffline) {
    program.start();
    network.state.online = false;
    const std::string panel = form.StatusBar1.panel(2).text;
    form.deconnect.click();
    form.deconec.click();
    EXPECT_EQ(network.hangUps, 2);
    EXPECT_EQ(form.StatusBar1.panel(2).text, panel) << "the next supervision tick shows the new state";
}

} // namespace
