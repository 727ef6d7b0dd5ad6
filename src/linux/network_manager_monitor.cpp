/*
 * Keeps an in-memory copy of NetworkManager's manager state and of its primary connection, filled
 * by asynchronous reads and kept current by PropertiesChanged signals. start() subscribes to owner
 * changes and to the manager's signal, then reads the manager. A new PrimaryConnection value makes
 * followPrimary() move the per-connection subscription and read the active connection, whose reply
 * in turn reads its saved settings. Each reply is checked against the epoch, which forget() bumps
 * on every owner change, and, for the primary, against its current path, so stale answers are
 * dropped. Every change is wrapped in observe() before and notify() after, which emit only for
 * values that differ.
 */
#include "linux/network_manager_monitor.h"

#include "core/connection/link_rules.h"
#include "linux/log_reporter.h"
#include "linux/network_manager_calls.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QMap>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace skarpo::linux {

using core::LinkLan;
using core::LinkModem;
using core::LinkProxy;

namespace {

using Settings = QMap<QString, QVariantMap>;

// Empty or non-path variants become "/", so the primary path is always comparable with NoObject.
QString pathOf(const QVariant& value) {
    const QString path = value.value<QDBusObjectPath>().path();
    return path.isEmpty() ? nm::NoObject : path;
}

// value(0) gives an invalid variant for an empty reply, and so a default T.
template <typename T> T argumentOf(const QDBusMessage& reply) {
    const QVariant first = reply.arguments().value(0);
    if (first.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<T>(first.value<QDBusArgument>());
    return first.value<T>();
}

} // namespace

// m_primary starts at "/", so the first real PrimaryConnection counts as a change in
// followPrimary().
NetworkManagerMonitor::NetworkManagerMonitor(QDBusConnection bus, Options options, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_options(options) {
    nm::registerTypes();
    m_primary.path = nm::NoObject;
}

// The manager's subscription exists only if start() ran; followPrimary with "/" drops the active
// connection's.
NetworkManagerMonitor::~NetworkManagerMonitor() {
    if (m_started)
        m_bus.disconnect(nm::Service, nm::ManagerPath, nm::PropertiesInterface,
                         QStringLiteral("PropertiesChanged"), {nm::ManagerInterface},
                         QStringLiteral("sa{sv}as"), this,
                         SLOT(onManagerProperties(QString, QVariantMap, QStringList)));
    followPrimary(nm::NoObject);
}

// Only the first call acts.
void NetworkManagerMonitor::start() {
    if (m_started)
        return;
    m_started = true;
    // Listening before asking: a change between the question and its answer is then not lost.
    m_watcher = new QDBusServiceWatcher(nm::Service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &NetworkManagerMonitor::onOwnerChanged);
    // Only the manager's own interface: the other interfaces on its path are of no interest.
    if (!m_bus.connect(nm::Service, nm::ManagerPath, nm::PropertiesInterface,
                       QStringLiteral("PropertiesChanged"), {nm::ManagerInterface},
                       QStringLiteral("sa{sv}as"), this,
                       SLOT(onManagerProperties(QString, QVariantMap, QStringList))))
        qCWarning(lcConnection) << "cannot listen to NetworkManager:" << m_bus.lastError().message();
    readManager();
}

// Derived from the cache on each call; nullopt until the first manager read has answered, and
// again after NetworkManager leaves. Example: State 60 with primary "/" gives online and LinkLan;
// below 50 with no primary it gives not online, with no flags set here.
std::optional<NetworkManagerMonitor::Link> NetworkManagerMonitor::link() const {
    if (!m_present)
        return std::nullopt;
    Link link;
    link.online = m_manager.state >= nm::ConnectedLocal;
    if (m_primary.path != nm::NoObject) {
        // bluetoothType stays empty until the settings are read, so until then the kind alone
        // decides.
        const bool modem = core::connection::isDialUpKind(primaryKind().toStdString(),
                                                          m_primary.bluetoothType.toStdString());
        link.flags = modem ? LinkModem : LinkLan;
        if (m_primary.proxy)
            link.flags |= LinkProxy;
    } else if (link.online) {
        link.flags = LinkLan;
    }
    return link;
}

// The verdict helper decides from the three cached values; nullopt while absent.
std::optional<bool> NetworkManagerMonitor::connectivity() const {
    if (!m_present)
        return std::nullopt;
    return core::connection::connectivityVerdict(m_manager.checkEnabled, m_manager.checkAvailable,
                                                 m_manager.connectivity);
}

QString NetworkManagerMonitor::primaryKind() const {
    // The manager names the kind with the primary connection; the active connection's own Type stands in
    // until the manager's arrives.
    return m_manager.primaryType.isEmpty() ? m_primary.type : m_manager.primaryType;
}

// A snapshot of everything notify() compares; an absent NetworkManager shows as a default Link.
NetworkManagerMonitor::Observed NetworkManagerMonitor::observe() const {
    Observed observed;
    observed.present = m_present;
    observed.link = link().value_or(Link{});
    observed.primaryPath = m_primary.path;
    observed.primaryType = primaryKind();
    observed.connectivity = connectivity();
    return observed;
}

// Emits at most one of each signal per event, and only for what differs from the snapshot taken
// before the change.
void NetworkManagerMonitor::notify(const Observed& before) {
    const Observed after = observe();
    if (before.present != after.present || before.link != after.link ||
        before.primaryPath != after.primaryPath || before.primaryType != after.primaryType)
        emit linkChanged();
    if (before.connectivity != after.connectivity)
        emit connectivityChanged();
}

// The epoch captured here drops the reply if NetworkManager came or went meanwhile. A timeout
// retries at once, since the wait was itself the delay. ServiceUnknown stops here, because the
// name's return arrives through onOwnerChanged. Any other error retries after a doubling delay.
void NetworkManagerMonitor::readManager() {
    const unsigned epoch = m_epoch;
    nm::ask(m_bus, this, nm::ManagerPath, nm::PropertiesInterface, QStringLiteral("GetAll"),
            {nm::ManagerInterface}, m_options.readTimeoutMs, [this, epoch](const QDBusMessage& reply) {
                if (epoch != m_epoch)
                    return;
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    const QDBusError::ErrorType type = QDBusError(reply).type();
                    if (type == QDBusError::NoReply || type == QDBusError::Timeout ||
                        type == QDBusError::TimedOut) {
                        // It owns its name but does not answer: ask again, without waiting for anything.
                        if (!std::exchange(m_silenceLogged, true))
                            qCWarning(lcConnection) << "NetworkManager does not answer; asking again";
                        readManager();
                    } else if (type != QDBusError::ServiceUnknown) {
                        // NetworkManager takes its name before it puts its manager on the bus: asked in
                        // between, it knows no such object. Its signals change nothing while it is not
                        // known as present, so ask again, less and less often should it go on refusing.
                        if (!std::exchange(m_refusalLogged, true))
                            qCInfo(lcConnection)
                                << "cannot read NetworkManager's state yet:" << nm::describe(reply)
                                << "; asking again";
                        // Example with the default options: the first refusal waits max(0, 100) =
                        // 100 ms and stores 200; then 200, 400 and so on, until the stored delay
                        // caps at 30000.
                        const int delay = std::max(m_refusedDelayMs, m_options.refusedFirstMs);
                        m_refusedDelayMs = std::min(delay * 2, m_options.refusedLastMs);
                        // Tied to this object, so the timer does not fire after destruction; the
                        // epoch check drops it if the owner changed meanwhile.
                        QTimer::singleShot(delay, this, [this, epoch] {
                            if (epoch == m_epoch)
                                readManager();
                        });
                    }
                    return;
                }
                const Observed before = observe();
                applyManager(argumentOf<QVariantMap>(reply));
                // Set after the before snapshot, so the first successful read reports a change in
                // presence and emits linkChanged.
                m_present = true;
                m_silenceLogged = false;
                m_refusalLogged = false;
                // Resets the back-off, so a later refusal starts again from the first delay.
                m_refusedDelayMs = 0;
                notify(before);
            });
}

// Copies only the properties present, so the same code serves a full GetAll and a partial
// PropertiesChanged.
void NetworkManagerMonitor::applyManager(const QVariantMap& properties) {
    const auto take = [&](const char* name, auto& field) {
        const auto found = properties.find(QLatin1String(name));
        if (found != properties.end())
            field = found->value<std::remove_reference_t<decltype(field)>>();
    };
    take("State", m_manager.state);
    take("PrimaryConnectionType", m_manager.primaryType);
    take("Connectivity", m_manager.connectivity);
    take("ConnectivityCheckEnabled", m_manager.checkEnabled);
    take("ConnectivityCheckAvailable", m_manager.checkAvailable);
    const auto primary = properties.find(QStringLiteral("PrimaryConnection"));
    if (primary != properties.end())
        followPrimary(pathOf(*primary));
}

// Moves the single active-connection subscription to path and resets all that is known of the old
// primary; "/" only unsubscribes. A failed connect leaves m_subscribed empty, so nothing is
// disconnected later, but the primary is still read once.
void NetworkManagerMonitor::followPrimary(const QString& path) {
    if (path == m_primary.path)
        return;
    const QString signal = QStringLiteral("PropertiesChanged");
    const QString signature = QStringLiteral("sa{sv}as");
    const char* slot = SLOT(onActiveProperties(QString, QVariantMap, QStringList, QDBusMessage));
    if (!m_subscribed.isEmpty()) {
        m_bus.disconnect(nm::Service, m_subscribed, nm::PropertiesInterface, signal, {nm::ActiveInterface},
                         signature, this, slot);
        m_subscribed.clear();
    }
    // Cleared before the read, so link() goes by the manager's kind, with no proxy, until the new
    // connection's details arrive.
    m_primary = Primary{};
    m_primary.path = path;
    if (path == nm::NoObject)
        return;
    if (m_bus.connect(nm::Service, path, nm::PropertiesInterface, signal, {nm::ActiveInterface}, signature,
                      this, slot))
        m_subscribed = path;
    readPrimary();
}

// The path captured with the epoch drops the answer if the primary changed while it was pending.
void NetworkManagerMonitor::readPrimary() {
    const unsigned epoch = m_epoch;
    const QString path = m_primary.path;
    nm::ask(m_bus, this, path, nm::PropertiesInterface, QStringLiteral("GetAll"), {nm::ActiveInterface},
            m_options.readTimeoutMs, [this, epoch, path](const QDBusMessage& reply) {
                if (epoch != m_epoch || path != m_primary.path)
                    return;
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    // Gone meanwhile, most likely: the manager's next change says what replaced it.
                    qCDebug(lcConnection) << "cannot read the primary connection:" << nm::describe(reply);
                    return;
                }
                const Observed before = observe();
                const QVariantMap properties = argumentOf<QVariantMap>(reply);
                applyActive(properties);
                notify(before);
                // The Connection property names the saved settings; a missing one gives "/" and
                // readSettings() stops at once. Each full read of the primary, including one after
                // invalidation, reads them again.
                readSettings(pathOf(properties.value(QStringLiteral("Connection"))));
            });
}

// Only keys present are applied, so partial signals leave the rest unchanged.
void NetworkManagerMonitor::applyActive(const QVariantMap& properties) {
    if (properties.contains(QStringLiteral("Type")))
        m_primary.type = properties.value(QStringLiteral("Type")).toString();
    if (properties.contains(QStringLiteral("Uuid")))
        m_primary.uuid = properties.value(QStringLiteral("Uuid")).toString();
    if (properties.contains(QStringLiteral("State")))
        m_primary.state = properties.value(QStringLiteral("State")).toUInt();
}

void NetworkManagerMonitor::readSettings(const QString& settingsPath) {
    if (settingsPath == nm::NoObject)
        return;
    // An activation keeps the settings it was made with, so they are read once per primary connection.
    const unsigned epoch = m_epoch;
    // Checked against the active connection's path rather than the settings path, since it is the
    // primary that may change meanwhile.
    const QString path = m_primary.path;
    nm::ask(m_bus, this, settingsPath, nm::SettingsConnectionInterface, QStringLiteral("GetSettings"), {},
            m_options.readTimeoutMs, [this, epoch, path](const QDBusMessage& reply) {
                if (epoch != m_epoch || path != m_primary.path)
                    return;
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    // A policy may hide them: the kind alone decides, with no proxy.
                    qCDebug(lcConnection)
                        << "cannot read the primary connection's settings:" << nm::describe(reply);
                    return;
                }
                const Observed before = observe();
                const Settings settings = argumentOf<Settings>(reply);
                // Missing sections give an empty Bluetooth kind and method 0, which counts as no
                // proxy.
                m_primary.bluetoothType =
                    settings.value(QStringLiteral("bluetooth")).value(QStringLiteral("type")).toString();
                m_primary.proxy =
                    settings.value(QStringLiteral("proxy")).value(QStringLiteral("method")).toInt() ==
                    nm::ProxyMethodAuto;
                notify(before);
            });
}

// Invalidated names carry no values, so any of them triggers a full GetAll after the values that
// did arrive are applied.
void NetworkManagerMonitor::onManagerProperties(const QString& interface, const QVariantMap& changed,
                                                const QStringList& invalidated) {
    if (interface != nm::ManagerInterface)
        return;
    const Observed before = observe();
    applyManager(changed);
    notify(before);
    if (!invalidated.isEmpty())
        readManager();
}

void NetworkManagerMonitor::onActiveProperties(const QString& interface, const QVariantMap& changed,
                                               const QStringList& invalidated, const QDBusMessage& message) {
    // The path check drops a signal from a previous primary that was still queued when the
    // subscription moved.
    if (interface != nm::ActiveInterface || message.path() != m_primary.path)
        return;
    const Observed before = observe();
    applyActive(changed);
    notify(before);
    if (!invalidated.isEmpty())
        readPrimary();
}

// Both arrival and departure wipe the cache and bump the epoch first, so answers meant for the
// previous owner are dropped. An empty newOwner means NetworkManager left, and nothing is asked
// until it returns.
void NetworkManagerMonitor::onOwnerChanged(const QString&, const QString& oldOwner, const QString& newOwner) {
    const Observed before = observe();
    forget();
    if (!newOwner.isEmpty()) {
        // Both owners set means one process replaced another, not a first start.
        if (!oldOwner.isEmpty())
            qCInfo(lcConnection) << "NetworkManager restarted";
        readManager();
    } else {
        qCInfo(lcConnection) << "NetworkManager left the bus";
    }
    // Compared with the snapshot from before forget(), so a departure emits linkChanged whenever
    // NetworkManager had been present.
    notify(before);
}

// Pending reads and retry timers become stale through the epoch; the logging flags are left as
// they were.
void NetworkManagerMonitor::forget() {
    ++m_epoch;
    m_refusedDelayMs = 0;
    m_present = false;
    m_manager = Manager{};
    followPrimary(nm::NoObject);
}

} // namespace skarpo::linux
