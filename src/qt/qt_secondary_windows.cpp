#include "qt/qt_secondary_windows.h"

#include "core/windows/about_window.h"
#include "core/windows/help_window.h"

namespace skarpo::qt {

QtSecondaryWindows::QtSecondaryWindows(core::Desktop& desktop, core::SystemInformation& systemInformation,
                                       core::MessageBoxes& messages, core::Reporter& reporter,
                                       QtWindowSystem& windows)
    : m_desktop(desktop), m_systemInformation(systemInformation), m_messages(messages), m_reporter(reporter),
      m_windows(windows) {}

void QtSecondaryWindows::open(std::unique_ptr<core::controls::Window>& slot,
                              const std::function<std::unique_ptr<core::controls::Window>()>& make) {
    if (!slot) {
        slot = make();
        slot->changes().subscribe([this] { windowChanged(); });
        m_windows.present(*slot);
    }
    // Activation may close the window (the help window's texts can fail), which lets it go: hold it here.
    core::controls::Window& window = *slot;
    window.show();
    window.bringToFront();
}

void QtSecondaryWindows::openHelp() {
    if (!m_catalog)
        return;
    open(m_help,
         [this] { return std::make_unique<core::windows::HelpWindow>(*m_catalog, m_messages, m_reporter); });
}

void QtSecondaryWindows::openAbout() {
    open(m_about, [this] {
        auto about = std::make_unique<core::windows::AboutWindow>(m_desktop, m_systemInformation, m_messages,
                                                                  m_reporter);
        about->load();
        return about;
    });
}

void QtSecondaryWindows::closeHelp() {
    if (m_help)
        m_help->close();
}

void QtSecondaryWindows::windowChanged() {
    bool closed = false;
    for (auto* slot : {&m_help, &m_about})
        if (*slot && (*slot)->closed()) {
            m_windows.dispose(std::move(*slot));
            closed = true;
        }
    if (closed && onClosed)
        onClosed();
}

} // namespace skarpo::qt
