// The settings store over the real settings file and autostart entry in a temporary configuration folder,
// driven through the main window's start-up and its save and reset buttons; the failing paths use the fakes.

#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "linux/autostart_entry.h"
#include "linux/settings_file.h"
#include "support/fake_program.h"
#include "support/test_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skarpo {
namespace {

using Box = core::MessageBoxes;
using core::TimeOfDay;
using core::settings::settingsTable;
using test::ConfigFolder;
using test::readBytes;

using test::FakeProgram;

// The program in a folder with a space, the rest faked.
FakeProgram::Options inMyApps() {
    return {.folder = "/opt/my apps", .file = "/opt/my apps/skarpo"};
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    linux::SettingsFile& files() {
        if (!m_files)
            m_files = std::make_unique<linux::SettingsFile>(m_config.settingsFolder());
        return *m_files;
    }

    // A stored text, or "<missing>".
    std::string stored(const std::string& name) {
        const auto values = files().read().values;
        const auto found = values.find(name);
        return found == values.end() ? "<missing>" : found->second;
    }
    // The program the start-at-login entry starts; empty when off or missing.
    std::string startedAtLogin() { return m_autostart.program().toStdString(); }
    void store(const core::settings::SettingsStorage::Values& values) { files().write(values); }

    // A program started over the files, as at login.
    std::unique_ptr<FakeProgram> start() {
        FakeProgram::Options options = inMyApps();
        options.settings = &files();
        options.autostart = &m_autostart;
        auto program = std::make_unique<FakeProgram>(options);
        program->load();
        return program;
    }

    ConfigFolder m_config;
    std::unique_ptr<linux::SettingsFile> m_files;
    linux::AutostartEntry m_autostart{m_config.autostartFolder()};
};

TEST_F(SettingsStoreTest, FirstStartCreatesTheNineDefaultsAndTheWindowShowsThem) {
    ASSERT_FALSE(QFile::exists(m_config.settingsFile()));
    const auto program = start();
    ASSERT_TRUE(program->controller.startupCompleted());

    for (const auto& field : settingsTable())
        EXPECT_EQ(stored(std::string(field.key)), field.defaultText) << field.key;
    EXPECT_EQ(stored("Langu"), "<missing>") << "the language is not seeded";

    const core::shell::MainWindow& form = program->form;
    EXPECT_EQ(form.startAtLogin.value(), 0);
    EXPECT_EQ(form.hideAtStart.value(), 0);
    EXPECT_EQ(form.closingOff.value(), 0);
    EXPECT_EQ(form.warnBeforeStop.value(), 1);
    EXPECT_EQ(form.warningLead.text(), "5");
    EXPECT_TRUE(form.fixedTimeMode.isSet());
    EXPECT_FALSE(form.durationMode.isSet());
    EXPECT_EQ(form.duration.text(), "2 heures");
    EXPECT_EQ(form.stopTime.value().text(), "00:00:00");
    EXPECT_FALSE(QFile::exists(m_config.autostartFile())) << "the start-at-login entry is never seeded";
}

TEST_F(SettingsStoreTest, StartUpNeverOverwritesAStoredValueAndRestoresOneDeletedByHand) {
    store({{"Fois", "douze"}, {"Actif", "oui"}, {"HeureArret", "25:99"}});
    start();
    EXPECT_EQ(stored("Fois"), "douze");
    EXPECT_EQ(stored("Actif"), "oui");
    EXPECT_EQ(stored("HeureArret"), "25:99");
    EXPECT_EQ(stored("Prevenir"), "1");
    EXPECT_EQ(stored("Temps"), "2 Heures");
}

TEST_F(SettingsStoreTest, LoadingUsesWhatItCanReadAndSkipsTheRest) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        std::function<void(const core::shell::MainWindow&)> expect;
    };
    const std::vector<Case> cases = {
        {"a duration matches its entry without regard to case",
         {{"Temps", "2 Heures"}},
         [](const core::shell::MainWindow& f) { EXPECT_EQ(f.duration.text(), "2 heures"); }},
        {"a lead that is no entry keeps the default, and loading goes on",
         {{"Fois", "12"}, {"Heure", "False"}, {"Durée", "True"}},
         [](const core::shell::MainWindow& f) {
             EXPECT_EQ(f.warningLead.text(), "5");
             EXPECT_TRUE(f.durationMode.isSet());
             EXPECT_TRUE(f.duration.enabled()) << "the duration mode's handler ran";
         }},
        {"a check box text that is no number leaves the default",
         {{"Prevenir", "x"}, {"Reduite", "1.5"}},
         [](const core::shell::MainWindow& f) {
             EXPECT_EQ(f.warnBeforeStop.value(), 1);
             EXPECT_EQ(f.hideAtStart.value(), 0);
         }},
        {"a check box other than 0 or 1 is skipped, grayed (2) too",
         {{"Demarrage", "2"}, {"Reduite", "-1"}, {"Actif", "2"}, {"Prevenir", "3"}},
         [](const core::shell::MainWindow& f) {
             EXPECT_EQ(f.startAtLogin.value(), 0);
             EXPECT_EQ(f.hideAtStart.value(), 0);
             EXPECT_EQ(f.closingOff.value(), 0) << "closing stays active, as the status bar says";
             EXPECT_EQ(f.statusBar.panel(1).text, "Actif");
             EXPECT_EQ(f.warnBeforeStop.value(), 1);
         }},
        {"neither mode",
         {{"Heure", "False"}, {"Durée", "False"}},
         [](const core::shell::MainWindow& f) {
             EXPECT_FALSE(f.fixedTimeMode.isSet());
             EXPECT_FALSE(f.durationMode.isSet());
         }},
        {"closing switched off raises its handler",
         {{"Actif", "1"}},
         [](const core::shell::MainWindow& f) {
             EXPECT_EQ(f.closingOff.value(), 1);
             EXPECT_EQ(f.statusBar.panel(1).text, "Inactif");
         }},
        {"a stop time that is no time keeps midnight",
         {{"HeureArret", "25:00:00"}},
         [](const core::shell::MainWindow& f) { EXPECT_EQ(f.stopTime.value().text(), "00:00:00"); }},
        {"a stop time loaded",
         {{"HeureArret", "18:45:30"}},
         [](const core::shell::MainWindow& f) { EXPECT_EQ(f.stopTime.value().text(), "18:45:30"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProgram program(inMyApps());
        for (const auto& [name, text] : c.values)
            program.settings.values[name] = text;
        program.load();
        c.expect(program.form);
    }
}

TEST_F(SettingsStoreTest, SavingAsksFirstThenWritesEveryControlAndTheStartAtLoginEntry) {
    auto program = start();
    core::shell::MainWindow& form = program->form;
    form.startAtLogin.setValue(1);
    form.closingOff.setValue(1);
    form.warningLead.setText("10");
    form.durationMode.setValue(true);
    form.stopTime.setValue(TimeOfDay::fromHms(7, 5, 9));
    const QByteArray before = readBytes(m_config.settingsFile());

    program->messages.answer = Box::Answer::Cancel;
    form.saveButton.click();
    ASSERT_EQ(program->messages.shown.size(), 1u);
    EXPECT_EQ(program->messages.shown[0].text, "Voulez vous enregistrer vos paramètres ?");
    EXPECT_EQ(program->messages.shown[0].title, "Enregistrer les paramètres");
    EXPECT_EQ(program->messages.shown[0].buttons, Box::Buttons::OkCancel);
    EXPECT_EQ(program->messages.shown[0].icon, Box::Icon::Question);
    EXPECT_EQ(readBytes(m_config.settingsFile()), before) << "Cancel writes nothing";
    EXPECT_FALSE(QFile::exists(m_config.autostartFile()));

    program->messages.answer = Box::Answer::Ok;
    form.saveButton.click();
    const std::vector<std::pair<std::string, std::string>> saved = {
        {"Demarrage", "1"}, {"Reduite", "0"},      {"Actif", "1"},
        {"Prevenir", "1"},  {"Fois", "10"},        {"Heure", "False"},
        {"Durée", "True"},  {"Temps", "2 heures"}, {"HeureArret", "07:05:09"}};
    for (const auto& [name, text] : saved)
        EXPECT_EQ(stored(name), text) << name;
    EXPECT_EQ(startedAtLogin(), "/opt/my apps/skarpo");
    EXPECT_TRUE(readBytes(m_config.autostartFile()).contains("Exec=\"/opt/my apps/skarpo\""));

    // Clearing the box keeps the entry but turns it off.
    form.startAtLogin.setValue(0);
    form.saveButton.click();
    EXPECT_EQ(stored("Demarrage"), "0");
    EXPECT_EQ(startedAtLogin(), "");
    const QByteArray entry = readBytes(m_config.autostartFile());
    EXPECT_TRUE(entry.contains("Hidden=true")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("X-GNOME-Autostart-enabled=false")) << entry.toStdString();

    // What was saved is what the next start shows.
    m_files.reset();
    const auto restarted = start();
    EXPECT_EQ(restarted->form.closingOff.value(), 1);
    EXPECT_EQ(restarted->form.warningLead.text(), "10");
    EXPECT_TRUE(restarted->form.durationMode.isSet());
    EXPECT_EQ(restarted->form.stopTime.value().text(), "07:05:09");
}

TEST_F(SettingsStoreTest, ResettingWritesTheDefaultsTurnsStartAtLoginOffAndReloadsButLeavesTheLanguage) {
    store({{"Langu", "English"},
           {"Demarrage", "1"},
           {"Durée", "True"},
           {"Heure", "False"},
           {"Temps", "4 heures"}});
    m_autostart.enable("/opt/my apps/skarpo");
    auto program = start();
    core::shell::MainWindow& form = program->form;
    ASSERT_TRUE(form.durationMode.isSet());
    ASSERT_EQ(form.duration.text(), "4 heures");

    program->messages.answer = Box::Answer::Cancel;
    const QByteArray before = readBytes(m_config.settingsFile());
    form.resetButton.click();
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);
    EXPECT_EQ(program->messages.shown.back().text, "Voulez vous supprimer vos paramètres ?");
    EXPECT_EQ(program->messages.shown.back().title, "Supprimer les paramètres");

    program->messages.answer = Box::Answer::Ok;
    form.resetButton.click();
    for (const auto& field : settingsTable())
        EXPECT_EQ(stored(std::string(field.key)), field.defaultText) << field.key;
    EXPECT_EQ(stored("Langu"), "English");
    EXPECT_EQ(startedAtLogin(), "");
    EXPECT_TRUE(readBytes(m_config.autostartFile()).contains("Hidden=true"));
    // Reloaded with the handlers running: the fixed-time mode disables the duration list again.
    EXPECT_TRUE(form.fixedTimeMode.isSet());
    EXPECT_FALSE(form.duration.enabled());
    EXPECT_EQ(form.duration.text(), "2 heures");
    EXPECT_EQ(form.durationStopTime.caption(), "12:00:00")
        << "the duration's stop time was recomputed at 10:00:00";
}

// A save writes its values in one write, then the start-at-login entry; a reset likewise, and shows the
// defaults only once both are done.
TEST(SettingsStoreFailures, SavingAndResettingStopAtTheFailingStep) {
    {
        FakeProgram program(inMyApps());
        program.load();
        program.form.startAtLogin.setValue(1);
        program.form.warningLead.setText("9");
        program.settings.failOn = "write*";
        program.form.saveButton.click();
        EXPECT_EQ(program.settings.value("Fois"), "5") << "no value is written";
        EXPECT_TRUE(program.autostart.calls.empty());

        program.settings.failOn.clear();
        program.autostart.fails = true;
        program.form.saveButton.click();
        EXPECT_EQ(program.settings.value("Fois"), "9") << "the values before the entry stay written";
    }
    {
        FakeProgram program(inMyApps());
        program.settings.values["HeureArret"] = "05:00:00";
        program.load();
        program.autostart.fails = true;
        program.form.resetButton.click();
        EXPECT_EQ(program.settings.value("HeureArret"), "00:00:00");
        EXPECT_EQ(program.form.stopTime.value().text(), "05:00:00") << "a reset that failed does not reload";
    }
}

TEST(SettingsStoreFailures, SavingOrResettingThatFailsSaysWhatAndWhereInTheCurrentLanguageAndLogsWhy) {
    struct Case {
        const char* name;
        std::function<void(core::shell::MainWindow&)> click;
        bool entryFails; // else the settings' write
        const char* code;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"a save stopped at its values", [](core::shell::MainWindow& f) { f.saveButton.click(); }, false,
         "C153",
         "saving the settings failed: failing on purpose: write Actif=0 Demarrage=0 Durée=False Fois=5 "
         "Heure=True HeureArret=00:00:00 Prevenir=1 Reduite=0 Temps=2 heures"},
        {"a save stopped at the start-at-login entry",
         [](core::shell::MainWindow& f) { f.saveButton.click(); }, true, "C153",
         "saving the settings failed: failing on purpose: disable"},
        {"a reset", [](core::shell::MainWindow& f) { f.resetButton.click(); }, false, "C154",
         "resetting the settings failed: failing on purpose: write Actif=0 Demarrage=0 Durée=0 Fois=5 "
         "Heure=1 "
         "HeureArret=00:00:00 Prevenir=1 Reduite=0 Temps=2 Heures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProgram program(inMyApps());
        program.load();
        ASSERT_TRUE(program.messages.shown.empty());
        const auto fail = [&](bool fails) {
            program.settings.failOn = fails && !c.entryFails ? "write*" : "";
            program.autostart.fails = fails && c.entryFails;
        };
        const std::string where = c.entryFails ? program.autostart.where : program.settings.where;
        fail(true);
        c.click(program.form);
        // The question, then one box that says it.
        ASSERT_EQ(program.messages.shown.size(), 2u);
        EXPECT_EQ(program.messages.shown[1].text, core::i18n::builtInText(c.code) + "\n" + where);
        EXPECT_EQ(program.messages.shown[1].title, "Skarpo");
        EXPECT_EQ(program.messages.shown[1].buttons, Box::Buttons::Ok);
        EXPECT_EQ(program.messages.shown[1].icon, Box::Icon::Stop);
        EXPECT_EQ(program.reporter.of(core::Subsystem::Settings), std::vector<std::string>{c.log});

        // In the language in use.
        program.controller.catalog.load({std::string(c.code) + "=Could not write to:"});
        c.click(program.form);
        ASSERT_EQ(program.messages.shown.size(), 4u);
        EXPECT_EQ(program.messages.shown[3].text, "Could not write to:\n" + where);

        // A cancelled question and a write that works are not spoken of.
        program.messages.answer = Box::Answer::Cancel;
        c.click(program.form);
        program.messages.answer = Box::Answer::Ok;
        fail(false);
        c.click(program.form);
        EXPECT_EQ(program.messages.shown.size(), 6u);
    }
}

TEST(SettingsStoreFailures, SeedingThatFailsStartsOnWhatCanBeReadAndTheDefaultsAndSaysSoOnceInTheLanguage) {
    FakeProgram program(inMyApps());
    program.settings.values = {
        {"Prevenir", "0"}, {"Temps", "4 heures"}, {"Heure", "0"}, {"Durée", "1"}, {"Langu", "English"}};
    program.settings.failOn = "write*";
    program.files.files["/opt/my apps/skarpolanguage.ini"] =
        "[Français]\nC113=Langue\n[English]\nC113=Language\nC155=Started on the defaults; file left as is:\n";
    program.load();

    // Start-up ran to its end: the icon, the language menu, the texts of the stored language.
    EXPECT_TRUE(program.controller.startupCompleted());
    EXPECT_EQ(program.tray.calls, std::vector<std::string>{"show skarpo Skarpo"});
    EXPECT_EQ(program.form.languageEntries.count(), 2);
    EXPECT_EQ(program.form.languageMenu.caption(), "Language");
    // What was stored, and the defaults for the rest.
    const core::shell::MainWindow& form = program.form;
    EXPECT_EQ(form.warnBeforeStop.value(), 0);
    EXPECT_TRUE(form.durationMode.isSet());
    EXPECT_EQ(form.duration.text(), "4 heures");
    EXPECT_EQ(form.warningLead.text(), "5");
    EXPECT_EQ(form.startAtLogin.value(), 0);
    EXPECT_EQ(form.stopTime.value().text(), "00:00:00");
    EXPECT_EQ(program.settings.value("Fois"), "<missing>");

    ASSERT_EQ(program.messages.shown.size(), 1u);
    EXPECT_EQ(program.messages.shown[0].text,
              "Started on the defaults; file left as is:\n" + program.settings.where);
    EXPECT_EQ(program.messages.shown[0].title, "Skarpo");
    EXPECT_EQ(program.messages.shown[0].buttons, Box::Buttons::Ok);
    EXPECT_EQ(program.messages.shown[0].icon, Box::Icon::Warning);
    EXPECT_EQ(program.reporter.of(core::Subsystem::Settings),
              std::vector<std::string>{"completing the stored settings failed: failing on purpose: write "
                                       "Actif=0 Demarrage=0 Fois=5 HeureArret=00:00:00 Reduite=0"});

    program.controller.steps.tellSeedingFailure();
    EXPECT_EQ(program.messages.shown.size(), 1u) << "told once";
}

// The real settings file in the two states that cannot be read: a folder where it should be, and a file that
// the user may not read (checked as an ordinary user: root reads anything).
TEST_F(SettingsStoreTest, AnUnreadableFileOrAFolderInItsPlaceStartsOnTheDefaultsSaysSoOnceAndIsNeverTouched) {
    auto check = [&](const std::function<void()>& expectUntouched) {
        const auto program = start();
        EXPECT_TRUE(program->controller.startupCompleted());
        EXPECT_EQ(program->tray.calls, std::vector<std::string>{"show skarpo Skarpo"}) << "the icon is there";
        const core::shell::MainWindow& form = program->form;
        EXPECT_EQ(form.warnBeforeStop.value(), 1);
        EXPECT_EQ(form.warningLead.text(), "5");
        EXPECT_TRUE(form.fixedTimeMode.isSet());
        EXPECT_EQ(form.duration.text(), "2 heures");
        ASSERT_EQ(program->messages.shown.size(), 1u);
        EXPECT_EQ(program->messages.shown[0].text,
                  core::i18n::builtInText("C155") + "\n" + m_config.settingsFile().toStdString());
        EXPECT_EQ(program->messages.shown[0].title, "Skarpo");
        EXPECT_FALSE(program->reporter.of(core::Subsystem::Settings).empty());
        expectUntouched();

        // Saving cannot replace it either, and says where.
        program->form.warningLead.setText("9");
        program->form.saveButton.click();
        ASSERT_EQ(program->messages.shown.size(), 3u);
        EXPECT_EQ(program->messages.shown[2].text,
                  core::i18n::builtInText("C153") + "\n" + m_config.settingsFile().toStdString());
        expectUntouched();
        EXPECT_EQ(QDir(m_config.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"skarpo.conf"})
            << "no copy, no lock left beside it";
    };

    QDir().mkpath(m_config.settingsFile());
    check([&] { EXPECT_TRUE(QFileInfo(m_config.settingsFile()).isDir()); });
    QDir(m_config.settingsFile()).removeRecursively();
    m_files.reset(); // its private folder goes while it may

    const QByteArray bytes = "[Skarpo]\nFois=7\n";
    test::whileUnreadable(m_config.settingsFile(), bytes, [&] {
        check([&] { EXPECT_EQ(QFileInfo(m_config.settingsFile()).size(), bytes.size()); });
    });
}

// A file with lines QSettings cannot read: start-up takes what it can read, the defaults for the rest, says
// so and leaves the file as it is; only the user's save rebuilds it, keeping the file as it was beside it.
TEST_F(SettingsStoreTest, AFileWithUnreadableLinesIsLeftAsItIsUntilTheUserSaves) {
    QDir().mkpath(m_config.settingsFolder());
    const QByteArray bytes = "[HKEY_LOCAL_MACHINE]\nsoftware\\Skarpo\\Fois=7\nsoftware\\Skarpo\\Actif=1\n"
                             "a line someone typed\n\x89PNG\r\n";
    test::writeBytes(m_config.settingsFile(), bytes);
    const auto others = [&] {
        return QDir(m_config.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };

    auto program = start();
    EXPECT_TRUE(program->controller.startupCompleted());
    const core::shell::MainWindow& form = program->form;
    EXPECT_EQ(form.warningLead.text(), "7");
    EXPECT_EQ(form.closingOff.value(), 1);
    EXPECT_EQ(form.warnBeforeStop.value(), 1);
    EXPECT_TRUE(form.fixedTimeMode.isSet());
    ASSERT_EQ(program->messages.shown.size(), 1u);
    EXPECT_EQ(program->messages.shown[0].text,
              core::i18n::builtInText("C155") + "\n" + m_config.settingsFile().toStdString());
    EXPECT_EQ(readBytes(m_config.settingsFile()), bytes);
    EXPECT_EQ(others(), QStringList{"skarpo.conf"});

    program->form.saveButton.click();
    EXPECT_EQ(program->messages.shown.size(), 2u) << "the question only";
    EXPECT_EQ(stored("Fois"), "7");
    EXPECT_EQ(stored("Prevenir"), "1");
    const QStringList copies = QDir(m_config.settingsFolder()).entryList({"skarpo.conf.bad-*"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(m_config.settingsFolder() + "/" + copies[0]), bytes);
}

// A full disk, as far as this process's writes can tell: every write of a larger file fails.
TEST_F(SettingsStoreTest, ASaveOrAResetThatCannotBeWrittenLeavesTheFileByteForByteAndSaysWhere) {
    store({{"Temps", "1h"}}); // no entry: the list keeps the default
    auto program = start();
    core::shell::MainWindow& form = program->form;
    const QByteArray before = readBytes(m_config.settingsFile());
    const std::string where = m_config.settingsFile().toStdString();
    {
        test::FileSizeLimit limit(before.size());
        form.warningLead.setText("10"); // one character longer than the stored "5"
        form.saveButton.click();
        form.resetButton.click(); // "2 Heures" is longer than "1h"
    }
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);
    ASSERT_EQ(program->messages.shown.size(), 4u);
    EXPECT_EQ(program->messages.shown[1].text, core::i18n::builtInText("C153") + "\n" + where);
    EXPECT_EQ(program->messages.shown[3].text, core::i18n::builtInText("C154") + "\n" + where);
    EXPECT_EQ(form.warningLead.text(), "10") << "a reset that failed does not reload";
    const auto log = program->reporter.of(core::Subsystem::Settings);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].rfind("saving the settings failed: cannot prepare the settings", 0), 0u)
        << log[log.size() - 2];
    EXPECT_EQ(log.back().rfind("resetting the settings failed: cannot prepare the settings", 0), 0u)
        << log.back();

    // The start-at-login entry names its own file.
    QDir().mkpath(m_config.autostartFile());
    form.startAtLogin.setValue(1);
    form.saveButton.click();
    EXPECT_EQ(stored("Fois"), "10") << "the values before it were saved";
    ASSERT_EQ(program->messages.shown.size(), 6u);
    EXPECT_EQ(program->messages.shown[5].text,
              core::i18n::builtInText("C153") + "\n" + m_config.autostartFile().toStdString());
}

// The settings file as the earlier version left it: the first start shows every value, the stored language
// included, and brings the file over to the new layout, keeping the original beside it.
TEST_F(SettingsStoreTest, AFileOfTheEarlierLayoutIsTakenOverAtTheFirstStart) {
    QDir().mkpath(m_config.settingsFolder());
    const QByteArray original = readBytes(LINUX_TEST_DIR "/data/old_layout_skarpo.conf");
    test::writeBytes(m_config.settingsFile(), original);
    const auto program = start();
    const core::shell::MainWindow& form = program->form;
    EXPECT_EQ(form.startAtLogin.value(), 1);
    EXPECT_EQ(form.hideAtStart.value(), 1);
    EXPECT_EQ(form.closingOff.value(), 1);
    EXPECT_EQ(form.warnBeforeStop.value(), 0);
    EXPECT_EQ(form.warningLead.text(), "7");
    EXPECT_TRUE(form.durationMode.isSet());
    EXPECT_EQ(form.duration.text(), "3 heures");
    EXPECT_EQ(form.stopTime.value().text(), "21:45:30");
    EXPECT_TRUE(program->messages.shown.empty());

    const QByteArray migrated = readBytes(m_config.settingsFile());
    EXPECT_TRUE(migrated.startsWith("[Skarpo]\n")) << migrated.toStdString();
    EXPECT_TRUE(migrated.contains("\nLangu=English\n")) << migrated.toStdString();
    const QStringList copies = QDir(m_config.settingsFolder()).entryList({"skarpo.conf.old-layout-*"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(m_config.settingsFolder() + "/" + copies[0]), original);

    // The next start reads the new file as it is, and leaves it as it is.
    m_files.reset();
    const auto restarted = start();
    EXPECT_EQ(restarted->form.warningLead.text(), "7");
    EXPECT_EQ(readBytes(m_config.settingsFile()), migrated);
}

} // namespace
} // namespace skarpo
