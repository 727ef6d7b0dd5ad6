/*
 * Turns a command-line request into one blocking call on the session bus to the running program,
 * and its reply into a CommandLineAnswer of a status and two texts. status reads every property
 * with Properties.GetAll and prints them as aligned lines or as compact JSON. command calls one
 * method and prints nothing on success. Both go through ask, which either returns the reply to
 * read or a ready failure: no bus, no owner of the name, an error of the program's own, or
 * anything else.
 */
#include "qt/program_client.h"

#include "qt/program_bus_object.h"
#include "qt/single_instance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <utility>

namespace skarpo::qt {

namespace {

constexpr int Failed = 1;

// Status 1, nothing in the second field, and the text on one line after "skarpo: ".
// failure("Skarpo is not running") gives "skarpo: Skarpo is not running\n".
CommandLineAnswer failure(const QString& text) {
    return {Failed, {}, QStringLiteral("skarpo: %1\n").arg(text)};
}

// Hours do not wrap at 24: 3725 seconds gives 01:02:05, and 90000 gives 25:00:00.
QString clockText(uint seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A property missing from the map reads as false, an empty string or 0. PostponesLeft is the only
// line that is left out when its key is absent.
QString readable(const QVariantMap& state) {
    const bool online = state.value(QStringLiteral("Online")).toBool();
    const QString mode = state.value(QStringLiteral("Mode")).toString();
    const QString stop = state.value(QStringLiteral("StopTime")).toString();
    const uint left = state.value(QStringLiteral("TimeLeft")).toUInt();
    QString text;
    text +=
        QStringLiteral("On line:        %1\n")
            .arg(online ? QStringLiteral("yes (%1)").arg(state.value(QStringLiteral("Connection")).toString())
                        : QStringLiteral("no"));
    text +=
        QStringLiteral("Closing:        %1, %2\n")
            .arg(state.value(QStringLiteral("Active")).toBool() ? QStringLiteral("active")
                                                                : QStringLiteral("inactive"),
                 mode == QLatin1String("none") ? QStringLiteral("no mode") : mode + QStringLiteral(" mode"));
    text += QStringLiteral("Stop time:      %1\n").arg(stop.isEmpty() ? QStringLiteral("none") : stop);
    // A time left of 0 prints as "none", which is what the program gives while off line or with no
    // stop.
    text += QStringLiteral("Time left:      %1\n").arg(left > 0 ? clockText(left) : QStringLiteral("none"));
    if (state.contains(QStringLiteral("PostponesLeft")))
        text +=
            QStringLiteral("Postpones left: %1\n").arg(state.value(QStringLiteral("PostponesLeft")).toUInt());
    return text;
}

QString json(const QVariantMap& state) {
    // The properties by their names with a small first letter: "online", "stopTime", "timeLeft", ...
    QJsonObject object;
    for (auto value = state.cbegin(); value != state.cend(); ++value) {
        QString key = value.key();
        key[0] = key[0].toLower();
        object.insert(key, QJsonValue::fromVariant(value.value()));
    }
    // The JSON is one compact line ended with a newline, like the lines of the readable form.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
}

} // namespace

ProgramClient::ProgramClient(QDBusConnection bus, int timeoutMs)
    : m_bus(std::move(bus)), m_timeoutMs(timeoutMs) {}

namespace {

// The answer to `call`, or the command line's answer when there is none to use.
std::pair<QDBusMessage, std::optional<CommandLineAnswer>> ask(const QDBusConnection& bus, QDBusMessage call,
                                                              int timeoutMs) {
    // Without a connection, the reason Qt gives, if any, is added in parentheses.
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        return {{},
                failure(QStringLiteral("Skarpo is not running: there is no session bus%1")
                            .arg(why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)))};
    }
    // Never started for this: only a program already running answers.
    call.setAutoStartService(false);
    // The call blocks for at most timeoutMs. A timeout comes back as an error message and ends in
    // the last branch, with its error name.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Qt's bus thread still tells of an error answer after it has handed it over; a command that ends at
        // once may find Qt's types gone by then (a warning on standard error). A round trip to the bus daemon
        // is handled by that thread after it.
        bus.call(QDBusMessage::createMethodCall(
                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
                 QDBus::Block, timeoutMs);
    }
    // Only a method reply is handed back for reading; any other type falls through to the error
    // checks.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {reply, std::nullopt};
    const QString error = reply.errorName();
    // Both names mean that no process owns the program's name. With auto-start off, that means no
    // program is running.
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return {reply, failure(QStringLiteral("Skarpo is not running"))};
    // The program's own errors carry text written for people, which is shown as it is.
    if (error.startsWith(ProgramBusObject::ErrorPrefix))
        return {reply, failure(reply.errorMessage())};
    return {reply, failure(QStringLiteral("the running program did not answer as expected (%1: %2)")
                               .arg(error, reply.errorMessage()))};
}

} // namespace

CommandLineAnswer ProgramClient::status(bool asJson) const {
    QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::Name, ProgramBusObject::Path,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("GetAll"));
    call << ProgramBusObject::Interface;
    const auto [reply, refused] = ask(m_bus, call, m_timeoutMs);
    if (refused)
        return *refused;
    // GetAll answers with one dictionary argument; qdbus_cast unpacks it into a map keyed by
    // ProgramBusObject's property names.
    const QVariantMap state = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    return {0, asJson ? json(state) : readable(state), {}};
}

// Only a reply whose whole signature is one boolean is checked, and among ProgramBusObject's
// methods only Show answers one. A void method's reply goes straight to success.
CommandLineAnswer ProgramClient::command(const QString& method, const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::Name, ProgramBusObject::Path,
                                                       ProgramBusObject::Interface, method);
    call.setArguments(arguments);
    const auto [reply, refused] = ask(m_bus, call, m_timeoutMs);
    if (refused)
        return *refused;
    // Show answers false when the program's main window is closed and it is about to end.
    if (reply.signature() == QLatin1String("b") && !reply.arguments().value(0).toBool())
        return failure(QStringLiteral("the running program has no window left to show"));
    return {0, {}, {}};
}

} // namespace skarpo::qt
