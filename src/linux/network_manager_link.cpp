/*
 * Answers the LinkState questions by blocking, time-bounded D-Bus calls to NetworkManager. Each
 * public method first clears the per-operation outcome in begin(), reads the manager's properties
 * with one GetAll, and then reads further objects or sends an action. Every request goes through
 * call(), which records the reason for a failure and whether the service counts as lost.
 * describe() caches the kind and proxy of the primary active connection, keyed by its object path,
 * so repeated state reads cost one round trip. autodialHangup() remembers the UUID it deactivated,
 * and connectionToDial() prefers that connection on the next autodial().
 */
#include "linux/network_manager_link.h"

#include "core/base/network.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>

#include <mutex>

namespace skarpo::linux {

using core::LinkLan;
using core::LinkModem;
using core::LinkProxy;

namespace {

using Settings = QMap<QString, QVariantMap>; // a{sa{sv}}: setting name -> its properties

const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString ManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString SettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString SettingsConnectionInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString ActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString NoObject = QStringLiteral("/");

constexpr unsigned ConnectedLocal = 50; // NM_STATE_CONNECTED_LOCAL; 60 site and 70 global follow
constexpr int ProxyMethodAuto = 1;      // NM_SETTING_PROXY_METHOD_AUTO

// Guarded by call_once so that constructing several links registers the type only once per
// process.
void registerTypes() {
    static std::once_flag once;
    std::call_once(once, [] { qDBusRegisterMetaType<Settings>(); });
}

// Complex replies arrive wrapped in a QDBusArgument that qdbus_cast must demarshal; simple ones
// come as plain variant values. An empty reply, or a value that does not convert, yields a default
// T such as false, an empty string or an empty map.
template <typename T> T firstArgument(const QDBusMessage& reply) {
    const QVariantList arguments = reply.arguments();
    if (arguments.isEmpty())
        return T{};
    const QVariant& first = arguments.constFirst();
    if (first.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<T>(first.value<QDBusArgument>());
    return first.value<T>();
}

// An empty string when the variant holds no object path; readManager() replaces that with
// NoObject.
QString objectPath(const QVariant& value) {
    return value.value<QDBusObjectPath>().path();
}

// The connection types that dial: mobile broadband, PPP over Ethernet, ADSL; Bluetooth only as dial-up
// networking (its other kinds are personal-area networks).
bool isDialUp(const QString& type, const Settings& settings) {
    if (type == QLatin1String("gsm") || type == QLatin1String("cdma") || type == QLatin1String("pppoe") ||
        type == QLatin1String("adsl"))
        return true;
    // With the empty settings describe() passes before the settings are read, a Bluetooth
    // connection counts as not dialling.
    if (type == QLatin1String("bluetooth"))
        return settings.value(QStringLiteral("bluetooth")).value(QStringLiteral("type")).toString() ==
               QLatin1String("dun");
    return false;
}

// Errors meaning the service is absent, unreachable or silent, as opposed to a reply that refuses
// the request; only these set m_serviceLost.
bool isLoss(QDBusError::ErrorType type) {
    switch (type) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
        return true;
    default:
        return false;
    }
}

} // namespace

// Registers the Settings type before any call can need it.
NetworkManagerLink::NetworkManagerLink(QDBusConnection bus, Timeouts timeouts)
    : m_bus(std::move(bus)), m_timeouts(timeouts) {
    registerTypes();
}

// Asks the bus daemon rather than NetworkManager, so the answer does not depend on NetworkManager
// replying; a disconnected bus, an error reply or a missing argument gives false.
bool NetworkManagerLink::ownsName(const QDBusConnection& bus, int timeoutMs) {
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message << Service;
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && firstArgument<bool>(reply);
}

// Each public entry point calls this first, so serviceLost(), lostByTimeout() and lastError()
// describe only the current operation.
void NetworkManagerLink::begin() {
    m_serviceLost = false;
    m_lostByTimeout = false;
    m_lastError.clear();
}

// Gives nullopt on any failure, with lastError set to "Name: message". A disconnected bus counts
// as a loss without sending anything. A refusal never clears m_serviceLost, so a loss earlier in
// the same operation still stands.
std::optional<QDBusMessage> NetworkManagerLink::call(const QString& path, const QString& interface,
                                                     const QString& method, const QVariantList& arguments,
                                                     int timeoutMs) {
    if (!m_bus.isConnected()) {
        m_serviceLost = true;
        m_lastError = QStringLiteral("not connected to the system bus");
        return std::nullopt;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    QDBusMessage reply = m_bus.call(message, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply;
    const QDBusError error(reply);
    m_lastError = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
    if (isLoss(error.type())) {
        m_serviceLost = true;
        // Overwritten on each loss, so it reflects the latest lost call of the operation.
        m_lostByTimeout = error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ||
                          error.type() == QDBusError::TimedOut;
    }
    return std::nullopt;
}

// Fails only when GetAll fails; missing properties leave State at 0 and the primary type empty.
std::optional<NetworkManagerLink::Manager> NetworkManagerLink::readManager() {
    // One round trip for the three properties a state read needs.
    const auto reply = call(ManagerPath, PropertiesInterface, QStringLiteral("GetAll"), {ManagerInterface},
                            m_timeouts.readMs);
    if (!reply)
        return std::nullopt;
    const auto properties = firstArgument<QVariantMap>(*reply);
    Manager manager;
    manager.state = properties.value(QStringLiteral("State")).toUInt();
    manager.primary = objectPath(properties.value(QStringLiteral("PrimaryConnection")));
    // Normalised to "/" so callers compare against NoObject alone.
    if (manager.primary.isEmpty())
        manager.primary = NoObject;
    manager.primaryType = properties.value(QStringLiteral("PrimaryConnectionType")).toString();
    return manager;
}

// Returns the cached activation while the primary path is unchanged; otherwise reads the
// Connection property, then GetSettings. Gives nullopt only when the service was lost on the way;
// any other failure still yields, and caches, the type-only guess.
std::optional<NetworkManagerLink::Activation> NetworkManagerLink::describe(const Manager& manager) {
    if (m_activation && m_activation->path == manager.primary)
        return m_activation;

    // The active connection names its saved settings; they hold the proxy and the Bluetooth kind. Settings
    // that cannot be read (the connection went away meanwhile, or a policy hides them) leave the type alone
    // to decide, with no proxy.
    Activation activation{manager.primary, isDialUp(manager.primaryType, {}), false};
    const auto active = call(manager.primary, PropertiesInterface, QStringLiteral("Get"),
                             {ActiveInterface, QStringLiteral("Connection")}, m_timeouts.readMs);
    // A refused read falls through with the type-only guess; only a loss aborts.
    if (!active && m_serviceLost)
        return std::nullopt;
    if (active) {
        const QString settingsPath = objectPath(firstArgument<QDBusVariant>(*active).variant());
        const auto reply = call(settingsPath, SettingsConnectionInterface, QStringLiteral("GetSettings"), {},
                                m_timeouts.readMs);
        if (!reply && m_serviceLost)
            return std::nullopt;
        if (reply) {
            const auto settings = firstArgument<Settings>(*reply);
            activation.modem = isDialUp(manager.primaryType, settings);
            activation.proxy =
                settings.value(QStringLiteral("proxy")).value(QStringLiteral("method")).toInt() ==
                ProxyMethodAuto;
        }
    }
    // Cached even when only the type was known, so settings a policy hides are not asked for again
    // while this activation stays primary.
    m_activation = activation;
    return activation;
}

// False means either off line or unreadable; serviceLost() tells the two apart. Example: a state
// below 50 with no primary gives false and flags 0; State 60 with no primary gives true and
// LinkLan.
bool NetworkManagerLink::connectedState(std::uint32_t& flags) {
    begin();
    flags = 0;
    const auto manager = readManager();
    if (!manager)
        return false;
    const bool online = manager->state >= ConnectedLocal;
    if (manager->primary != NoObject) {
        const auto activation = describe(*manager);
        // A loss while describing the primary gives false even when on line, with flags left at 0.
        if (!activation)
            return false;
        flags = activation->modem ? LinkModem : LinkLan;
        if (activation->proxy)
            flags |= LinkProxy;
    } else if (online) {
        flags = LinkLan;
    }
    return online;
}

// An empty result means nothing to dial, or a loss. lastError is cleared once the list has been
// walked, so autodial() can tell "nothing found" from a failure.
QString NetworkManagerLink::connectionToDial() {
    if (!m_lastHungUp.isEmpty()) {
        const auto reply = call(SettingsPath, SettingsInterface, QStringLiteral("GetConnectionByUuid"),
                                {m_lastHungUp}, m_timeouts.readMs);
        if (reply)
            return firstArgument<QDBusObjectPath>(*reply).path();
        // A refusal here falls through to the list below, and the end of the list clears its
        // error.
        if (m_serviceLost)
            return {};
        // Deleted since: choose as if nothing had been hung up.
    }

    const auto list =
        call(SettingsPath, SettingsInterface, QStringLiteral("ListConnections"), {}, m_timeouts.readMs);
    if (!list)
        return {};
    QString chosen;
    qulonglong newest = 0;
    for (const QDBusObjectPath& path : firstArgument<QList<QDBusObjectPath>>(*list)) {
        const auto reply = call(path.path(), SettingsConnectionInterface, QStringLiteral("GetSettings"), {},
                                m_timeouts.readMs);
        if (!reply) {
            // One unreadable connection is skipped; a loss abandons the whole choice.
            if (m_serviceLost)
                return {};
            continue;
        }
        const QVariantMap connection = firstArgument<Settings>(*reply).value(QStringLiteral("connection"));
        const QString type = connection.value(QStringLiteral("type")).toString();
        // Loopback is always up; a VPN needs a connection under it; a port is brought up by its controller.
        if (type == QLatin1String("loopback") || type == QLatin1String("vpn") ||
            connection.contains(QStringLiteral("master")) ||
            connection.contains(QStringLiteral("controller")))
            continue;
        // A connection without an autoconnect property is allowed.
        if (!connection.value(QStringLiteral("autoconnect"), true).toBool())
            continue;
        // The last-used timestamp; a missing one gives 0.
        const qulonglong used = connection.value(QStringLiteral("timestamp")).toULongLong();
        // Only a strictly newer timestamp replaces the choice. Example: three never-used
        // connections, all at 0, keep the first listed, which chosen.isEmpty() lets in despite its
        // 0.
        if (chosen.isEmpty() || used > newest) {
            chosen = path.path();
            newest = used;
        }
    }
    m_lastError.clear();
    return chosen;
}

// True when already connected, or when ActivateConnection got a reply.
bool NetworkManagerLink::autodial() {
    begin();
    const auto manager = readManager();
    if (!manager)
        return false;
    if (manager->state >= ConnectedLocal)
        return true;
    const QString connection = connectionToDial();
    if (connection.isEmpty()) {
        // Keeps the reason connectionToDial() left, if any; otherwise the empty choice itself is
        // the reason.
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("no saved connection to activate");
        return false;
    }
    // The two "/" paths leave the device and the specific object to NetworkManager.
    return call(ManagerPath, ManagerInterface, QStringLiteral("ActivateConnection"),
                {QVariant::fromValue(QDBusObjectPath(connection)),
                 QVariant::fromValue(QDBusObjectPath(NoObject)),
                 QVariant::fromValue(QDBusObjectPath(NoObject))},
                m_timeouts.actionMs)
        .has_value();
}

// The UUID is read before DeactivateConnection so that it can be stored once the deactivation
// succeeds.
bool NetworkManagerLink::autodialHangup() {
    begin();
    const auto manager = readManager();
    if (!manager)
        return false;
    if (manager->primary == NoObject) {
        m_lastError = QStringLiteral("no primary connection");
        return false;
    }
    // Remembered only once the deactivation is accepted, so that a refused hang-up changes nothing.
    QString uuid;
    // A refused UUID read still lets the hang-up go ahead, just without remembering it; only a
    // loss stops here.
    if (const auto reply = call(manager->primary, PropertiesInterface, QStringLiteral("Get"),
                                {ActiveInterface, QStringLiteral("Uuid")}, m_timeouts.readMs))
        uuid = firstArgument<QDBusVariant>(*reply).variant().toString();
    else if (m_serviceLost)
        return false;
    const bool accepted = call(ManagerPath, ManagerInterface, QStringLiteral("DeactivateConnection"),
                               {QVariant::fromValue(QDBusObjectPath(manager->primary))}, m_timeouts.actionMs)
                              .has_value();
    if (accepted) {
        // Clears any error left by a refused UUID read, since the operation succeeded.
        m_lastError.clear();
        if (!uuid.isEmpty())
            m_lastHungUp = uuid;
    }
    return accepted;
}

} // namespace skarpo::linux
