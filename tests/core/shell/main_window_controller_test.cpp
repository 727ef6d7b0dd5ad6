#include "core/base/failure.h"
#include "core/shell/main_window_controller.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_network.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_tray.h"

#include <gtest/gtest.h>

#include <map>

using namespace skarpo;
using core::TimeOfDay;

namespace {

class NullRegistry : public core::Registry {
  public:
    void setKeyPath(const std::string& path) override { m_path = path; }
    std::string keyPath() const override { return m_path; }
    std::string readValue(const std::string&) override { return {}; }
    bool writeValue(const std::string&, const std::string&) override { return true; }
    bool valueExists(const std::string&, int) override { return false; }
    void createKey(const std::string&) override {}

  private:
    std::string m_path;
};

class MainWindowTest : public ::testing::Test {
  protected:
    fakes::FakeClock clock{TimeOfDay::fromHms(23, 30, 0)};
    fakes::FakeNetwork network;
    NullRegistry registry;
    fakes::FakeMessageBoxes messages;
    fakes::FakeTray tray;
    fakes::FakeFileSystem files;
    fakes::FakeReporter reporter;
    core::shell::MainWindowController window{
        {clock, network, registry, messages, tray, files, "/opt/skarpo", reporter}};
    core::shell::MainWindow& form = window.form;
};

TEST_F(MainWindowTest, DesignStateBeforeLoading) {
    EXPECT_EQ(form.caption(), "Skarpo");
    EXPECT_TRUE(form.Option1.isSet());
    EXPECT_FALSE(form.Option2.isSet());
    EXPECT_EQ(form.Check1.value() + form.Check2.value() + form.Check3.value() + form.Check4.value(), 0);
    EXPECT_EQ(form.StatusBar1.panelCount(), 4);
    EXPECT_EQ(form.StatusBar1.panel(1).text, "Actif");
    EXPECT_EQ(form.StatusBar1.panel(3).style, core::controls::StatusBar::PanelStyle::Date);
    EXPECT_EQ(form.langue.count(), 1);
    EXPECT_EQ(form.langue[0].caption(), "essai");
    EXPECT_TRUE(form.isPopupOnly(form.mnuicone));
    std::vector<std::string> popup;
    for (int i = 0; i < form.mnuicone.count(); ++i)
        popup.push_back(form.mnuicone.item(i).isSeparator() ? "-" : form.mnuicone.item(i).caption());
    EXPECT_EQ(popup,
              (std::vector<std::string>{"Ouvrir", "-", "Connection immédiate", "Deconnection immédiate", "-",
                                        "Aide", "A propos", "-", "Quitter"}));
}

TEST_F(MainWindowTest, StartUpLeavesEveryControlInItsInitialState) {
    window.Form_Load();

    EXPECT_EQ(form.Label9.caption(), "/opt/skarpo/skarpo");
    EXPECT_EQ(form.StatusBar1.panel(4).text, "t 23:30:00");
    EXPECT_EQ(form.DT2.value().text(), "23:30:00");
    EXPECT_EQ(form.DT1.value().text(), "00:00:00");
    EXPECT_EQ(form.Label3.caption(), "00:00:00");
    EXPECT_FALSE(form.Label6.visible());
    EXPECT_FALSE(form.Label7.visible());
    EXPECT_EQ(form.StatusBar1.panel(2).text, "Déconnecté");
    EXPECT_FALSE(form.Combo1.enabled());
    EXPECT_FALSE(form.Label1.enabled());
    EXPECT_EQ(form.Combo1.entries(),
              (std::vector<std::string>{"30 minutes", "45 minutes", "1 heure", "1 heure 30", "2 heures",
                                        "2 heures 30", "3 heures", "4 heures"}));
    EXPECT_EQ(form.Combo1.text(), "1 heure");
    EXPECT_EQ(form.Combo2.entries(),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(form.Combo2.text(), "1");
    // Step 10 computed the duration mode's stop time although the fixed-time mode is set.
    EXPECT_EQ(form.Label7.caption(), "00:30:00");
    EXPECT_EQ(form.DT3.value().text(), "00:30:00");
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(clock.reads, 1) << "panel 4 and DT2 come from one reading of the clock";
}

TEST_F(MainWindowTest, StepsRunInOrderAndAFailureSkipsTheRestForTheRecovery) {
    std::vector<std::string> ran;
    auto record = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };
    window.steps = {record("parametre"), record("seed"),    record("lecture"), record("menu"),
                    record("select"),    record("langues"), record("tray"),    record("hide"),
                    record("recovery"),  record("tell")};
    form.Check2.setValue(1);
    window.Form_Load();
    EXPECT_EQ(ran, (std::vector<std::string>{"parametre", "seed", "parametre", "lecture", "menu", "select",
                                             "langues", "tray", "hide", "tell"}));

    ran.clear();
    window.steps.seed = [&] {
        ran.push_back("seed fails");
        throw core::Failure("registry");
    };
    window.Form_Load();
    EXPECT_EQ(ran, (std::vector<std::string>{"parametre", "seed fails", "recovery"}));
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_EQ(reporter.lines[0].subsystem, core::Subsystem::Shell);
    EXPECT_EQ(reporter.lines[0].text, "starting up failed: registry");
}

TEST_F(MainWindowTest, DurationModeLoadedFromSettingsIsRecomputedAfterTheFirstLoading) {
    window.steps.parametre = [&] {
        form.Combo1.setText("4 heures");
        form.Option2.setValue(true);
    };
    clock.set(TimeOfDay::fromHms(10, 0, 0));
    window.Form_Load();
    EXPECT_EQ(form.Label7.caption(), "14:00:00");
    EXPECT_TRUE(form.Combo1.enabled());
    EXPECT_FALSE(form.DT1.enabled());
}

TEST(ExecutablePath, JoinsTheFolderAndTheFileName) {
    EXPECT_EQ(core::shell::MainWindowController::executablePath("/opt/tools"), "/opt/tools/skarpo");
    EXPECT_EQ(core::shell::MainWindowController::executablePath("/opt/tools/"), "/opt/tools/skarpo");
    EXPECT_EQ(core::shell::MainWindowController::executablePath("/"), "/skarpo");
}

} // namespace
