#pragma once

#include "platform/tray.h"

#include <string>

namespace skarpo::shell {

class Form1;

// The program's icon in the notification area, and the main window's hiding and showing.
class TrayIcon {
public:
    TrayIcon(Form1& form, platform::Tray& tray);

    // The record for the main window's icon, tip "Skarpo".
    static platform::NotifyIconData record(std::uint32_t windowHandle, std::uint32_t iconHandle);
    // Handle of the main window's icon, as the record carries it.
    static constexpr std::uint32_t IconHandle = 1;

    // Start-up: add the icon. Unload: remove it (nothing when it was never added).
    void add();
    void remove();
    bool added() const { return m_added; }

    // The main window's mouse-move handler, through which the tray reports activity over the icon: the
    // left button released opens the pop-up menu; anything else is ignored.
    void Form_MouseMove(double xTwips);
    // Minimising hides the window.
    void Form_Resize();
    // Command3: hide the window into the notification area.
    void Command3_Click();
    // `ouvrir`: show it again.
    void ouvrir_Click();

    // Half-to-even rounding of the reported position, in pixels.
    static long roundHalfEven(double value);

private:
    Form1& m_form;
    platform::Tray& m_tray;
    platform::NotifyIconData m_record;
    bool m_added = false;
};

} // namespace skarpo::shell
