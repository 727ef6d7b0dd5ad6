#pragma once

// A private D-Bus daemon of the test's own, and python3-dbusmock's NetworkManager on it, seen by the code
// under test as the system bus; or, as the session bus, other owners of a name (a mock, a silent one).
// Everything started here is stopped by the destructor.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QVariantMap>

#include <memory>
#include <stdexcept>
#include <string>

namespace skarpo::test {

class PrivateBus {
  public:
    PrivateBus() {
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForReadyRead(10000))
            throw std::runtime_error("dbus-daemon did not start: " + m_daemon.errorString().toStdString());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_control = QDBusConnection::connectToBus(m_address, QStringLiteral("test-control"));
        if (!m_control.isConnected())
            throw std::runtime_error("cannot reach the private bus");
    }
    ~PrivateBus() {
        stop(m_service);
        QDBusConnection::disconnectFromBus(QStringLiteral("test-control"));
        stop(m_daemon);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return m_address; }
    QDBusConnection& control() { return m_control; }

    // Starts dbusmock's NetworkManager template and waits until it owns its name. With `logFile`, the mock
    // writes there a line for every call it gets, property reads included (its call log leaves those out).
    void startNetworkManager(const QString& logFile = {}) {
        QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                              QStringLiteral("--template"), QStringLiteral("networkmanager")};
        if (!logFile.isEmpty())
            arguments << QStringLiteral("--logfile") << logFile;
        startOwner(arguments);
    }
    // dbusmock owning NetworkManager's name with no manager object yet (as NetworkManager itself between
    // taking its name and putting its objects on the bus); the test adds it through the mock's AddObject on
    // /org/freedesktop.
    void startNetworkManagerWithoutManager() {
        startOwner({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop"),
                    QStringLiteral("org.freedesktop.NetworkManager.Placeholder")});
    }
    // python3-dbusmock's notification server (its `notification_daemon` template) on this bus.
    void startNotificationServer() {
        startOwner({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                   QStringLiteral("org.freedesktop.Notifications"));
    }
    // A process that owns NetworkManager's name and never answers a call.
    void startSilentNetworkManager() { startSilentOwner(NetworkManagerName); }
    // A process that owns `name` and never answers a call: calls reach it and wait for nothing.
    void startSilentOwner(const QString& name) {
        startOwner({QStringLiteral("-c"),
                    QStringLiteral("import dbus, os, time\n"
                                   "bus = dbus.bus.BusConnection(os.environ['DBUS_SYSTEM_BUS_ADDRESS'])\n"
                                   "bus.request_name('%1')\n"
                                   "time.sleep(120)\n")
                        .arg(name)},
                   name);
    }
    // dbusmock owning `name` with an object at `path` whose methods the test adds (AddMethod on
    // org.freedesktop.DBus.Mock at that path).
    void startMock(const QString& name, const QString& path, const QString& interface) {
        startOwner({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"), name, path,
                    interface},
                   name);
    }
    void stopNetworkManager() { stopOwner(); }
    // Ends the process started last, and waits until its name is free or has passed to another.
    void stopOwner() {
        stop(m_service);
        waitForOwner(false);
    }

    // Ends the bus itself, as a system bus that goes away.
    void stopBus() {
        stop(m_service);
        stop(m_daemon);
    }

    // The unique name of the connection that owns `name`; empty when none does.
    QString owner(const QString& name) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        message << name;
        const QDBusMessage reply = m_control.call(message, QDBus::Block, 2000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
    }

  private:
    static inline const QString NetworkManagerName = QStringLiteral("org.freedesktop.NetworkManager");

    void startOwner(const QStringList& arguments, const QString& name = NetworkManagerName) {
        stop(m_service);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_service.setProcessEnvironment(environment);
        // dbusmock logs every call on its output: a pipe nobody reads would fill up and stop it.
        m_service.setStandardOutputFile(QProcess::nullDevice());
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's python3 has the dbus modules; another python3 may come first on PATH.
        m_service.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!m_service.waitForStarted(10000))
            throw std::runtime_error("cannot start python3");
        m_serviceName = name;
        waitForOwner(true);
    }
    // Started: until the name is owned. Stopped: until the service started last does not own it any more (it
    // is free, or has passed to a connection queued for it).
    void waitForOwner(bool owned) {
        QDeadlineTimer deadline(15000);
        for (;;) {
            const QString now = owner(m_serviceName);
            if (owned ? !now.isEmpty() : now.isEmpty() || now != m_serviceOwner) {
                m_serviceOwner = owned ? now : QString();
                return;
            }
            if (deadline.hasExpired())
                throw std::runtime_error(m_serviceName.toStdString() +
                                         " did not change hands on the private bus");
            QThread::msleep(20);
        }
    }
    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    QProcess m_daemon;
    QProcess m_service;
    QString m_serviceName = NetworkManagerName;
    QString m_serviceOwner;
    QString m_address;
    QDBusConnection m_control{QString()};
};

// The arguments of each call of `method` that a dbusmock object received (its GetMethodCalls), each as sent.
inline QList<QVariantList> mockCalls(QDBusConnection& bus, const QString& service, const QString& path,
                                     const QString& method) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"));
    message << method;
    const QDBusMessage reply = bus.call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error(("GetMethodCalls failed: " + reply.errorMessage()).toStdString());
    QList<QVariantList> out;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 time = 0;
        QVariantList arguments;
        list.beginStructure();
        list >> time >> arguments;
        list.endStructure();
        for (QVariant& argument : arguments)
            if (argument.metaType() == QMetaType::fromType<QDBusVariant>())
                argument = argument.value<QDBusVariant>().variant();
        out << arguments;
    }
    list.endArray();
    return out;
}

// Drives dbusmock's NetworkManager: saved connections, active connections, the manager's properties, and the
// calls it received.
class MockNetworkManager {
  public:
    using Settings = QMap<QString, QVariantMap>;
    static inline const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
    static inline const QString Manager = QStringLiteral("/org/freedesktop/NetworkManager");
    static inline const QString Mock = QStringLiteral("org.freedesktop.DBus.Mock");

    explicit MockNetworkManager(QDBusConnection bus) : m_bus(std::move(bus)) {
        qDBusRegisterMetaType<Settings>();
        // The template lacks the primary connection's properties.
        call(Manager, Mock, QStringLiteral("AddProperty"),
             {Service, QStringLiteral("PrimaryConnection"), variant(QDBusObjectPath(QStringLiteral("/")))});
        call(Manager, Mock, QStringLiteral("AddProperty"),
             {Service, QStringLiteral("PrimaryConnectionType"), variant(QString())});
    }

    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
        message.setArguments(arguments);
        QDBusMessage reply = m_bus.call(message, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw std::runtime_error(
                ("mock call " + method + " failed: " + reply.errorMessage()).toStdString());
        return reply;
    }

    // A saved connection; `extra` adds settings (proxy, bluetooth, ...) or connection properties.
    QString addConnection(const QString& uuid, const QString& type, Settings extra = {}) {
        QVariantMap connection = extra.value(QStringLiteral("connection"));
        connection.insert(QStringLiteral("uuid"), uuid);
        connection.insert(QStringLiteral("id"), uuid);
        connection.insert(QStringLiteral("type"), type);
        extra.insert(QStringLiteral("connection"), connection);
        const QDBusMessage reply = call(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                                        QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                                        QStringLiteral("AddConnection"), {QVariant::fromValue(extra)});
        return reply.arguments().value(0).value<QDBusObjectPath>().path();
    }

    // Activates a saved connection as the primary one, in the given global state.
    QString activate(const QString& connectionPath, const QString& type, unsigned state = 70) {
        const QDBusMessage reply =
            call(QStringLiteral("/org/freedesktop"), Mock, QStringLiteral("AddActiveConnection"),
                 {QStringList(), connectionPath, QStringLiteral("/"), QString::number(++m_activations), 2u});
        const QString active = reply.arguments().value(0).toString();
        setPrimary(active, type);
        setState(state);
        return active;
    }

    void setPrimary(const QString& activePath, const QString& type) {
        setProperty(QStringLiteral("PrimaryConnection"), variant(QDBusObjectPath(activePath)));
        setProperty(QStringLiteral("PrimaryConnectionType"), variant(type));
    }
    void setState(unsigned state) {
        call(QStringLiteral("/org/freedesktop"), Mock, QStringLiteral("SetGlobalConnectionState"), {state});
    }

    // The arguments of each call of `method` the manager received, object paths as text.
    QList<QStringList> calls(const QString& method) {
        QList<QStringList> out;
        for (const QVariantList& arguments : mockCalls(m_bus, Service, Manager, method)) {
            QStringList texts;
            for (const QVariant& value : arguments)
                texts << (value.canConvert<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path()
                                                              : value.toString());
            out << texts;
        }
        return out;
    }

    // Makes the manager refuse a method as polkit would.
    void deny(const QString& method, const QString& inSignature, const QString& outSignature) {
        call(Manager, Mock, QStringLiteral("AddMethod"),
             {Service, method, inSignature, outSignature,
              QStringLiteral("raise dbus.exceptions.DBusException('Not authorized to control networking.', "
                             "name='org.freedesktop.NetworkManager.PermissionDenied')")});
    }

  private:
    template <typename T> static QVariant variant(const T& value) {
        return QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
    }
    void setProperty(const QString& name, const QVariant& value) {
        call(QStringLiteral("/org/freedesktop"), Mock, QStringLiteral("SetProperty"),
             {Manager, Service, name, value});
    }

    QDBusConnection m_bus;
    int m_activations = 0;
};

} // namespace skarpo::test
