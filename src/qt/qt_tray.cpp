#include "qt/qt_tray.h"

#include "core/base/attempt.h"
#include "qt/built_in_icon.h"
#include "qt/status_notifier_item.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>

namespace skarpo::qt {

namespace {

Q_LOGGING_CATEGORY(lcTray, "skarpo.shell")

} // namespace

// An X tray that starts tells every client with a client message (MANAGER) on the root window, which Qt
// listens to. While it is installed, any client message sends the tray to look for one again.
class TrayStartWatch : public QAbstractNativeEventFilter {
  public:
    explicit TrayStartWatch(std::function<void()> look) : m_look(std::move(look)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TrayStartWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    TrayStartWatch(const TrayStartWatch&) = delete;
    TrayStartWatch& operator=(const TrayStartWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // An xcb event begins with its type; the top bit says it was sent by a client.
        constexpr quint8 ClientMessage = 33;
        if (type == "xcb_generic_event_t" && (*static_cast<const quint8*>(message) & 0x7f) == ClientMessage)
            m_look();
        return false;
    }

  private:
    std::function<void()> m_look;
};

QtTray::XEmbed QtTray::XEmbed::ofDesktop() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {false, [] { return false; }};
    return {true, [] { return QSystemTrayIcon::isSystemTrayAvailable(); }};
}

QtTray::QtTray(core::Reporter& reporter, QString programName, QDBusConnection bus, XEmbed xembed)
    : m_reporter(reporter), m_programName(std::move(programName)), m_bus(std::move(bus)),
      m_xembed(std::move(xembed)) {
    if (!m_bus.isConnected()) {
        // No session bus, no watcher: the answer is known at once, and told from the event loop like any.
        m_watcher = false;
        QMetaObject::invokeMethod(this, &QtTray::areaChanged, Qt::QueuedConnection);
        return;
    }
    // Listening before asking: a watcher that comes between the question and its answer is not missed.
    auto* watch = new QDBusServiceWatcher(StatusNotifierItem::WatcherService, m_bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watch, &QDBusServiceWatcher::serviceRegistered, this, [this] { watcherChanged(true); });
    connect(watch, &QDBusServiceWatcher::serviceUnregistered, this, [this] { watcherChanged(false); });
    const QString busService = QStringLiteral("org.freedesktop.DBus");
    QDBusMessage ask = QDBusMessage::createMethodCall(busService, QStringLiteral("/org/freedesktop/DBus"),
                                                      busService, QStringLiteral("NameHasOwner"));
    ask << StatusNotifierItem::WatcherService;
    auto* answer = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // A watcher that came or went meanwhile has told already.
        if (!m_watcher)
            watcherChanged(reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool());
    });
}

QtTray::~QtTray() = default;

std::optional<core::Tray::Button> QtTray::buttonOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return Button::Left;
    case QSystemTrayIcon::Context:
        return Button::Right;
    case QSystemTrayIcon::DoubleClick:
        return Button::Double;
    case QSystemTrayIcon::MiddleClick:
        return Button::Middle;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return std::nullopt;
}

void QtTray::show(const std::string& image, const std::string& tip) {
    m_shown = true;
    m_image = QString::fromStdString(image);
    m_tip = QString::fromStdString(tip);
    placeIcon();
}

void QtTray::hide() {
    m_shown = false;
    placeIcon();
}

bool QtTray::hasNotificationArea() const {
    // Qt is asked of X's tray only once the watcher is known to be away: asked while it is there, Qt would
    // make its own items for good.
    if (m_watcher.value_or(true))
        return true;
    return m_xembed.possible && m_xembed.present();
}

void QtTray::watcherChanged(bool present) {
    if (m_watcher == present)
        return;
    m_watcher = present;
    placeIcon();
    areaChanged();
}

void QtTray::placeIcon() {
    if (m_answering > 0) {
        m_placeLater = true;
        return;
    }
    const bool item = m_shown && m_watcher.value_or(false);
    const bool xembed = m_shown && m_watcher == false && m_xembed.possible;
    if (!item) {
        delete m_item;
        m_item = nullptr;
    }
    if (!xembed) {
        delete m_xembedIcon;
        m_xembedIcon = nullptr;
    }
    const QIcon image = builtInIcon(m_image);
    if (item) {
        if (!m_item) {
            m_item = new StatusNotifierItem(m_reporter, m_bus, m_programName, this);
            m_item->onActivated = [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); };
        }
        m_item->setImage(image);
        m_item->setToolTip(m_tip);
    }
    if (xembed) {
        if (!m_xembedIcon) {
            m_xembedIcon = new QSystemTrayIcon(this);
            connect(m_xembedIcon, &QSystemTrayIcon::activated, this, &QtTray::activated);
        }
        m_xembedIcon->setIcon(image);
        m_xembedIcon->setToolTip(m_tip);
        m_xembedIcon->show();
    }
}

void QtTray::lookForXEmbedTray() {
    if (m_trayStartWatch && hasNotificationArea())
        areaChanged();
}

void QtTray::areaChanged() {
    const bool area = hasNotificationArea();
    if (area || !m_xembed.possible) {
        m_trayStartWatch.reset();
    } else if (!m_trayStartWatch) {
        // Looked for from the event loop, once Qt has taken the tray's message in.
        m_trayStartWatch = std::make_unique<TrayStartWatch>(
            [this] { QMetaObject::invokeMethod(this, &QtTray::lookForXEmbedTray, Qt::QueuedConnection); });
    }
    if (!area && !m_toldNoArea) {
        m_toldNoArea = true;
        qCInfo(lcTray)
            << "this desktop has no notification area for now: the icon shows once a panel offers one,"
               " and until then a start in the notification area leaves the window minimised";
    }
    if (!onNotificationAreaChanged)
        return;
    const std::function<void()> handler = onNotificationAreaChanged;
    core::attempt(m_reporter, core::Subsystem::Shell, "following the notification area", handler);
}

void QtTray::activated(QSystemTrayIcon::ActivationReason reason) {
    const std::optional<Button> button = buttonOf(reason);
    if (!button || !onActivated)
        return;
    // The event loop is no place for a failure: it ends here, logged. The handler runs the pop-up menu's
    // loop, during which the window may close and take the icon away, which clears `onActivated`: run a copy.
    const std::function<void(Button)> handler = onActivated;
    ++m_answering;
    core::attempt(m_reporter, core::Subsystem::Shell, "answering a click on the notification icon",
                  [&] { handler(*button); });
    if (--m_answering == 0 && m_placeLater) {
        m_placeLater = false;
        placeIcon();
    }
}

} // namespace skarpo::qt
