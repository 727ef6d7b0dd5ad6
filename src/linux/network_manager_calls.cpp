/*
 * Helpers for the D-Bus calls to NetworkManager. They register the nested settings map type once,
 * send an asynchronous method call whose reply goes to a callback, sort out the error replies that
 * mean NetworkManager is unreachable, and turn an error reply into readable text.
 */
#include "linux/network_manager_calls.h"

#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QMap>
#include <QObject>
#include <QVariantMap>

#include <mutex>

namespace skarpo::linux::nm {

void registerTypes() {
    // std::call_once makes the registration happen once, however many objects call this and from
    // whatever threads.
    static std::once_flag once;
    std::call_once(once, [] { qDBusRegisterMetaType<QMap<QString, QVariantMap>>(); });
}

void ask(const QDBusConnection& bus, QObject* context, const QString& path, const QString& interface,
         const QString& method, const QVariantList& arguments, int timeoutMs,
         std::function<void(const QDBusMessage&)> answered) {
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    // A NetworkManager that is not running stays so: the kernel's routes stand in.
    message.setAutoStartService(false);
    // The watcher is parented to context and the connection uses context as its receiver, so the
    // callback never runs after context is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         // deleteLater frees the watcher once control returns to the event loop,
                         // not while its own finished signal is still being delivered.
                         finished->deleteLater();
                         answered(finished->reply());
                     });
}

bool isGone(const QDBusMessage& error) {
    // Unknown service, no reply, timeouts and a lost bus all count as NetworkManager being gone;
    // NameHasNoOwner is matched by its name.
    switch (QDBusError(error).type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
        return true;
    default:
        return error.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

QString describe(const QDBusMessage& error) {
    // An error reply without a name is reported as no answer.
    if (error.errorName().isEmpty())
        return QStringLiteral("no answer");
    // Gives, for example, "org.freedesktop.DBus.Error.AccessDenied: " followed by the error
    // message.
    return error.errorName() + QStringLiteral(": ") + error.errorMessage();
}

} // namespace skarpo::linux::nm
