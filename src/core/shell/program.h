#pragma once

#include "core/base/desktop.h"
#include "core/base/system_information.h"
#include "core/controls/window_system.h"
#include "core/shell/main_window_controller.h"
#include "core/windows/about_window.h"
#include "core/windows/help_window.h"

#include <functional>
#include <memory>

namespace skarpo::core::shell {

// What the help and About windows need from outside, besides what the main window has.
struct WindowServices {
    core::Desktop& desktop;
    core::SystemInformation& systemInformation;
};

// The running program: the main window and the secondary windows, and when it all ends. The program ends when
// its last open window has closed; a hidden main window counts as open.
class Program {
  public:
    Program(Services services, WindowServices windowServices, controls::WindowSystem& windows);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Loads the main window and puts it on screen (unless start-up hid it); the timers run from then on.
    void start();
    // Another start of the program asked for the main window: show it and bring it forward. False when the
    // main window is closed (the program only waits for its last windows): the other start then runs on its
    // own, rather than this program bringing forward a window that is not the one asked for.
    bool showMainWindow();

    // The help and About windows are modeless and one of each: asking again brings the open one forward.
    void showHelp();
    void showAbout();
    void closeHelp();
    // The open help and About windows; null when closed.
    windows::HelpWindow* help() const { return static_cast<windows::HelpWindow*>(m_help.get()); }
    windows::AboutWindow* about() const { return static_cast<windows::AboutWindow*>(m_about.get()); }

    MainWindowController main;

  private:
    // Brings the open window forward, or makes a new one and shows it.
    void showSecondary(std::unique_ptr<controls::Window>& slot,
                       const std::function<std::unique_ptr<controls::Window>()>& make);
    // A window changed: a closed secondary window is let go, and the program ends with its last window.
    void windowChanged();

    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    WindowServices m_windowServices;
    controls::WindowSystem& m_windows;
    // A HelpWindow and a AboutWindow while open.
    std::unique_ptr<controls::Window> m_help;
    std::unique_ptr<controls::Window> m_about;
};

} // namespace skarpo::core::shell
