/*
 * Drives the loaded main window second by second on a fake clock and a fake modem connection, so
 * that schedule tests can read which seconds brought a warning box or a hang-up. The fixture
 * builds the fakes first, then the controller that is given them, and exposes the controller's
 * form. The run and tickAt helpers set or advance the clock and fire the form's two timers, Timer2
 * before Timer1. Each schedule helper picks one of two option buttons and fills the matching time
 * field, Combo2 and Check3.
 */
#pragma once

#include "core/shell/main_window_controller.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_network.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_tray.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace skarpo::test {

// Keeps only the key path in memory. Reads give an empty text, writes report success, and every
// value is reported as present.
class MemoryRegistry : public core::Registry {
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

// A loaded main window on a controlled clock and a scripted connection that is on line through a modem.
class ScheduleTest : public ::testing::Test {
  protected:
    // The connection state is set before Form_Load runs, so loading already sees a modem link that
    // is on line.
    ScheduleTest() {
        network.state.online = true;
        network.state.flags = core::LinkModem;
        window.Form_Load();
    }

    // Turns a time text into a TimeOfDay; the text must parse.
    static core::TimeOfDay t(const char* text) { return *core::TimeOfDay::parse(text); }

    // One second of the program's life: the clock tick, then the supervision tick.
    void tickAt(const char* time, int day = 0) {
        clock.set(t(time), day);
        form.Timer2.tick();
        form.Timer1.tick();
    }

    // Ticks once a second over [from, to] (crossing midnight when `to` is earlier) and lists what happened,
    // as "hh:mm:ss warn" and "hh:mm:ss hang-up".
    std::vector<std::string> run(const char* from, const char* to) {
        std::vector<std::string> events;
        clock.set(t(from));
        // For example, from "23:59:58" to "00:00:01" gives 1 - 86398 = -86397, plus 86400 = 3, so
        // the loop runs four ticks with both ends included.
        int seconds = t(to).seconds() - t(from).seconds();
        if (seconds < 0)
            seconds += 86400;
        for (int i = 0; i <= seconds; ++i) {
            // Counts are taken before the ticks. Any increase after them, of whatever size, adds
            // one event of that kind for this second.
            const auto warnings = messages.shown.size();
            const int hangups = network.hangUps;
            form.Timer2.tick();
            form.Timer1.tick();
            // The time is read before advance, so each event carries the second in which it
            // happened.
            const std::string now = clock.current.timeOfDay.text();
            if (messages.shown.size() > warnings)
                events.push_back(now + " warn");
            if (network.hangUps > hangups)
                events.push_back(now + " hang-up");
            clock.advance(1);
        }
        return events;
    }

    void fixedTime(const char* stop, const char* lead, int warn = 1) {
        form.Option1.setValue(true);
        form.DT1.setValue(t(stop));
        form.Combo2.setText(lead);
        form.Check3.setValue(warn);
    }

    void duration(const char* stop, const char* lead, int warn = 1) {
        form.Option2.setValue(true);
        form.DT3.setValue(t(stop));
        form.Combo2.setText(lead);
        form.Check3.setValue(warn);
    }

    // The day starts at noon unless a test sets the clock.
    fakes::FakeClock clock{core::TimeOfDay::fromHms(12, 0, 0)};
    fakes::FakeNetwork network;
    MemoryRegistry registry;
    fakes::FakeMessageBoxes messages;
    fakes::FakeTray tray;
    fakes::FakeFileSystem files;
    fakes::FakeReporter reporter;
    // Declared after the fakes because members are built in declaration order, and the controller
    // is given fakes that must already exist.
    core::shell::MainWindowController window{
        {clock, network, registry, messages, tray, files, "/usr/bin", reporter}};
    core::shell::MainWindow& form = window.form;
};

} // namespace skarpo::test
