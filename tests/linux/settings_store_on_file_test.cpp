// The settings store over the real settings file and autostart entry in a temporary configuration folder,
// driven through the application's start-up and its save and reset commands; the failing paths use the fakes.

#include "core/app/application.h"
#include "core/i18n/builtin_texts.h"
#include "core/settings/settings.h"
#include "linux/autostart_entry.h"
#include "linux/settings_file.h"
#include "support/fake_program.h"
#include "support/test_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skarpo {
namespace {

using Box = core::MessageBoxes;
using core::TimeOfDay;
using core::app::Application;
using core::settings::ClosingMode;
using core::settings::settingsTable;
using test::ConfigFolder;
using test::FakeProgram;
using test::readBytes;

// The program in a folder with a space, the rest faked.
FakeProgram::Options inMyApps() {
    // The program file lies inside its folder, and the space in the path is why the save test
    // expects the start-at-login entry's Exec line to quote it.
    return {.folder = "/opt/my apps", .file = "/opt/my apps/skarpo"};
}

// The settings being edited on one line, so that a table of cases and a failure both read at a glance.
std::string described(const core::settings::Settings& s) {
    // Any mode other than FixedTime and Duration prints as "none", which is how the neither-mode
    // case shows up in the tables below.
    const char* mode = s.mode == ClosingMode::FixedTime  ? "fixed"
                       : s.mode == ClosingMode::Duration ? "duration"
                                                         : "none";
    // Each bool goes through std::to_string as an int, so true prints "1" and false "0". The
    // fields keep this fixed order so that whole lines compare as strings, for example "login=0
    // hide=0 off=0 warn=1 ...".
    return "login=" + std::to_string(s.startAtLogin) + " hide=" + std::to_string(s.hideAtStart) +
           " off=" + std::to_string(s.closingOff) + " warn=" + std::to_string(s.warnBeforeStop) +
           " lead=" + std::to_string(s.warningLead) + " mode=" + mode +
           " minutes=" + std::to_string(s.durationMinutes) + " stop=" + s.stopTime.text();
}
// The described form of the settings a start with nothing stored loads. Cases that should change
// nothing compare against it.
const std::string Defaults = "login=0 hide=0 off=0 warn=1 lead=5 mode=fixed minutes=120 stop=00:00:00";

// Fixture over a fresh configuration folder with a real settings file and start-at-login entry.
// m_config is declared before m_autostart, so the entry's initializer can already ask it for the
// autostart folder.
class SettingsStoreTest : public ::testing::Test {
  protected:
    // Created on first use. Tests reset m_files to drop the object, and the next call builds a new
    // one that reads the disk afresh, as a restarted program would.
    linux::SettingsFile& files() {
        if (!m_files)
            m_files = std::make_unique<linux::SettingsFile>(m_config.settingsFolder());
        return *m_files;
    }

    // A stored text, or "<missing>".
    std::string stored(const std::string& name) {
        // read() runs on every call, so each lookup reflects what the file object reads now, after
        // any save or reset.
        const auto values = files().read().values;
        const auto found = values.find(name);
        // "<missing>" keeps an absent name apart from a name stored with an empty text.
        return found == values.end() ? "<missing>" : found->second;
    }
    // The program the start-at-login entry starts; empty when off or missing.
    std::string startedAtLogin() { return m_autostart.program().toStdString(); }
    // All given values go in one write, before start(), so start-up finds them already stored.
    void store(const core::settings::SettingsStorage::Values& values) { files().write(values); }

    // A program started over the files, as at login.
    std::unique_ptr<FakeProgram> start() {
        // The program gets pointers to the fixture's file and entry, so the fixture must outlive
        // every program it starts.
        FakeProgram::Options options = inMyApps();
        options.settings = &files();
        options.autostart = &m_autostart;
        auto program = std::make_unique<FakeProgram>(options);
        // Runs the start-up, including seeding and loading, before the program is handed back.
        program->start();
        return program;
    }

    // Created first, so the file and entry below can take their folders from it.
    ConfigFolder m_config;
    std::unique_ptr<linux::SettingsFile> m_files;
    linux::AutostartEntry m_autostart{m_config.autostartFolder()};
};

// With no file at all, start-up writes the default text of every row of settingsTable(). It writes
// neither the language nor a start-at-login entry.
TEST_F(SettingsStoreTest, FirstStartCreatesTheNineDefaultsAndTheWindowShowsThem) {
    ASSERT_FALSE(QFile::exists(m_config.settingsFile()));
    const auto program = start();
    ASSERT_TRUE(program->app.startupCompleted());

    for (const auto& field : settingsTable())
        EXPECT_EQ(stored(std::string(field.key)), field.defaultText) << field.key;
    EXPECT_EQ(stored("Langu"), "<missing>") << "the language is not seeded";
    EXPECT_EQ(described(program->app.settings()), Defaults);
    EXPECT_FALSE(QFile::exists(m_config.autostartFile())) << "the start-at-login entry is never seeded";
}

// Start-up only adds names that are absent. Texts it cannot use, such as "douze" or "25:99", stay
// as stored. The two names not stored come back with their default texts, "1" and "2 Heures".
TEST_F(SettingsStoreTest, StartUpNeverOverwritesAStoredValueAndRestoresOneDeletedByHand) {
    store({{"Fois", "douze"}, {"Actif", "oui"}, {"HeureArret", "25:99"}});
    start();
    EXPECT_EQ(stored("Fois"), "douze");
    EXPECT_EQ(stored("Actif"), "oui");
    EXPECT_EQ(stored("HeureArret"), "25:99");
    EXPECT_EQ(stored("Prevenir"), "1");
    EXPECT_EQ(stored("Temps"), "2 Heures");
}

// Runs on the fake store rather than the real file. Each case gets a fresh program, so no case
// sees another's values.
TEST_F(SettingsStoreTest, LoadingUsesWhatItCanReadAndSkipsTheRest) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        std::string settings;
        // The closing's status panel follows what was loaded.
        std::string panel1 = "Actif";
    };
    // For example, "3 HEURES" matches the 3-hour entry and gives minutes=180. "Fois"="12" is no
    // lead entry, so lead stays 5, yet the Heure and Durée texts after it still switch the mode to
    // duration.
    const std::vector<Case> cases = {
        {"a duration matches its entry without regard to case",
         {{"Temps", "3 HEURES"}},
         "login=0 hide=0 off=0 warn=1 lead=5 mode=fixed minutes=180 stop=00:00:00"},
        {"a lead that is no entry keeps the default, and loading goes on",
         {{"Fois", "12"}, {"Heure", "False"}, {"Durée", "True"}},
         "login=0 hide=0 off=0 warn=1 lead=5 mode=duration minutes=120 stop=00:00:00"},
        {"a check box text that is no number leaves the default",
         {{"Prevenir", "x"}, {"Reduite", "1.5"}},
         Defaults},
        {"a check box other than 0 or 1 is skipped",
         {{"Demarrage", "2"}, {"Reduite", "-1"}, {"Actif", "2"}, {"Prevenir", "3"}},
         Defaults},
        {"neither mode",
         {{"Heure", "False"}, {"Durée", "False"}},
         "login=0 hide=0 off=0 warn=1 lead=5 mode=none minutes=120 stop=00:00:00"},
        {"closing switched off",
         {{"Actif", "1"}},
         "login=0 hide=0 off=1 warn=1 lead=5 mode=fixed minutes=120 stop=00:00:00",
         "Inactif"},
        {"a stop time that is no time keeps midnight", {{"HeureArret", "25:00:00"}}, Defaults},
        {"a stop time loaded",
         {{"HeureArret", "18:45:30"}},
         "login=0 hide=0 off=0 warn=1 lead=5 mode=fixed minutes=120 stop=18:45:30"},
    };
    // SCOPED_TRACE adds the case's name to any failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProgram program(inMyApps());
        for (const auto& [name, text] : c.values)
            program.store(name, text);
        program.start();
        EXPECT_EQ(described(program.app.settings()), c.settings);
        // Panel 1 shows "Actif" unless the loaded settings switch closing off, which gives
        // "Inactif".
        EXPECT_EQ(program.app.panel(1), c.panel1);
    }
}

// Every save asks first. Cancel leaves both files byte for byte, and Ok writes all nine values and
// then the entry.
TEST_F(SettingsStoreTest, SavingAsksFirstThenWritesEverySettingAndTheStartAtLoginEntry) {
    auto program = start();
    Application& app = program->app;
    app.setStartAtLogin(true);
    app.setClosingOff(true);
    app.chooseWarningLead(10);
    app.chooseClosingMode(ClosingMode::Duration);
    app.setStopTime(TimeOfDay::fromHms(7, 5, 9));
    // A snapshot of the seeded file, to prove that Cancel writes nothing.
    const QByteArray before = readBytes(m_config.settingsFile());

    program->messages.answer = Box::Answer::Cancel;
    app.save();
    ASSERT_EQ(program->messages.shown.size(), 1u);
    EXPECT_EQ(program->messages.shown[0].text, "Voulez vous enregistrer vos paramètres ?");
    EXPECT_EQ(program->messages.shown[0].title, "Enregistrer les paramètres");
    EXPECT_EQ(program->messages.shown[0].buttons, Box::Buttons::OkCancel);
    EXPECT_EQ(program->messages.shown[0].icon, Box::Icon::Question);
    EXPECT_EQ(readBytes(m_config.settingsFile()), before) << "Cancel writes nothing";
    EXPECT_FALSE(QFile::exists(m_config.autostartFile()));

    program->messages.answer = Box::Answer::Ok;
    app.save();
    // Fois comes from the lead of 10, Heure and Durée from the Duration mode, and HeureArret from
    // 7:05:09 padded to "07:05:09". Temps is written as "2 heures", while the seeded default text
    // is "2 Heures".
    const std::vector<std::pair<std::string, std::string>> saved = {
        {"Demarrage", "1"}, {"Reduite", "0"},      {"Actif", "1"},
        {"Prevenir", "1"},  {"Fois", "10"},        {"Heure", "False"},
        {"Durée", "True"},  {"Temps", "2 heures"}, {"HeureArret", "07:05:09"}};
    for (const auto& [name, text] : saved)
        EXPECT_EQ(stored(name), text) << name;
    EXPECT_EQ(startedAtLogin(), "/opt/my apps/skarpo");
    // The path has a space, so the Exec line holds it in quotes.
    EXPECT_TRUE(readBytes(m_config.autostartFile()).contains("Exec=\"/opt/my apps/skarpo\""));

    // Start at login off keeps the entry but turns it off.
    app.setStartAtLogin(false);
    app.save();
    EXPECT_EQ(stored("Demarrage"), "0");
    // Turned off, the entry still exists, but program() reports no program.
    EXPECT_EQ(startedAtLogin(), "");
    const QByteArray entry = readBytes(m_config.autostartFile());
    EXPECT_TRUE(entry.contains("Hidden=true")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("X-GNOME-Autostart-enabled=false")) << entry.toStdString();

    // What was saved is what the next start shows.
    m_files.reset();
    const auto restarted = start();
    EXPECT_EQ(described(restarted->app.settings()),
              "login=0 hide=0 off=1 warn=1 lead=10 mode=duration minutes=120 stop=07:05:09");
}

// Reset is checked against a stored language and a real, enabled entry, so that it can be seen to
// leave the first and turn the second off.
TEST_F(SettingsStoreTest, ResettingWritesTheDefaultsTurnsStartAtLoginOffAndReloadsButLeavesTheLanguage) {
    store({{"Langu", "English"},
           {"Demarrage", "1"},
           {"Durée", "True"},
           {"Heure", "False"},
           {"Temps", "4 heures"}});
    m_autostart.enable("/opt/my apps/skarpo");
    auto program = start();
    Application& app = program->app;
    // "4 heures" loads as 240 minutes, and Durée True with Heure False gives the duration mode.
    ASSERT_EQ(app.settings().mode, ClosingMode::Duration);
    ASSERT_EQ(app.settings().durationMinutes, 240);

    program->messages.answer = Box::Answer::Cancel;
    const QByteArray before = readBytes(m_config.settingsFile());
    app.reset();
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);
    EXPECT_EQ(program->messages.shown.back().text, "Voulez vous supprimer vos paramètres ?");
    EXPECT_EQ(program->messages.shown.back().title, "Supprimer les paramètres");
    // Cancel also leaves the settings in memory alone, so the 240 minutes survive.
    EXPECT_EQ(app.settings().durationMinutes, 240) << "Cancel keeps what is edited";

    program->messages.answer = Box::Answer::Ok;
    app.reset();
    for (const auto& field : settingsTable())
        EXPECT_EQ(stored(std::string(field.key)), field.defaultText) << field.key;
    // Langu is outside settingsTable(), so the defaults written by reset do not touch it.
    EXPECT_EQ(stored("Langu"), "English");
    EXPECT_EQ(startedAtLogin(), "");
    EXPECT_TRUE(readBytes(m_config.autostartFile()).contains("Hidden=true"));
    // Reloaded with the rules running: the duration's stop is counted again from 10:00:00.
    EXPECT_EQ(described(app.settings()), Defaults);
    // The default 120 minutes counted from 10:00:00 give 12:00:00.
    EXPECT_EQ(app.durationStopTime(), "12:00:00");
}

// A save writes its values in one write, then the start-at-login entry; a reset likewise, and takes the
// defaults only once both are done.
TEST(SettingsStoreFailures, SavingAndResettingStopAtTheFailingStep) {
    {
        // A save writes its values before the entry. When that write fails, no entry call is made
        // at all.
        FakeProgram program(inMyApps());
        program.start();
        program.app.setStartAtLogin(true);
        program.app.chooseWarningLead(9);
        // The pattern "write*" makes every write of the fake store fail.
        program.settings.failOn = "write*";
        program.app.save();
        // "5" is the seeded default, so the chosen 9 never reached the store.
        EXPECT_EQ(program.stored("Fois"), "5") << "no value is written";
        EXPECT_TRUE(program.autostart.calls.empty());

        program.settings.failOn.clear();
        program.autostart.fails = true;
        program.app.save();
        // This time the values write went through before the entry failed, and it is not undone.
        EXPECT_EQ(program.stored("Fois"), "9") << "the values before the entry stay written";
    }
    {
        FakeProgram program(inMyApps());
        program.store("HeureArret", "05:00:00");
        program.start();
        program.autostart.fails = true;
        program.app.reset();
        // Reset writes the defaults first, and the failing entry comes after that write.
        EXPECT_EQ(program.stored("HeureArret"), "00:00:00");
        // The defaults are taken into the settings only when both steps succeed.
        EXPECT_EQ(program.app.settings().stopTime.text(), "05:00:00")
            << "a reset that failed keeps the settings being edited";
    }
}

TEST(SettingsStoreFailures, SavingOrResettingThatFailsSaysWhatAndWhereInTheCurrentLanguageAndLogsWhy) {
    // entryFails picks which fake fails, code is the built-in text key expected in the box, and
    // log is the only line expected in the settings log.
    struct Case {
        const char* name;
        std::function<void(Application&)> command;
        bool entryFails; // else the settings' write
        const char* code;
        std::string log;
    };
    // The two logs show the texts each command writes. A save writes "False"/"True" and "2
    // heures", while a reset writes the default texts "0"/"1" and "2 Heures".
    const std::vector<Case> cases = {
        {"a save stopped at its values", [](Application& a) { a.save(); }, false, "C153",
         "saving the settings failed: failing on purpose: write Actif=0 Demarrage=0 Durée=False Fois=5 "
         "Heure=True HeureArret=00:00:00 Prevenir=1 Reduite=0 Temps=2 heures"},
        {"a save stopped at the start-at-login entry", [](Application& a) { a.save(); }, true, "C153",
         "saving the settings failed: failing on purpose: disable"},
        {"a reset", [](Application& a) { a.reset(); }, false, "C154",
         "resetting the settings failed: failing on purpose: write Actif=0 Demarrage=0 Durée=0 Fois=5 "
         "Heure=1 HeureArret=00:00:00 Prevenir=1 Reduite=0 Temps=2 Heures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProgram program(inMyApps());
        program.start();
        ASSERT_TRUE(program.messages.shown.empty());
        // Makes exactly one fake fail, chosen by entryFails. fail(false) clears both.
        const auto fail = [&](bool fails) {
            program.settings.failOn = fails && !c.entryFails ? "write*" : "";
            program.autostart.fails = fails && c.entryFails;
        };
        // The location text of the fake that will fail, which the error box must end with.
        const std::string where = c.entryFails ? program.autostart.where : program.settings.where;
        fail(true);
        c.command(program.app);
        // The question, then one box that says it.
        ASSERT_EQ(program.messages.shown.size(), 2u);
        EXPECT_EQ(program.messages.shown[1].text, core::i18n::builtInText(c.code) + "\n" + where);
        EXPECT_EQ(program.messages.shown[1].title, "Skarpo");
        EXPECT_EQ(program.messages.shown[1].buttons, Box::Buttons::Ok);
        EXPECT_EQ(program.messages.shown[1].icon, Box::Icon::Stop);
        EXPECT_EQ(program.reporter.of(core::Subsystem::Settings), std::vector<std::string>{c.log});

        // In the language in use.
        program.setCatalog({std::string(c.code) + "=Could not write to:"});
        c.command(program.app);
        ASSERT_EQ(program.messages.shown.size(), 4u);
        EXPECT_EQ(program.messages.shown[3].text, "Could not write to:\n" + where);

        // A cancelled question and a write that works are not spoken of.
        program.messages.answer = Box::Answer::Cancel;
        c.command(program.app);
        program.messages.answer = Box::Answer::Ok;
        fail(false);
        c.command(program.app);
        EXPECT_EQ(program.messages.shown.size(), 6u);
    }
}

// The stored values are loaded even though seeding the missing ones fails. Start-up still finishes
// and warns exactly once.
TEST(SettingsStoreFailures, SeedingThatFailsStartsOnWhatCanBeReadAndTheDefaultsAndSaysSoOnceInTheLanguage) {
    FakeProgram program(inMyApps());
    program.settings.values = {
        {"Prevenir", "0"}, {"Temps", "4 heures"}, {"Heure", "0"}, {"Durée", "1"}, {"Langu", "English"}};
    program.settings.failOn = "write*";
    // The language file has a section per language, and Langu=English selects the English texts,
    // both C113 and the warning's C155.
    program.languageFile("[Français]\nC113=Langue\n[English]\nC113=Language\nC155=Started on the defaults; "
                         "file left as is:\n");
    program.start();

    // Start-up ran to its end: the icon, the language menu, the texts of the stored language.
    EXPECT_TRUE(program.app.startupCompleted());
    EXPECT_EQ(program.tray.calls, std::vector<std::string>{"show skarpo Skarpo"});
    EXPECT_EQ(program.menu(), (std::vector<std::string>{"Français", "English"}));
    EXPECT_EQ(program.app.text("C113"), "Language");
    // What was stored, and the defaults for the rest.
    EXPECT_EQ(described(program.app.settings()),
              "login=0 hide=0 off=0 warn=0 lead=5 mode=duration minutes=240 stop=00:00:00");
    // Fois was not stored, and the write that would have added it failed, so lead falls back to 5
    // in memory only.
    EXPECT_EQ(program.stored("Fois"), "<missing>");

    ASSERT_EQ(program.messages.shown.size(), 1u);
    EXPECT_EQ(program.messages.shown[0].text,
              "Started on the defaults; file left as is:\n" + program.settings.where);
    EXPECT_EQ(program.messages.shown[0].title, "Skarpo");
    EXPECT_EQ(program.messages.shown[0].buttons, Box::Buttons::Ok);
    EXPECT_EQ(program.messages.shown[0].icon, Box::Icon::Warning);
    // Only the five names absent from the store are in the failed write: nine settings minus the
    // four stored.
    EXPECT_EQ(program.reporter.of(core::Subsystem::Settings),
              std::vector<std::string>{"completing the stored settings failed: failing on purpose: write "
                                       "Actif=0 Demarrage=0 Fois=5 HeureArret=00:00:00 Reduite=0"});
}

// The real settings file in the two states that cannot be read: a folder where it should be, and a file that
// the user may not read (checked as an ordinary user: root reads anything).
TEST_F(SettingsStoreTest, AnUnreadableFileOrAFolderInItsPlaceStartsOnTheDefaultsSaysSoOnceAndIsNeverTouched) {
    // Shared by both unreadable states. A start warns once with C155 and the path. A save then
    // fails with C153 and the path, after its question, for three boxes in all. The folder must
    // still hold nothing but the settings file.
    auto check = [&](const std::function<void()>& expectUntouched) {
        const auto program = start();
        EXPECT_TRUE(program->app.startupCompleted());
        EXPECT_EQ(program->tray.calls, std::vector<std::string>{"show skarpo Skarpo"}) << "the icon is there";
        EXPECT_EQ(described(program->app.settings()), Defaults);
        ASSERT_EQ(program->messages.shown.size(), 1u);
        EXPECT_EQ(program->messages.shown[0].text,
                  core::i18n::builtInText("C155") + "\n" + m_config.settingsFile().toStdString());
        EXPECT_EQ(program->messages.shown[0].title, "Skarpo");
        EXPECT_FALSE(program->reporter.of(core::Subsystem::Settings).empty());
        expectUntouched();

        // Saving cannot replace it either, and says where.
        program->app.chooseWarningLead(9);
        program->app.save();
        ASSERT_EQ(program->messages.shown.size(), 3u);
        EXPECT_EQ(program->messages.shown[2].text,
                  core::i18n::builtInText("C153") + "\n" + m_config.settingsFile().toStdString());
        expectUntouched();
        EXPECT_EQ(QDir(m_config.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"skarpo.conf"})
            << "no copy, no lock left beside it";
    };

    // Creates a directory at the settings file's own path.
    QDir().mkpath(m_config.settingsFile());
    check([&] { EXPECT_TRUE(QFileInfo(m_config.settingsFile()).isDir()); });
    QDir(m_config.settingsFile()).removeRecursively();
    // Drops the file object after the directory is gone, before the next state is built.
    m_files.reset(); // its private folder goes while it may

    // The bytes hold Fois=7, yet the start must still show lead 5, because the file cannot be read
    // at all. The unchanged size shows nothing was written.
    const QByteArray bytes = "[Skarpo]\nFois=7\n";
    test::whileUnreadable(m_config.settingsFile(), bytes, [&] {
        check([&] { EXPECT_EQ(QFileInfo(m_config.settingsFile()).size(), bytes.size()); });
    });
}

// A file with lines QSettings cannot read: start-up takes what it can read, the defaults for the rest, says
// so and leaves the file as it is; only the user's save rebuilds it, keeping the file as it was beside it.
TEST_F(SettingsStoreTest, AFileWithUnreadableLinesIsLeftAsItIsUntilTheUserSaves) {
    QDir().mkpath(m_config.settingsFolder());
    // Only the two backslashed keys under the first section are read. Fois=7 gives lead=7 and
    // Actif=1 gives off=1, and the remaining lines cannot be read.
    const QByteArray bytes = "[HKEY_LOCAL_MACHINE]\nsoftware\\Skarpo\\Fois=7\nsoftware\\Skarpo\\Actif=1\n"
                             "a line someone typed\n\x89PNG\r\n";
    test::writeBytes(m_config.settingsFile(), bytes);
    const auto others = [&] {
        return QDir(m_config.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };

    auto program = start();
    EXPECT_TRUE(program->app.startupCompleted());
    EXPECT_EQ(described(program->app.settings()),
              "login=0 hide=0 off=1 warn=1 lead=7 mode=fixed minutes=120 stop=00:00:00");
    ASSERT_EQ(program->messages.shown.size(), 1u);
    EXPECT_EQ(program->messages.shown[0].text,
              core::i18n::builtInText("C155") + "\n" + m_config.settingsFile().toStdString());
    // Start-up reports the file but leaves its bytes and the folder as they were.
    EXPECT_EQ(readBytes(m_config.settingsFile()), bytes);
    EXPECT_EQ(others(), QStringList{"skarpo.conf"});

    // The user's save rebuilds the file with no error box. Fois stays 7, and Prevenir gets its
    // default "1".
    program->app.save();
    EXPECT_EQ(program->messages.shown.size(), 2u) << "the question only";
    EXPECT_EQ(stored("Fois"), "7");
    EXPECT_EQ(stored("Prevenir"), "1");
    // Exactly one copy named after the pattern keeps the bytes as they were before the save.
    const QStringList copies = QDir(m_config.settingsFolder()).entryList({"skarpo.conf.bad-*"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(m_config.settingsFolder() + "/" + copies[0]), bytes);
}

// A full disk, as far as this process's writes can tell: every write of a larger file fails.
TEST_F(SettingsStoreTest, ASaveOrAResetThatCannotBeWrittenLeavesTheFileByteForByteAndSaysWhere) {
    // "1h" is a short text, which keeps the file small enough for the size limit below to matter.
    store({{"Temps", "1h"}}); // no such duration: the default is used
    auto program = start();
    Application& app = program->app;
    const QByteArray before = readBytes(m_config.settingsFile());
    const std::string where = m_config.settingsFile().toStdString();
    {
        // Within this scope, any write that would make a file larger than the current settings
        // file fails.
        test::FileSizeLimit limit(before.size());
        app.chooseWarningLead(10); // one character longer than the stored "5"
        app.save();
        // Each command adds a question and an error box, so four boxes in all.
        app.reset(); // "2 Heures" is longer than "1h"
    }
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);
    ASSERT_EQ(program->messages.shown.size(), 4u);
    EXPECT_EQ(program->messages.shown[1].text, core::i18n::builtInText("C153") + "\n" + where);
    EXPECT_EQ(program->messages.shown[3].text, core::i18n::builtInText("C154") + "\n" + where);
    EXPECT_EQ(app.settings().warningLead, 10) << "a reset that failed keeps the settings being edited";
    const auto log = program->reporter.of(core::Subsystem::Settings);
    ASSERT_GE(log.size(), 2u);
    // rfind with position 0 tests that the log line starts with the given text.
    EXPECT_EQ(log[log.size() - 2].rfind("saving the settings failed: cannot prepare the settings", 0), 0u)
        << log[log.size() - 2];
    EXPECT_EQ(log.back().rfind("resetting the settings failed: cannot prepare the settings", 0), 0u)
        << log.back();

    // The start-at-login entry names its own file.
    QDir().mkpath(m_config.autostartFile());
    app.setStartAtLogin(true);
    app.save();
    EXPECT_EQ(stored("Fois"), "10") << "the values before it were saved";
    ASSERT_EQ(program->messages.shown.size(), 6u);
    EXPECT_EQ(program->messages.shown[5].text,
              core::i18n::builtInText("C153") + "\n" + m_config.autostartFile().toStdString());
}

// The settings file as the earlier version left it: the first start shows every value, the stored language
// included, and brings the file over to the new layout, keeping the original beside it.
TEST_F(SettingsStoreTest, AFileOfTheEarlierLayoutIsTakenOverAtTheFirstStart) {
    // The data file is in the layout the test takes over. The first start shows its values without
    // any box.
    QDir().mkpath(m_config.settingsFolder());
    const QByteArray original = readBytes(LINUX_TEST_DIR "/data/old_layout_skarpo.conf");
    test::writeBytes(m_config.settingsFile(), original);
    const auto program = start();
    const std::string earlier = "login=1 hide=1 off=1 warn=0 lead=7 mode=duration minutes=180 stop=21:45:30";
    EXPECT_EQ(described(program->app.settings()), earlier);
    EXPECT_TRUE(program->messages.shown.empty());

    const QByteArray migrated = readBytes(m_config.settingsFile());
    // The rewritten file starts with the [Skarpo] section and keeps the stored language.
    EXPECT_TRUE(migrated.startsWith("[Skarpo]\n")) << migrated.toStdString();
    EXPECT_TRUE(migrated.contains("\nLangu=English\n")) << migrated.toStdString();
    // Exactly one copy named after this pattern holds the original bytes.
    const QStringList copies = QDir(m_config.settingsFolder()).entryList({"skarpo.conf.old-layout-*"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(m_config.settingsFolder() + "/" + copies[0]), original);

    // The next start reads the new file as it is, and leaves it as it is.
    m_files.reset();
    const auto restarted = start();
    EXPECT_EQ(described(restarted->app.settings()), earlier);
    // A second start loads the same values and leaves the rewritten file byte for byte.
    EXPECT_EQ(readBytes(m_config.settingsFile()), migrated);
}

} // namespace
} // namespace skarpo
