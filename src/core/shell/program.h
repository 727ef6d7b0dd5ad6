#pragma once

#include "core/controls/window_system.h"
#include "core/shell/main_window_controller.h"
#include "core/windows/secondary_windows.h"

namespace skarpo::core::shell {

// The running program: the main window and the secondary windows, and when it all ends. The program ends when
// its last open window has closed; a hidden main window counts as open.
class Program {
  public:
    Program(Services services, windows::SecondaryWindows& secondary, controls::WindowSystem& windows);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Loads the main window and puts it on screen (unless start-up hid it); the timers run from then on.
    void start();
    // Another start of the program asked for the main window: show it and bring it forward. False when the
    // main window is closed (the program only waits for its last windows): the other start then runs on its
    // own, rather than this program bringing forward a window that is not the one asked for.
    bool showMainWindow();

    MainWindowController main;

  private:
    // A window changed or closed: the program ends with its last window.
    void windowChanged();

    core::Reporter& m_reporter;
    windows::SecondaryWindows& m_secondary;
    controls::WindowSystem& m_windows;
};

} // namespace skarpo::core::shell
