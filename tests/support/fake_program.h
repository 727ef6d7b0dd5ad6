#pragma once

#include "core/base/time_of_day.h"
#include "core/i18n/language_file.h"
#include "core/settings/settings_store.h"
#include "core/shell/program.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_network.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_secondary_windows.h"
#include "fakes/fake_tray.h"
#include "fakes/fake_window_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace skarpo::test {

// What a FakeProgram runs on besides its fakes.
struct FakeProgramOptions {
    core::TimeOfDay clock = core::TimeOfDay::fromHms(10, 0, 0);
    // The folder the program runs from; its language file is looked for there.
    std::string folder = "/opt/skarpo";
    // The running program's file, which start at login records.
    std::string file = "/opt/skarpo/skarpo";
    // Stand in for the fake registry and the fake files when given (a real settings file, the real disk).
    core::Registry* registry = nullptr;
    const core::FileSystem* files = nullptr;
};

// The whole program on fakes: every service outside it, the program over them, and helpers that act as the
// user and the timers would. Nothing runs until `load()` (the main window's start-up alone, as when the
// window loads) or `start()` (the program's start: start-up, then the window on screen).
class FakeProgram {
  public:
    using Options = FakeProgramOptions;

    explicit FakeProgram(Options options = {})
        : clock(options.clock),
          program({clock, network, options.registry ? *options.registry : registry, messages, tray,
                   options.files ? *options.files : files, options.folder, options.file, reporter},
                  secondary, windows),
          m_folder(options.folder) {}
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    static core::TimeOfDay t(const char* text) { return *core::TimeOfDay::parse(text); }

    void load() { controller.runStartup(); }
    void start() { program.start(); }

    // The connection is up, through a modem (trusted without a web check).
    void onLineThroughAModem() {
        network.state.online = true;
        network.state.flags = core::LinkModem;
    }

    // One second of the program's life: the clock tick, then the supervision tick.
    void tickAt(const char* time, int day = 0) {
        clock.set(t(time), day);
        form.clockTimer.tick();
        form.supervisionTimer.tick();
    }

    // Ticks once a second over [from, to] (crossing midnight when `to` is earlier) and lists what happened,
    // as "hh:mm:ss warn" and "hh:mm:ss hang-up".
    std::vector<std::string> run(const char* from, const char* to) {
        std::vector<std::string> events;
        clock.set(t(from));
        int seconds = t(to).seconds() - t(from).seconds();
        if (seconds < 0)
            seconds += 86400;
        for (int i = 0; i <= seconds; ++i) {
            const auto warnings = messages.shown.size();
            const int hangups = network.hangUps;
            form.clockTimer.tick();
            form.supervisionTimer.tick();
            const std::string now = clock.current.timeOfDay.text();
            if (messages.shown.size() > warnings)
                events.push_back(now + " warn");
            if (network.hangUps > hangups)
                events.push_back(now + " hang-up");
            clock.advance(1);
        }
        return events;
    }

    // The closing modes, as chosen in the window: stop time, warning lead and whether to warn. The duration
    // mode's stop comes from choosing an hour an hour before it.
    void fixedTime(const char* stop, const char* lead, int warn = 1) {
        form.fixedTimeMode.setValue(true);
        form.stopTime.setValue(t(stop));
        form.warningLead.setText(lead);
        form.warnBeforeStop.setValue(warn);
    }
    void duration(const char* stop, const char* lead, int warn = 1) {
        clock.set(t(stop));
        clock.advance(-3600);
        form.clockTimer.tick();
        form.duration.setText("1 heure");
        form.durationMode.setValue(true);
        EXPECT_EQ(form.durationStopTime.caption(), stop);
        form.warningLead.setText(lead);
        form.warnBeforeStop.setValue(warn);
    }

    // The entries of a language, as the language file would load them into the catalog.
    void setCatalog(std::initializer_list<std::string> entries) { controller.catalog.load(entries); }
    // The codes the language in use gives, with their texts.
    const std::map<std::string, std::string, std::less<>>& catalog() const {
        return controller.catalog.texts();
    }

    // The language file beside the program, in the fake files.
    std::string languageFilePath() const {
        return m_folder + (m_folder.ends_with('/') ? "" : "/") + core::i18n::LanguageFileName;
    }
    void languageFile(std::string text) { files.files[languageFilePath()] = std::move(text); }

    // The language choice as stored in the fake registry.
    void storedLanguage(const std::string& name) {
        registry.keys[core::settings::SettingsStore::SettingsKey]["Langu"] = name;
    }
    std::string langu() const { return registry.value(core::settings::SettingsStore::SettingsKey, "Langu"); }
    bool wroteLangu() const {
        for (const std::string& call : registry.calls)
            if (call.rfind("WriteValue Langu=", 0) == 0)
                return true;
        return false;
    }

    // The language menu: its captions, the entries ticked, and a pick.
    std::vector<std::string> menu() const {
        std::vector<std::string> captions;
        for (int i = 0; i < form.languageEntries.count(); ++i)
            captions.push_back(form.languageEntries[i].caption());
        return captions;
    }
    std::vector<int> ticked() const {
        std::vector<int> indexes;
        for (int i = 0; i < form.languageEntries.count(); ++i)
            if (form.languageEntries[i].checked())
                indexes.push_back(i);
        return indexes;
    }
    void pick(int index) { form.languageEntries[index].click(); }

    fakes::FakeClock clock;
    fakes::FakeNetwork network;
    fakes::FakeRegistry registry;
    fakes::FakeMessageBoxes messages;
    fakes::FakeTray tray;
    fakes::FakeFileSystem files;
    fakes::FakeWindowSystem windows;
    fakes::FakeSecondaryWindows secondary;
    fakes::FakeReporter reporter;
    core::shell::Program program;
    core::shell::MainWindowController& controller = program.main;
    core::shell::MainWindow& form = program.main.form;

  private:
    std::string m_folder;
};

} // namespace skarpo::test
