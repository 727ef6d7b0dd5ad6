#pragma once

#include "core/base/reporter.h"
#include "core/base/tray.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <optional>

namespace skarpo::qt {

// The notification area through QSystemTrayIcon (StatusNotifierItem or XEmbed, whichever the desktop has; a
// tray host that appears after the program started is picked up). The icon is a child of this object and has
// no context menu: what a click opens is the program's business.
class QtTray : public QObject, public core::Tray {
    Q_OBJECT
  public:
    explicit QtTray(core::Reporter& reporter);

    void show(const std::string& image, const std::string& tip) override;
    void hide() override;

    // The button an activation stands for; none for an activation Qt cannot tell.
    static std::optional<Button> buttonOf(QSystemTrayIcon::ActivationReason reason);

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    core::Reporter& m_reporter;
    // Made when first shown; kept, only hidden, afterwards, as hiding may come from its own click.
    QSystemTrayIcon* m_icon = nullptr;
};

} // namespace skarpo::qt
