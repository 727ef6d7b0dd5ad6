#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include <functional>

class QObject;

// Asynchronous calls to NetworkManager, shared by its state monitor and its actions.
namespace skarpo::linux::nm {

inline const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
inline const QString ManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
inline const QString SettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
inline const QString SettingsConnectionInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
inline const QString ActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
inline const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString NoObject = QStringLiteral("/");

// NMState: 50 connected (local only), 60 site, 70 global.
constexpr unsigned ConnectedLocal = 50;
// NMActiveConnectionState.
constexpr unsigned ActiveDeactivating = 3;
constexpr unsigned ActiveDeactivated = 4;
// NMSettingProxyMethod.
constexpr int ProxyMethodAuto = 1;

// Registers the D-Bus types NetworkManager's settings use (a{sa{sv}}); once per process.
void registerTypes();

// Sends a call without waiting; `answered` runs on `context`'s thread with the reply or the error, unless
// `context` is gone by then. NetworkManager is never started by the bus on our behalf.
void ask(const QDBusConnection& bus, QObject* context, const QString& path, const QString& interface,
         const QString& method, const QVariantList& arguments, int timeoutMs,
         std::function<void(const QDBusMessage&)> answered);

// Whether an error says that NetworkManager is not there or does not answer (rather than that it said no).
bool isGone(const QDBusMessage& error);
// "Name: message" of an error, for the log.
QString describe(const QDBusMessage& error);

} // namespace skarpo::linux::nm
