#include "qt/view_widget.h"

#include "qt/guarded.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>

namespace skarpo::qt {

using core::controls::Window;

namespace {

// Qt announces a plain top-level widget as a filler: each of the program's windows is a frame, named by its
// caption.
QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<ViewWidget*>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

ViewWidget::ViewWidget(Window& model, ActivationTracker& activation, core::Reporter& reporter)
    : m_model(model), m_tracker(activation), m_reporter(reporter) {
    static const bool accessibleWindows = [] {
        QAccessible::installFactory(&windowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleWindows);
}

void ViewWidget::closeEvent(QCloseEvent* event) {
    // The model decides: closing unloads it, and the view follows the model.
    event->ignore();
    guarded(m_reporter, m_model.name(), [this] { m_model.close(); });
}

void ViewWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const Window::State state = isMinimized() ? Window::State::Minimised : Window::State::Normal;
        // Wayland never tells a program that its window is minimised or restored, and Qt there takes back at
        // once the minimised state the program asked for: that is no restore by the user.
        const bool minimisedUntold = state == Window::State::Normal &&
                                     m_model.state() == Window::State::Minimised &&
                                     QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (!minimisedUntold)
            guarded(m_reporter, m_model.name(), [&] { m_model.setState(state); });
    }
    QWidget::changeEvent(event);
}

void ViewWidget::showEvent(QShowEvent* event) {
    m_activation.first = true;
    QWidget::showEvent(event);
}

bool ViewWidget::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate) {
        m_tracker.windowDeactivated();
    } else if (e->type() == QEvent::WindowActivate) {
        if (m_tracker.fromProgram(m_activation) && m_model.onActivate) {
            // The activation may say something in a message box, and while it waits the window may close
            // and its view go (the pop-up menu's "Quitter" closes the help window): then this widget is gone.
            const QPointer<ViewWidget> alive(this);
            guarded(m_reporter, m_model.name(), [this] { m_model.onActivate(); });
            if (!alive)
                return true;
        }
    }
    return QWidget::event(e);
}

} // namespace skarpo::qt
