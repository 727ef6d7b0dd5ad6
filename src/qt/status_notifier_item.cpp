/*
 * Puts the program's icon on the session bus as a StatusNotifierItem and registers it with the
 * panel's watcher. The constructor exports the object at a fixed path and asks the bus for a name
 * built from the process id and a counter. Only once that name is granted is the item registered
 * with the watcher. Both calls go through ask, which passes a successful reply on and reports
 * other failures. Images and the tool-tip travel as D-Bus structures through the streaming
 * operators, and host clicks come back through queued calls to onActivated.
 */
#include "qt/status_notifier_item.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

#include <mutex>

namespace skarpo::qt {

namespace {

const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString BusService = QStringLiteral("org.freedesktop.DBus");
// RequestName: fail rather than wait in a queue for a name that another holds.
constexpr uint DoNotQueue = 4;
// RequestName's answer when the name now belongs to this connection; any other answer means it was
// not granted.
constexpr uint PrimaryOwner = 1;
// Panels draw the icon from 16 pixels upwards; they scale the nearest size.
constexpr int Sizes[] = {16, 22, 24, 32, 48, 64};

// Runs once per process however many items are made; the streaming of these types needs the
// registrations in place.
void registerTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<ItemImage>();
        qDBusRegisterMetaType<ItemImages>();
        qDBusRegisterMetaType<ItemToolTip>();
    });
}

ItemImages imagesOf(const QIcon& icon) {
    ItemImages images;
    for (const int size : Sizes) {
        // Each size is converted to ARGB32, so every scan line holds one 32-bit word per pixel; a
        // size that yields a null image is skipped.
        const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        ItemImage item{image.width(), image.height(), QByteArray()};
        // Four bytes per pixel, so a 16 by 16 image takes 1024 bytes; the multiplication is done
        // in qsizetype, not int.
        item.pixels.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<uchar*>(item.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            // Each 0xAARRGGBB word is written big-endian, so its bytes go out as alpha, red,
            // green, blue whatever this machine's byte order.
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, out += 4)
                qToBigEndian<quint32>(line[x], out);
        }
        images << item;
    }
    return images;
}

} // namespace

// Two ints and a byte array, in this order; operator>> reads them back in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const ItemImage& image) {
    argument.beginStructure();
    argument << image.width << image.height << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ItemImage& image) {
    argument.beginStructure();
    argument >> image.width >> image.height >> image.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ItemToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.images << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ItemToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.images >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

StatusNotifierItem::StatusNotifierItem(core::Reporter& reporter, QDBusConnection bus,
                                       const QString& programName, QObject* parent)
    : QObject(parent), m_reporter(reporter), m_bus(std::move(bus)), m_programName(programName) {
    // Counts the items made in this process, so each one asks for a name of its own: the second
    // item of process 1234 asks for org.kde.StatusNotifierItem-1234-2.
    static int made = 0;
    m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(++made);
    registerTypes();
    // Exported before the name is asked for, so a watcher that hears of the name finds the object;
    // if the export fails, no name is asked for.
    if (!m_bus.registerObject(ItemPath, this,
                              QDBusConnection::ExportScriptableSlots |
                                  QDBusConnection::ExportScriptableSignals |
                                  QDBusConnection::ExportAllProperties)) {
        m_reporter.warning(core::Subsystem::Shell,
                           "the notification icon cannot be put on the session bus: " +
                               m_bus.lastError().message().toStdString());
        return;
    }
    QDBusMessage request = QDBusMessage::createMethodCall(BusService, QStringLiteral("/org/freedesktop/DBus"),
                                                          BusService, QStringLiteral("RequestName"));
    request << m_service << DoNotQueue;
    // Only a granted name is registered with the watcher; because DoNotQueue was asked for, a
    // taken name is reported, not waited for.
    ask(request, "taking the notification icon's name on the session bus", [this](const QDBusMessage& reply) {
        if (reply.arguments().value(0).toUInt() == PrimaryOwner)
            registerWithWatcher();
        else
            m_reporter.warning(core::Subsystem::Shell,
                               "the notification icon's name " + m_service.toStdString() + " is taken");
    });
}

StatusNotifierItem::~StatusNotifierItem() {
    m_bus.unregisterObject(ItemPath);
    // Sent without waiting: the watcher forgets the item once its name goes.
    QDBusMessage release = QDBusMessage::createMethodCall(BusService, QStringLiteral("/org/freedesktop/DBus"),
                                                          BusService, QStringLiteral("ReleaseName"));
    release << m_service;
    m_bus.send(release);
}

void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage message =
        QDBusMessage::createMethodCall(WatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                       WatcherService, QStringLiteral("RegisterStatusNotifierItem"));
    message << m_service;
    // The bus starts no watcher for this call; with no watcher running, the call fails as
    // ServiceUnknown, which ask does not report.
    message.setAutoStartService(false);
    ask(message, "registering the notification icon with the panel", [](const QDBusMessage&) {});
}

void StatusNotifierItem::ask(const QDBusMessage& message, const char* doing,
                             std::function<void(const QDBusMessage&)> answered) {
    // The pending call is a child of this item, so its reply is not handled once the item is gone;
    // `doing` must outlive the call, as the literals passed here do.
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, doing, answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() == QDBusMessage::ReplyMessage) {
                    answered(reply);
                    return;
                }
                // A panel that went meanwhile is no failure: its next watcher gets a new item.
                if (QDBusError(reply).type() == QDBusError::ServiceUnknown)
                    return;
                m_reporter.warning(core::Subsystem::Shell,
                                   std::string(doing) + " failed: " + reply.errorMessage().toStdString());
            });
}

void StatusNotifierItem::setImage(const QIcon& image) {
    // NewIcon goes out on every call, even for the same icon; hosts then read IconPixmap, which
    // returns these images.
    m_images = imagesOf(image);
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    // An unchanged text sends no NewToolTip.
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    emit NewToolTip();
}

void StatusNotifierItem::request(QSystemTrayIcon::ActivationReason reason) {
    // Queued, so the host's call is answered before onActivated runs; a request is dropped while
    // onActivated is unset.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            if (onActivated)
                onActivated(reason);
        },
        Qt::QueuedConnection);
}

// The position is ignored; a primary activation stands for Trigger, as a left click does on a
// QSystemTrayIcon.
void StatusNotifierItem::Activate(int, int) {
    request(QSystemTrayIcon::Trigger);
}

void StatusNotifierItem::ContextMenu(int, int) {
    request(QSystemTrayIcon::Context);
}

void StatusNotifierItem::SecondaryActivate(int, int) {
    request(QSystemTrayIcon::MiddleClick);
}

void StatusNotifierItem::Scroll(int, const QString&) {}

} // namespace skarpo::qt
