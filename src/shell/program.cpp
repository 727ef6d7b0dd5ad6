#include "shell/program.h"

namespace skarpo::shell {

Program::Program(Services services, WindowServices windowServices, platform::WindowSystem& windows)
    // Services holds references: they stay good after its move into the main window.
    : main(std::move(services)), m_messages(services.messages), m_windowServices(windowServices),
      m_windows(windows) {
    main.form.changes().subscribe([this] { windowChanged(); });
    main.commands.showHelp = [this] { showHelp(); };
    main.commands.showAbout = [this] { showAbout(); };
    main.commands.closeHelp = [this] { closeHelp(); };
}

void Program::start() {
    main.Form_Load();
    m_windows.present(main.form);
    // Start-up brought the window forward before it had a place on screen: do it now that it has.
    if (main.startupCompleted() && main.form.visible())
        main.form.bringToFront();
}

void Program::showMainWindow() {
    if (main.form.closed())
        return;
    main.form.show();
    main.form.bringToFront();
}

void Program::showHelp() {
    if (!m_help) {
        // The help window reads the main window's catalog, which outlives the main window's closing.
        m_help = std::make_unique<windows::Form2>(main.catalog, m_messages);
        m_help->changes().subscribe([this] { windowChanged(); });
        m_windows.present(*m_help);
    }
    // Activation applies the texts; when that fails the window closes and is let go, so hold it here.
    windows::Form2& help = *m_help;
    help.show();
    help.bringToFront();
}

void Program::showAbout() {
    if (!m_about) {
        m_about = std::make_unique<windows::frmAbout>(m_windowServices.desktop,
                                                      m_windowServices.registryValues, m_messages);
        m_about->Form_Load();
        m_about->changes().subscribe([this] { windowChanged(); });
        m_windows.present(*m_about);
    }
    windows::frmAbout& about = *m_about;
    about.show();
    about.bringToFront();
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

} // namespace skarpo::shell
