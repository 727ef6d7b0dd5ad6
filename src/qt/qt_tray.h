#pragma once

#include "core/base/reporter.h"
#include "core/base/tray.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

namespace skarpo::qt {

class StatusNotifierItem;
class TrayStartWatch;

// The notification area. Where a panel's StatusNotifierItem watcher is on the session bus (Plasma, GNOME with
// an AppIndicator extension, most panels), the icon is a StatusNotifierItem of the program's own; elsewhere
// on X, a QSystemTrayIcon, which Qt embeds in an XEmbed tray, also one that appears later. The watcher is
// followed on the bus, so a panel that starts after the program, or again, gets the icon at once. Qt's own
// StatusNotifierItem is not used: Qt 6.4 decides once, at its first icon, whether the session has a watcher,
// and never looks again. The icons are children of this object and have no context menu: what a click opens
// is the program's business.
class QtTray : public QObject, public core::Tray {
    Q_OBJECT
  public:
    // X's trays: whether the desktop can have one, and whether one is there now.
    struct XEmbed {
        bool possible = false;
        std::function<bool()> present;
        // On X, Qt's view of the tray; elsewhere there is none.
        static XEmbed ofDesktop();
    };

    // `bus` is the session bus, where the panel's watcher would be (a disconnected one without); the item's
    // Id and Title are `programName`.
    QtTray(core::Reporter& reporter, QString programName, QDBusConnection bus,
           XEmbed xembed = XEmbed::ofDesktop());
    ~QtTray() override;

    void show(const std::string& image, const std::string& tip) override;
    void hide() override;
    bool hasNotificationArea() const override;

    // The button an activation stands for; none for an activation Qt cannot tell.
    static std::optional<Button> buttonOf(QSystemTrayIcon::ActivationReason reason);

  private:
    void watcherChanged(bool present);
    // Makes the icon that the desktop can show now, and takes away the other.
    void placeIcon();
    void lookForXEmbedTray();
    void areaChanged();
    void activated(QSystemTrayIcon::ActivationReason reason);

    core::Reporter& m_reporter;
    QString m_programName;
    QDBusConnection m_bus;
    XEmbed m_xembed;
    // Whether the watcher is on the bus; unknown until the bus answers.
    std::optional<bool> m_watcher;
    // Only on X while nothing can show the icon: Qt tells of no X tray that starts.
    std::unique_ptr<TrayStartWatch> m_trayStartWatch;
    bool m_toldNoArea = false;
    bool m_shown = false;
    QString m_image;
    QString m_tip;
    StatusNotifierItem* m_item = nullptr;
    QSystemTrayIcon* m_xembedIcon = nullptr;
    // An activation runs the pop-up menu's loop: the icon that reported it is not taken away before it
    // returns.
    int m_answering = 0;
    bool m_placeLater = false;
};

} // namespace skarpo::qt
