#pragma once

#include "core/base/tray.h"

namespace skarpo::core::shell {

class MainWindow;

// The program's icon in the notification area, and the main window's hiding and showing.
class TrayIcon {
  public:
    // The icon's image and tip.
    static constexpr char Image[] = "skarpo";
    static constexpr char Tip[] = "Skarpo";

    TrayIcon(MainWindow& form, core::Tray& tray);

    // Start-up: show the icon. Unload: take it away (nothing when it was never shown).
    void add();
    void remove();
    bool added() const { return m_added; }

    // A click on the icon: the left button brings the window forward and opens the pop-up menu; other
    // buttons do nothing.
    void activated(core::Tray::Button button);
    // Minimising hides the window.
    void windowResized();
    // hideButton: hide the window into the notification area.
    void hideWindow();
    // `trayOpen`: show it again.
    void showWindow();

  private:
    MainWindow& m_form;
    core::Tray& m_tray;
    bool m_added = false;
};

} // namespace skarpo::core::shell
