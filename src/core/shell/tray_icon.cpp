#include "core/shell/tray_icon.h"

#include "core/shell/main_window.h"

namespace skarpo::core::shell {

TrayIcon::TrayIcon(MainWindow& form, core::Tray& tray) : m_form(form), m_tray(tray) {}

void TrayIcon::add() {
    m_tray.onActivated = [this](core::Tray::Button button) { activated(button); };
    m_tray.show(Image, Tip);
    m_added = true;
}

void TrayIcon::remove() {
    if (!m_added)
        return;
    m_tray.hide();
    m_tray.onActivated = nullptr;
    m_added = false;
}

void TrayIcon::activated(core::Tray::Button button) {
    if (button != core::Tray::Button::Left)
        return;
    m_form.bringToFront();
    m_form.popupMenu(m_form.trayMenu);
}

void TrayIcon::windowResized() {
    if (m_form.state() == controls::Window::State::Minimised)
        m_form.hide();
}

void TrayIcon::hideWindow() {
    m_form.hide();
}

void TrayIcon::showWindow() {
    m_form.show();
}

} // namespace skarpo::core::shell
