#pragma once

#include "core/base/tray.h"

#include <string>

namespace skarpo::core::shell {

class MainWindow;

// The program's icon in the notification area, and the main window's hiding and showing.
class TrayIcon {
  public:
    TrayIcon(MainWindow& form, core::Tray& tray);

    // The record for the main window's icon, tip "Skarpo".
    static core::NotifyIconData record(std::uint32_t windowHandle, std::uint32_t iconHandle);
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
    MainWindow& m_form;
    core::Tray& m_tray;
    core::NotifyIconData m_record;
    bool m_added = false;
};

} // namespace skarpo::core::shell
