/*
 * Builds the whole program on fakes and starts it, so tests can open the help and About windows by
 * clicking main window menu items. Tests can also fill the language catalog by hand. The members
 * are declared in build order: the fakes, then the program that is given them, then a reference to
 * its main form.
 */
#pragma once

#include "core/shell/program.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_network.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_registry_values.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_tray.h"
#include "fakes/fake_window_system.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace skarpo::test {

// The whole program on fakes, started; the help and About windows open through the main window's menus.
class WindowsFixture : public ::testing::Test {
  protected:
    WindowsFixture() { program.start(); }

    // The entries of a language, as the language file would load them into the catalog.
    void setCatalog(std::initializer_list<std::string> entries) {
        // Clears first, so the list holds exactly the given entries in their given order. An empty
        // list leaves the catalog empty.
        form.List2.clear();
        for (const std::string& entry : entries)
            form.List2.addItem(entry);
    }
    core::windows::HelpWindow& openHelp() {
        form.aide.click();
        // Expects the menu click to have created the window.
        EXPECT_NE(program.help(), nullptr);
        return *program.help();
    }
    core::windows::AboutWindow& openAbout() {
        form.ap1.click();
        EXPECT_NE(program.about(), nullptr);
        return *program.about();
    }

    // The day starts at 21:00:00 unless a test sets the clock.
    fakes::FakeClock clock{core::TimeOfDay::fromHms(21, 0, 0)};
    fakes::FakeNetwork network;
    fakes::FakeRegistry registry;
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
    // Declared after program, so the reference binds to a main window that already exists.
    core::shell::MainWindow& form = program.main.form;
};

} // namespace skarpo::test
