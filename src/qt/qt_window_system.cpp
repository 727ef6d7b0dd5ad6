#include "qt/qt_window_system.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

namespace skarpo::qt {

using core::controls::Window;

namespace {

// Activation handed over from one of the program's windows arrives right after the other one lost it; coming
// back from another program arrives later than this.
constexpr std::chrono::milliseconds HandOver{500};

} // namespace

QtWindowSystem::QtWindowSystem(core::Reporter& reporter, core::Clock& clock)
    : m_activation(HandOver), m_context{ViewScale::ofScreen(QGuiApplication::primaryScreen()), windowFont(),
                                        clock, m_activation, reporter} {}

void QtWindowSystem::present(Window& window) {
    if (m_views.count(&window))
        return;
    auto view = std::make_unique<WindowView>(window, m_context);
    view->startTimers();
    window.changes().subscribe([this, &window] {
        if (!window.closed())
            return;
        // Not while the model is still telling its listeners.
        QTimer::singleShot(0, this, [this, &window] { m_views.erase(&window); });
    });
    m_views.emplace(&window, std::move(view));
}

void QtWindowSystem::quit() {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace skarpo::qt
