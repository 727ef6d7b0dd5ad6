#include "qt/qt_secondary_windows.h"

#include "qt/guarded.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace skarpo::qt {

namespace {

// The screen the user is working on is the one that holds the pointer. Where the window system places windows
// itself (Wayland), the place asked for here is not used.
void centre(QWidget* window) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->setScreen(screen);
    window->ensurePolished();
    window->layout()->activate();
    QRect place(QPoint(), window->size());
    place.moveCenter(screen->availableGeometry().center());
    window->move(place.topLeft());
}

} // namespace

QtSecondaryWindows::QtSecondaryWindows(core::MessageBoxes& messages, core::Reporter& reporter,
                                       core::Desktop& desktop, core::SystemInformation& systemInformation,
                                       std::chrono::milliseconds handOver,
                                       std::function<ActivationTracker::Clock::time_point()> now)
    : m_messages(messages), m_reporter(reporter), m_desktop(desktop), m_systemInformation(systemInformation),
      m_activation(handOver, std::move(now)) {}

QtSecondaryWindows::~QtSecondaryWindows() {
    onClosed = nullptr;
    delete m_help;
    delete m_about;
    for (const QPointer<QWidget>& window : m_leaving)
        delete window.data();
}

template <typename Window> Window* QtSecondaryWindows::adopt(Window*& slot, Window* window) {
    slot = window;
    connect(window, &Window::closed, this, [this, &slot, window] {
        if (slot == window) {
            slot = nullptr;
            letGo(window);
        }
    });
    return window;
}

void QtSecondaryWindows::showHelp(const core::i18n::Catalog& catalog) {
    if (m_help) {
        m_help->bringForward();
        return;
    }
    HelpWindow* help = adopt(m_help, new HelpWindow(catalog, m_messages, m_reporter, m_activation));
    // The language in use before the window is placed, so that it is centred at its size; a failure closes
    // it.
    guarded(m_reporter, "helpWindow", [help] { help->help().applyTexts(); });
    if (m_help != help)
        return;
    centre(help);
    help->bringForward();
}

void QtSecondaryWindows::showAbout() {
    if (m_about) {
        m_about->bringForward();
        return;
    }
    AboutWindow* about =
        adopt(m_about, new AboutWindow(m_desktop, m_systemInformation, m_messages, m_reporter));
    centre(about);
    about->bringForward();
}

void QtSecondaryWindows::closeHelp() {
    if (m_help)
        m_help->close();
}

void QtSecondaryWindows::letGo(QWidget* window) {
    std::erase_if(m_leaving, [](const QPointer<QWidget>& w) { return w.isNull(); });
    m_leaving.emplace_back(window);
    window->deleteLater();
    if (onClosed)
        onClosed();
}

} // namespace skarpo::qt
