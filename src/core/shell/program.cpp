#include "core/shell/program.h"

#include "core/base/attempt.h"

namespace skarpo::core::shell {

Program::Program(Services services, windows::SecondaryWindows& secondary, controls::WindowSystem& windows)
    // Services holds references: they stay good after its move into the main window.
    : main(std::move(services)), m_reporter(services.reporter), m_secondary(secondary), m_windows(windows) {
    main.form.changes().subscribe([this] { windowChanged(); });
    m_secondary.onClosed = [this] { windowChanged(); };
    // The help window reads the main window's catalog, which outlives the main window's closing.
    main.commands.showHelp = [this] { m_secondary.showHelp(main.catalog); };
    main.commands.showAbout = [this] { m_secondary.showAbout(); };
    main.commands.closeHelp = [this] { m_secondary.closeHelp(); };
}

void Program::start() {
    main.runStartup();
    // A window that start-up closed (its texts could not be applied) is not put on screen.
    if (main.form.closed())
        return;
    m_windows.present(main.form);
    // Start-up brought the window forward before it had a place on screen: do it now that it has. A window
    // minimised in place of the icon stays in the task bar.
    if (main.startupCompleted() && main.form.visible() &&
        main.form.state() == controls::Window::State::Normal)
        main.form.bringToFront();
}

bool Program::showMainWindow() {
    if (main.form.closed())
        return false;
    // The request comes straight from the event loop: a failure stops here, and the window is still there.
    attempt(m_reporter, Subsystem::Shell, "showing the window to a later start", [this] {
        main.trayIcon.showWindow();
        main.form.bringToFront();
    });
    return true;
}

void Program::windowChanged() {
    if (main.form.closed() && !m_secondary.anyOpen())
        m_windows.quit();
}

} // namespace skarpo::core::shell
