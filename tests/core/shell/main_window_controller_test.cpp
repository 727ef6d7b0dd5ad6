/*
 * Tests the main window controller's start-up through FakeProgram with the fake clock fixed at
 * 23:30:00. The tests cover the designed state before load(), the state every control is in after
 * load(), and the order in which controller.steps run. They also check that a thrown error skips
 * the remaining steps and runs only the recovery step. The last test checks that a duration mode
 * set while settings load is recomputed from the clock.
 */
#include "core/base/failure.h"
#include "support/fake_program.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace skarpo;
using core::TimeOfDay;

namespace {

// The main window before and after its start-up, with nothing stored.
class MainWindowTest : public ::testing::Test, public test::FakeProgram {
  protected:
    // The fixed clock makes every time-derived caption below predictable: panel 4, the countdown,
    // and the duration stop time all start from 23:30:00.
    MainWindowTest() : FakeProgram({.clock = TimeOfDay::fromHms(23, 30, 0), .folder = "/opt/skarpo"}) {
        settings.stores = false;
    }
};

TEST_F(MainWindowTest, DesignStateBeforeLoading) {
    EXPECT_EQ(form.caption(), "Skarpo");
    EXPECT_TRUE(form.fixedTimeMode.isSet());
    EXPECT_FALSE(form.durationMode.isSet());
    // Summing the four check boxes tests them all in one comparison: any box left set makes the
    // sum positive.
    EXPECT_EQ(form.startAtLogin.value() + form.hideAtStart.value() + form.warnBeforeStop.value() +
                  form.closingOff.value(),
              0);
    // Panels are addressed from 1: with a count of 4, the tests use panel(1) to panel(4).
    EXPECT_EQ(form.statusBar.panelCount(), 4);
    EXPECT_EQ(form.statusBar.panel(1).text, "Actif");
    EXPECT_EQ(form.statusBar.panel(3).style, core::controls::StatusBar::PanelStyle::Date);
    EXPECT_EQ(form.languageEntries.count(), 1);
    EXPECT_EQ(form.languageEntries[0].caption(), "essai");
    EXPECT_TRUE(form.isPopupOnly(form.trayMenu));
    std::vector<std::string> popup;
    // Separators become "-" so the whole pop-up layout, including where the separators fall,
    // compares as one vector.
    for (int i = 0; i < form.trayMenu.count(); ++i)
        popup.push_back(form.trayMenu.item(i).isSeparator() ? "-" : form.trayMenu.item(i).caption());
    EXPECT_EQ(popup,
              (std::vector<std::string>{"Ouvrir", "-", "Connection immédiate", "Deconnection immédiate", "-",
                                        "Aide", "A propos", "-", "Quitter"}));
}

TEST_F(MainWindowTest, StartUpLeavesEveryControlInItsInitialState) {
    load();

    // Panel 4 shows the single clock reading with a "t " prefix.
    EXPECT_EQ(form.statusBar.panel(4).text, "t 23:30:00");
    ASSERT_TRUE(controller.status.shownTime());
    EXPECT_EQ(controller.status.shownTime()->timeOfDay.text(), "23:30:00");
    EXPECT_EQ(form.stopTime.value().text(), "00:00:00");
    EXPECT_EQ(form.countdown.caption(), "00:00:00");
    EXPECT_FALSE(form.durationStopTimeLabel.visible());
    EXPECT_FALSE(form.durationStopTime.visible());
    EXPECT_EQ(form.statusBar.panel(2).text, "Déconnecté");
    EXPECT_FALSE(form.duration.enabled());
    EXPECT_FALSE(form.durationLabel.enabled());
    // The duration list and its default come from load(); before load() the list is disabled along
    // with its label.
    EXPECT_EQ(form.duration.entries(),
              (std::vector<std::string>{"30 minutes", "45 minutes", "1 heure", "1 heure 30", "2 heures",
                                        "2 heures 30", "3 heures", "4 heures"}));
    EXPECT_EQ(form.duration.text(), "2 heures") << "the default";
    EXPECT_EQ(form.warningLead.entries(),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(form.warningLead.text(), "5") << "the default";
    // Loading the duration computed the duration mode's stop time although the fixed-time mode is set.
    EXPECT_EQ(form.durationStopTime.caption(), "01:30:00");
    // Worked: 23:30:00 plus the default "2 heures" is 25:30, which wraps past midnight to
    // 01:30:00. The caption and the plan's durationStop agree.
    EXPECT_EQ(controller.modes.plan().durationStop.text(), "01:30:00");
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(clock.reads, 1)
        << "panel 4 and the time the closing counts from come from one reading of the clock";
}

TEST_F(MainWindowTest, StepsRunInOrderAndAFailureSkipsTheRestForTheRecovery) {
    std::vector<std::string> ran;
    // Each recorded step captures its own name by value, while all steps share ran by reference,
    // so ran shows the exact running order.
    auto record = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };
    controller.steps = {record("loadSettings"), record("readLanguageNames"), record("menu"),
                        record("select"),       record("applyWindowTexts"),  record("tray"),
                        record("hide"),         record("recovery"),          record("tell")};
    // With hideAtStart set, the successful run is expected to include the "hide" step.
    form.hideAtStart.setValue(1);
    load();
    // On success every step except recovery runs, in the listed order.
    EXPECT_EQ(ran, (std::vector<std::string>{"loadSettings", "readLanguageNames", "menu", "select",
                                             "applyWindowTexts", "tray", "hide", "tell"}));

    ran.clear();
    controller.steps.loadSettings = [&] {
        ran.push_back("loadSettings fails");
        // A core::Failure in the first step ends start-up at once. Only recovery runs after it,
        // and one Shell line is reported: "starting up failed: " followed by the failure's text.
        throw core::Failure("settings");
    };
    load();
    EXPECT_EQ(ran, (std::vector<std::string>{"loadSettings fails", "recovery"}));
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_EQ(reporter.lines[0].subsystem, core::Subsystem::Shell);
    EXPECT_EQ(reporter.lines[0].text, "starting up failed: settings");

    // An error the program does not foresee ends start-up the same way.
    ran.clear();
    // loadSettings is restored so the failure now comes from the second step, which shows that
    // steps before the failing one still run.
    controller.steps.loadSettings = record("loadSettings");
    controller.steps.readLanguageNames = [&] {
        ran.push_back("readLanguageNames fails");
        // std::out_of_range is not a core::Failure, yet it must end start-up the same way, going
        // straight to recovery.
        throw std::out_of_range("index");
    };
    load();
    EXPECT_EQ(ran, (std::vector<std::string>{"loadSettings", "readLanguageNames fails", "recovery"}));
}

TEST_F(MainWindowTest, DurationModeLoadedFromSettingsIsRecomputedAfterTheFirstLoading) {
    // Setting the duration mode inside loadSettings stands for stored settings. The stop time must
    // be recomputed after this step, not only at the first loading of the duration.
    controller.steps.loadSettings = [&] {
        form.duration.setText("4 heures");
        form.durationMode.setValue(true);
    };
    // Worked: at 10:00:00 with "4 heures" the duration stop time is 14:00:00.
    clock.set(TimeOfDay::fromHms(10, 0, 0));
    load();
    EXPECT_EQ(form.durationStopTime.caption(), "14:00:00");
    // Duration mode enables the duration list and disables the fixed stop time.
    EXPECT_TRUE(form.duration.enabled());
    EXPECT_FALSE(form.stopTime.enabled());
}

} // namespace
