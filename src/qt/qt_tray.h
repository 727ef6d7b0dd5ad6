#pragma once

#include "core/base/tray.h"
#include "core/controls/window.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

namespace skarpo::qt {

// The notification area through QSystemTrayIcon (StatusNotifierItem or XEmbed, whichever the desktop has; a
// tray host that appears after the program started is picked up). Activity over the icon reaches the window
// the record names as a mouse-move whose horizontal position carries the mouse message.
class QtTray : public QObject, public core::Tray {
    Q_OBJECT
  public:
    QtTray();
    ~QtTray() override;

    // The window whose records this tray takes, and to which it reports.
    void setOwner(core::controls::Window& owner) { m_owner = &owner; }

    bool notifyIcon(int message, const core::NotifyIconData& data) override;

    QSystemTrayIcon* icon() const { return m_icon.get(); }

    // The mouse message a tray activation stands for.
    static int mouseMessage(QSystemTrayIcon::ActivationReason reason);

  private:
    core::controls::Window* m_owner = nullptr;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace skarpo::qt
