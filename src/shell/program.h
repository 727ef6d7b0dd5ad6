#pragma once

#include "platform/window_system.h"
#include "shell/main_window.h"

namespace skarpo::shell {

// The running program: the main window and the secondary windows, and when it all ends. The program ends when
// its last open window has closed; a hidden main window counts as open.
class Program {
public:
    Program(Services services, platform::WindowSystem& windows);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Loads the main window and puts it on screen (unless start-up hid it); the timers run from then on.
    void start();
    // Another start of the program asked for the main window: show it and bring it forward.
    void showMainWindow();

    MainWindow main;

private:
    void endWhenAllClosed();

    platform::WindowSystem& m_windows;
};

} // namespace skarpo::shell
