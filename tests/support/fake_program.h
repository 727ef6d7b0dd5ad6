#pragma once

#include "core/app/application.h"
#include "core/base/time_of_day.h"
#include "core/i18n/language_file.h"
#include "core/settings/durations.h"
#include "core/settings/settings_store.h"
#include "fakes/fake_services.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Stand in for the fake settings, start-at-login entry and files when given (the real files, the real
    // disk).
    core::settings::SettingsStorage* settings = nullptr;
    core::settings::Autostart* autostart = nullptr;
    const core::FileSystem* files = nullptr;
};

// The main window's view as a list: what it was told ("front", "popup") and every change.
class RecordingView : public core::app::MainWindowView {
  public:
    void changed(core::app::Changes what) override { changes |= what; }
    void bringToFront() override { requests.push_back("front"); }
    void popUpTrayMenu() override {
        requests.push_back("popup");
        if (whilePopUp)
            whilePopUp();
    }

    core::app::Changes changes = 0;
    std::vector<std::string> requests;
    std::function<void()> whilePopUp;
};

// The whole program on fakes: every service outside it, the application over them with a recording view,
// and helpers that act as the user and the timers would. Nothing runs until `start()`.
class FakeProgram : public fakes::FakeServices {
  public:
    using Options = FakeProgramOptions;
    using Mode = core::settings::ClosingMode;
    using WindowState = core::app::Application::WindowState;

    explicit FakeProgram(Options options = {})
        : FakeServices(options.clock), app({clock, network, options.settings ? *options.settings : settings,
                                            options.autostart ? *options.autostart : autostart, messages,
                                            tray, options.files ? *options.files : files, secondary,
                                            options.folder, options.file, reporter, notifications}),
          m_folder(options.folder) {
        app.setView(&view);
        app.onEnd = [this] { ++ends; };
    }
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    static core::TimeOfDay t(const char* text) { return *core::TimeOfDay::parse(text); }

    void start() { app.start(); }

    // The connection is up, through a modem (trusted without a web check).
    void onLineThroughAModem() {
        network.state.online = true;
        network.state.flags = core::LinkModem;
    }

    // One second of the program's life: the clock tick, then the supervision tick.
    void tick() {
        app.clockTick();
        app.supervisionTick();
    }
    void tickAt(const char* time, int day = 0) {
        clock.set(t(time), day);
        tick();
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
            tick();
            const std::string now = clock.current.timeOfDay.text();
            if (messages.shown.size() > warnings)
                events.push_back(now + " warn");
            if (network.hangUps > hangups)
                events.push_back(now + " hang-up");
            clock.advance(1);
        }
        return events;
    }

    // The place of a duration in the list, by its stored text.
    static std::size_t durationIndex(const char* stored) {
        const auto& choices = core::settings::Durations;
        return static_cast<std::size_t>(std::find_if(std::begin(choices), std::end(choices),
                                                     [&](const auto& d) { return d.stored == stored; }) -
                                        std::begin(choices));
    }
    // The length of a duration, by its stored text.
    static int durationMinutes(const char* stored) {
        return core::settings::Durations[durationIndex(stored)].minutes;
    }

    // The closing modes, as chosen in the window: stop time, warning lead and whether to warn. The duration
    // mode's stop comes from choosing an hour an hour before it.
    void fixedTime(const char* stop, int lead, bool warn = true) {
        app.chooseClosingMode(Mode::FixedTime);
        app.setStopTime(t(stop));
        app.chooseWarningLead(lead);
        app.setWarnBeforeStop(warn);
    }
    void duration(const char* stop, int lead, bool warn = true) {
        clock.set(t(stop));
        clock.advance(-3600);
        app.clockTick();
        app.chooseDuration(durationIndex("1 heure"));
        app.chooseClosingMode(Mode::Duration);
        EXPECT_EQ(app.durationStopTime(), stop);
        app.chooseWarningLead(lead);
        app.setWarnBeforeStop(warn);
    }

    // The entries of a language, as the language file would load them into the catalog.
    void setCatalog(std::initializer_list<std::string> entries) { app.catalog.load(entries); }
    // The codes the language in use gives, with their texts.
    const std::map<std::string, std::string, std::less<>>& catalog() const { return app.catalog.texts(); }

    // The language file beside the program, in the fake files.
    std::string languageFilePath() const {
        return m_folder + (m_folder.ends_with('/') ? "" : "/") + core::i18n::LanguageFileName;
    }
    void languageFile(std::string text) { files.files[languageFilePath()] = std::move(text); }

    // A value as stored in the fake settings, or "<missing>"; and one stored before start-up.
    std::string stored(const std::string& name) const { return settings.value(name); }
    void store(const std::string& name, const std::string& text) { settings.values[name] = text; }
    // The language choice as stored in the fake settings.
    void storedLanguage(const std::string& name) { settings.values["Langu"] = name; }
    std::string langu() const { return settings.value("Langu"); }
    bool wroteLangu() const { return settings.count("write Langu=") > 0; }

    // The language menu: its captions, the entries ticked, and a pick.
    std::vector<std::string> menu() const { return app.languageMenu(); }
    std::vector<int> ticked() const {
        const auto ticked = app.languageTicked();
        return ticked ? std::vector<int>{static_cast<int>(*ticked)} : std::vector<int>{};
    }
    void pick(int index) { app.pickLanguage(static_cast<std::size_t>(index)); }

    RecordingView view;
    core::app::Application app;
    int ends = 0;

  private:
    std::string m_folder;
};

} // namespace skarpo::test
