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
    // Minimising hides the window into the notification area; without one it stays minimised, within reach.
    void windowResized();
    // hideButton: hide the window into the notification area.
    void hideWindow();
    // `trayOpen`, or a later start of the program: show it again.
    void showWindow();
    // Start-up "in the notification area": hidden where the desktop has one, else minimised until one
    // appears, then hidden, unless the user has shown or hidden the window meanwhile.
    void hideAtStart();

  private:
    // The tray learnt something of the notification area.
    void notificationAreaChanged();
    void keepWithinReach();

    MainWindow& m_form;
    core::Tray& m_tray;
    bool m_added = false;
    // Hidden at start, and the desktop has not yet shown an area for it: the window follows the area.
    bool m_hiddenAtStart = false;
};

} // namespace skarpo::core::shell
