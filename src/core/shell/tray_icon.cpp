#include "core/shell/tray_icon.h"

#include "core/shell/main_window.h"

#include <cmath>
#include <cstring>

namespace skarpo::core::shell {

namespace {

void put32(core::NotifyIconData& data, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        data.bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

TrayIcon::TrayIcon(MainWindow& form, core::Tray& tray) : m_form(form), m_tray(tray) {}

core::NotifyIconData TrayIcon::record(std::uint32_t windowHandle, std::uint32_t iconHandle) {
    core::NotifyIconData data;
    put32(data, 0, core::NotifyIconData::Size);
    put32(data, 4, windowHandle);
    put32(data, 8, 1);
    put32(data, 12, core::NifMessage | core::NifIcon | core::NifTip);
    put32(data, 16, core::WmMouseMove);
    // The tip: "Skarpo", one NUL, then spaces to the end of its 64 bytes.
    constexpr char tip[] = "Skarpo";
    std::memset(data.bytes.data() + 24, ' ', 64);
    std::memcpy(data.bytes.data() + 24, tip, sizeof tip);
    put32(data, 20, iconHandle);
    return data;
}

void TrayIcon::add() {
    m_record = record(m_form.handle(), IconHandle);
    m_tray.notifyIcon(core::NimAdd, m_record);
    m_added = true;
}

void TrayIcon::remove() {
    if (!m_added)
        return;
    m_tray.notifyIcon(core::NimDelete, m_record);
    m_added = false;
}

long TrayIcon::roundHalfEven(double value) {
    return std::lrint(value); // the default rounding mode rounds halves to the even neighbour
}

void TrayIcon::Form_MouseMove(double xTwips) {
    const long message = roundHalfEven(xTwips / m_form.twipsPerPixelX);
    if (message != core::WmLButtonUp)
        return;
    m_form.bringToFront();
    m_form.popupMenu(m_form.mnuicone);
}

void TrayIcon::Form_Resize() {
    if (m_form.state() == controls::Window::State::Minimised)
        m_form.hide();
}

void TrayIcon::Command3_Click() {
    m_form.hide();
}

void TrayIcon::ouvrir_Click() {
    m_form.show();
}

} // namespace skarpo::core::shell
