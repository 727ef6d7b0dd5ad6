#pragma once

#include "core/base/reporter.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

namespace skarpo::qt {

// An image as StatusNotifierItem hosts take it: its size and its ARGB32 pixels in network byte order.
struct ItemImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using ItemImages = QList<ItemImage>;

// An item's tool-tip: an icon name, images, a title and a text under it.
struct ItemToolTip {
    QString iconName;
    ItemImages images;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ItemImage& image);
const QDBusArgument& operator>>(const QDBusArgument& argument, ItemImage& image);
QDBusArgument& operator<<(QDBusArgument& argument, const ItemToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, ItemToolTip& toolTip);

} // namespace skarpo::qt

Q_DECLARE_METATYPE(skarpo::qt::ItemImage)
Q_DECLARE_METATYPE(skarpo::qt::ItemToolTip)

namespace skarpo::qt {

// The program's icon as a StatusNotifierItem, the icon of the panels of Plasma, of GNOME with an AppIndicator
// extension and of most others: an object on the session bus under a name of its own, registered with the
// panel's watcher. Its Id and Title are the program's name. The bus is never waited for: the name is asked
// for, and the item registered, by calls whose answers come later; a failure goes to the reporter. A host's
// requests are answered at once and reported through `onActivated` afterwards, from the event loop: the
// pop-up menu they open runs its own loop, which must not hold the host's call.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(skarpo::qt::ItemImages IconPixmap READ images)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(skarpo::qt::ItemImages OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(skarpo::qt::ItemImages AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(skarpo::qt::ItemToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

  public:
    static inline const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

    // Puts the item on `bus` under a name of its own and registers it with the watcher.
    StatusNotifierItem(core::Reporter& reporter, QDBusConnection bus, const QString& programName,
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    void setImage(const QIcon& image);
    void setToolTip(const QString& text);
    // The item's name on the bus.
    const QString& service() const { return m_service; }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return m_programName; }
    QString title() const { return m_programName; }
    QString status() const { return QStringLiteral("Active"); }
    ItemImages images() const { return m_images; }
    ItemToolTip toolTip() const { return {{}, {}, m_toolTip, {}}; }
    bool itemIsMenu() const { return false; }
    // The pop-up menu is the program's own, opened on activation: no menu for the host to show.
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }
    QString noName() const { return {}; }
    ItemImages noImages() const { return {}; }

    // A host's request, as QSystemTrayIcon names them; called from the event loop.
    std::function<void(QSystemTrayIcon::ActivationReason)> onActivated;

  public slots:
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString& orientation);

  signals:
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewStatus(const QString& status);

  private:
    void request(QSystemTrayIcon::ActivationReason reason);
    void registerWithWatcher();
    void ask(const QDBusMessage& message, const char* doing,
             std::function<void(const QDBusMessage&)> answered);

    core::Reporter& m_reporter;
    QDBusConnection m_bus;
    QString m_programName;
    QString m_service;
    ItemImages m_images;
    QString m_toolTip;
};

} // namespace skarpo::qt
