#pragma once

#include "core/base/reporter.h"
#include "core/base/tray.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <optional>

namespace skarpo::qt {

// The notification area through QSystemTrayIcon (StatusNotifierItem or XEmbed, whichever the desktop has). Qt
// decides once, the first time it is asked, whether the session has a StatusNotifierItem host (a host that
// restarts later gets the icon again); on X an XEmbed host that appears later is picked up. Without either (a
// Wayland desktop with no such host) no icon is made: the window stays within reach of a second start. The
// icon is a child of this object and has no context menu: what a click opens is the program's business.
class QtTray : public QObject, public core::Tray {
    Q_OBJECT
  public:
    // `iconCanShow` says whether the desktop can show an icon, now or later.
    explicit QtTray(core::Reporter& reporter,
                    std::function<bool()> iconCanShow = &QtTray::desktopCanShowIcon);

    void show(const std::string& image, const std::string& tip) override;
    void hide() override;

    // The button an activation stands for; none for an activation Qt cannot tell.
    static std::optional<Button> buttonOf(QSystemTrayIcon::ActivationReason reason);
    // A host is there now, or the desktop is X, where Qt waits for one to appear.
    static bool desktopCanShowIcon();

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    core::Reporter& m_reporter;
    std::function<bool()> m_iconCanShow;
    bool m_toldNoHost = false;
    // Made when first shown; kept, only hidden, afterwards, as hiding may come from its own click.
    QSystemTrayIcon* m_icon = nullptr;
};

} // namespace skarpo::qt
