#include "core/shell/tray_icon.h"

#include "core/shell/main_window.h"

namespace skarpo::core::shell {

TrayIcon::TrayIcon(MainWindow& form, core::Tray& tray) : m_form(form), m_tray(tray) {}

void TrayIcon::add() {
    m_tray.onActivated = [this](core::Tray::Button button) { activated(button); };
    m_tray.onNotificationAreaChanged = [this] { notificationAreaChanged(); };
    m_tray.show(Image, Tip);
    m_added = true;
}

void TrayIcon::remove() {
    if (!m_added)
        return;
    m_tray.hide();
    m_tray.onActivated = nullptr;
    m_tray.onNotificationAreaChanged = nullptr;
    m_added = false;
    m_hiddenAtStart = false;
}

void TrayIcon::activated(core::Tray::Button button) {
    if (button != core::Tray::Button::Left)
        return;
    m_form.bringToFront();
    m_form.popupMenu(m_form.trayMenu);
}

void TrayIcon::windowResized() {
    if (m_form.state() != controls::Window::State::Minimised) {
        m_hiddenAtStart = false; // the user brought the window back
        return;
    }
    if (m_tray.hasNotificationArea())
        m_form.hide();
}

void TrayIcon::hideWindow() {
    m_hiddenAtStart = false;
    m_form.hide();
}

void TrayIcon::showWindow() {
    m_hiddenAtStart = false;
    m_form.show();
}

void TrayIcon::hideAtStart() {
    m_hiddenAtStart = true;
    keepWithinReach();
}

void TrayIcon::notificationAreaChanged() {
    keepWithinReach();
    // Once an area has shown itself, the window stays hidden as the user asked, even when the area goes for a
    // moment (a panel that restarts).
    if (m_tray.hasNotificationArea())
        m_hiddenAtStart = false;
}

void TrayIcon::keepWithinReach() {
    if (!m_hiddenAtStart)
        return;
    // Hidden with nowhere to find it again, the window could only come back through a second start.
    if (m_tray.hasNotificationArea())
        m_form.hide();
    else
        m_form.showMinimised();
}

} // namespace skarpo::core::shell
