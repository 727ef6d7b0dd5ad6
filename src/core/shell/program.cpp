#include "core/shell/program.h"

#include "core/base/attempt.h"

namespace skarpo::core::shell {

Program::Program(Services services, WindowServices windowServices, controls::WindowSystem& windows)
    // Services holds references: they stay good after its move into the main window.
    : main(std::move(services)), m_messages(services.messages), m_reporter(services.reporter),
      m_windowServices(windowServices), m_windows(windows) {
    main.form.changes().subscribe([this] { windowChanged(); });
    main.commands.showHelp = [this] { showHelp(); };
    main.commands.showAbout = [this] { showAbout(); };
    main.commands.closeHelp = [this] { closeHelp(); };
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

void Program::showSecondary(std::unique_ptr<controls::Window>& slot,
                            const std::function<std::unique_ptr<controls::Window>()>& make) {
    if (!slot) {
        slot = make();
        slot->changes().subscribe([this] { windowChanged(); });
        m_windows.present(*slot);
    }
    // Activation may close the window (the help window's texts can fail), which lets it go: hold it here.
    controls::Window& window = *slot;
    window.show();
    window.bringToFront();
}

void Program::showHelp() {
    // The help window reads the main window's catalog, which outlives the main window's closing.
    showSecondary(m_help, [this] {
        return std::make_unique<windows::HelpWindow>(main.catalog, m_messages, m_reporter);
    });
}

void Program::showAbout() {
    showSecondary(m_about, [this] {
        auto about = std::make_unique<windows::AboutWindow>(
            m_windowServices.desktop, m_windowServices.systemInformation, m_messages, m_reporter);
        about->load();
        return about;
    });
}

void Program::closeHelp() {
    if (m_help)
        m_help->close();
}

void Program::windowChanged() {
    if (m_help && m_help->closed())
        m_windows.dispose(std::move(m_help));
    if (m_about && m_about->closed())
        m_windows.dispose(std::move(m_about));
    if (main.form.closed() && !m_help && !m_about)
        m_windows.quit();
}

} // namespace skarpo::core::shell
