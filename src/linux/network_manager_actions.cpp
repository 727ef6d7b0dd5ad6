/*
 * Dialling runs as a chain of asynchronous D-Bus calls: ListConnections, then GetSettings for each
 * saved connection, then ActivateConnection on the one chooseConnectionToDial picks. The chain's
 * state lives in m_dial, and m_dials numbers the dials so that replies to an abandoned dial are
 * dropped. Hanging up is one DeactivateConnection on the monitor's primary connection, and
 * m_hangingUp blocks repeats until the monitor reports another primary. Both requests end in a
 * finish method that logs and emits a signal. Outcomes known at once are deferred through a
 * zero-delay timer, so they too arrive after the call returns.
 */
#include "linux/network_manager_actions.h"

#include "core/base/attempt.h"
#include "core/connection/dial_choice.h"
#include "linux/log_reporter.h"
#include "linux/network_manager_calls.h"
#include "linux/network_manager_monitor.h"
#include "linux/remembered_connection.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QTimer>
#include <QVariantMap>

#include <vector>

namespace skarpo::linux {

namespace {

using Settings = QMap<QString, QVariantMap>;
using Outcome = NetworkManagerActions::Outcome;

// Takes the reply's first argument. D-Bus containers arrive wrapped in a QDBusArgument and must be
// demarshalled with qdbus_cast; plain values convert directly. A reply with no arguments gives a
// default-constructed T.
template <typename T> T argumentOf(const QDBusMessage& reply) {
    const QVariant first = reply.arguments().value(0);
    if (first.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<T>(first.value<QDBusArgument>());
    return first.value<T>();
}

// The order of the checks matters: a vanished service counts as Absent before its error name is
// looked at. The ".PermissionDenied" suffix matches the permission error of any interface.
Outcome outcomeOf(const QDBusMessage& error) {
    if (nm::isGone(error))
        return Outcome::Absent;
    const QString name = error.errorName();
    if (name.endsWith(QLatin1String(".PermissionDenied")) ||
        name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
        name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return Outcome::Refused;
    // These errors mean the object or connection named in the call is not one that NetworkManager
    // can act on.
    if (name == QLatin1String("org.freedesktop.NetworkManager.UnknownConnection") ||
        name == QLatin1String("org.freedesktop.NetworkManager.ConnectionNotActive") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
        return Outcome::NoConnection;
    return Outcome::Failed;
}

// Text for log lines. Failed breaks out of the switch, so the final return covers it and any value
// outside the enumeration.
const char* describe(Outcome outcome) {
    switch (outcome) {
    case Outcome::Accepted:
        return "accepted";
    case Outcome::NothingToDo:
        return "nothing to do";
    case Outcome::Refused:
        return "refused";
    case Outcome::NoConnection:
        return "no connection";
    case Outcome::Absent:
        return "NetworkManager absent";
    case Outcome::Failed:
        break;
    }
    return "failed";
}

// Flattens the nested map from GetSettings into a SavedConnection. Missing keys give empty strings
// and a lastUsed of 0, while autoconnect counts as true when it is absent. The Bluetooth type
// comes from the separate "bluetooth" group.
core::connection::SavedConnection savedConnection(const Settings& settings) {
    const QVariantMap properties = settings.value(QStringLiteral("connection"));
    core::connection::SavedConnection saved;
    saved.uuid = properties.value(QStringLiteral("uuid")).toString().toStdString();
    saved.type = properties.value(QStringLiteral("type")).toString().toStdString();
    saved.bluetoothType =
        settings.value(QStringLiteral("bluetooth")).value(QStringLiteral("type")).toString().toStdString();
    saved.autoconnect = properties.value(QStringLiteral("autoconnect"), true).toBool();
    saved.lastUsed = properties.value(QStringLiteral("timestamp")).toULongLong();
    // Older NetworkManagers name the controller "master", newer ones "controller".
    saved.port =
        properties.contains(QStringLiteral("master")) || properties.contains(QStringLiteral("controller"));
    return saved;
}

} // namespace

// A dial underway: the saved connections as their settings come in, in NetworkManager's order.
struct NetworkManagerActions::Dial {
    // The three fields work together: saved[i] holds the settings of paths[i] and stays empty
    // while unanswered or after an error, and waiting counts the GetSettings replies still due.
    QList<QDBusObjectPath> paths;
    std::vector<std::optional<core::connection::SavedConnection>> saved;
    std::size_t waiting = 0;
};

// Registering the nested map type lets GetSettings replies be demarshalled. Following linkChanged
// is what clears the hang-up guard when the primary connection changes.
NetworkManagerActions::NetworkManagerActions(QDBusConnection bus, const NetworkManagerMonitor& monitor,
                                             RememberedConnection& remembered, core::Reporter& reporter,
                                             Options options, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_monitor(monitor), m_remembered(remembered),
      m_reporter(reporter), m_options(options) {
    nm::registerTypes();
    connect(&monitor, &NetworkManagerMonitor::linkChanged, this,
            &NetworkManagerActions::primaryMayHaveChanged);
}

NetworkManagerActions::~NetworkManagerActions() = default;

bool NetworkManagerActions::dial() {
    // m_dial exists from the moment the ListConnections call is sent until finishDial, so a second
    // dial is refused for that whole span.
    if (m_dial)
        return false;
    // Outcomes known at once still come as a signal, after the return, as the others do.
    const auto later = [this](Outcome outcome, const QString& reason) {
        // With this object as context, the timer fires on the event loop after dial has returned,
        // and it does not fire at all if the object is destroyed first.
        QTimer::singleShot(0, this, [this, outcome, reason] { finishDial(outcome, reason); });
    };
    const auto link = m_monitor.link();
    // An empty link means the monitor does not see NetworkManager.
    if (!link) {
        later(Outcome::Absent, QStringLiteral("NetworkManager is not running"));
        return true;
    }
    if (link->online) {
        later(Outcome::NothingToDo, QStringLiteral("on line already"));
        return true;
    }
    m_dial = std::make_unique<Dial>();
    // Each reply callback captures this number. A finished dial leaves m_dial null and a newer
    // dial raises m_dials, so together the two checks let only the current dial's replies act.
    const unsigned dial = ++m_dials;
    nm::ask(m_bus, this, nm::SettingsPath, nm::SettingsInterface, QStringLiteral("ListConnections"), {},
            m_options.timeoutMs, [this, dial](const QDBusMessage& reply) {
                if (dial == m_dials && m_dial)
                    listed(reply);
            });
    return true;
}

void NetworkManagerActions::listed(const QDBusMessage& reply) {
    // An error reply to ListConnections ends the dial with the mapped outcome.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        finishDial(outcomeOf(reply), nm::describe(reply));
        return;
    }
    m_dial->paths = argumentOf<QList<QDBusObjectPath>>(reply);
    // Every slot starts empty and is filled as its settings arrive.
    m_dial->saved.resize(static_cast<std::size_t>(m_dial->paths.size()));
    m_dial->waiting = m_dial->saved.size();
    // With no saved connections, activate runs at once and hands the chooser an empty list.
    if (m_dial->waiting == 0) {
        activate();
        return;
    }
    const unsigned dial = m_dials;
    // All GetSettings calls go out together and may be answered in any order; each callback
    // carries its index i to fill the matching slot.
    for (std::size_t i = 0; i < m_dial->saved.size(); ++i)
        nm::ask(m_bus, this, m_dial->paths.at(static_cast<qsizetype>(i)).path(),
                nm::SettingsConnectionInterface, QStringLiteral("GetSettings"), {}, m_options.timeoutMs,
                [this, dial, i](const QDBusMessage& settings) {
                    if (dial == m_dials && m_dial)
                        described(i, settings);
                });
}

void NetworkManagerActions::described(std::size_t index, const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage) {
        m_dial->saved[index] = savedConnection(argumentOf<Settings>(reply));
    } else if (nm::isGone(reply)) {
        finishDial(Outcome::Absent, nm::describe(reply));
        return;
    }
    // A connection deleted meanwhile, or hidden by a policy, is left out of the choice.
    if (--m_dial->waiting == 0)
        activate();
}

// Packs the answered slots into two parallel vectors in NetworkManager's order. For example, if
// slots 0 and 2 were answered, saved is [s0, s2] and paths is [p0, p2]; a choice of &saved[1]
// gives index 1 and so the path p2.
void NetworkManagerActions::activate() {
    std::vector<core::connection::SavedConnection> saved;
    std::vector<QString> paths;
    for (std::size_t i = 0; i < m_dial->saved.size(); ++i) {
        if (!m_dial->saved[i])
            continue;
        saved.push_back(*m_dial->saved[i]);
        paths.push_back(m_dial->paths.at(static_cast<qsizetype>(i)).path());
    }
    const core::connection::SavedConnection* chosen =
        core::connection::chooseConnectionToDial(saved, m_remembered.uuid().toStdString());
    if (!chosen) {
        finishDial(Outcome::NoConnection, QStringLiteral("no saved connection to bring up"));
        return;
    }
    const QString path = paths[static_cast<std::size_t>(chosen - saved.data())];
    qCInfo(lcConnection) << "connect: bringing up" << QString::fromStdString(chosen->uuid);
    const unsigned dial = m_dials;
    // The chosen connection's path is sent with nm::NoObject as the other two arguments.
    nm::ask(m_bus, this, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("ActivateConnection"),
            {QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(QDBusObjectPath(nm::NoObject)),
             QVariant::fromValue(QDBusObjectPath(nm::NoObject))},
            m_options.timeoutMs, [this, dial](const QDBusMessage& reply) {
                // The same guard as for the earlier replies: an abandoned dial's answer changes
                // nothing.
                if (dial != m_dials || !m_dial)
                    return;
                if (reply.type() == QDBusMessage::ReplyMessage)
                    finishDial(Outcome::Accepted, {});
                else
                    finishDial(outcomeOf(reply), nm::describe(reply));
            });
}

// Builds lines such as "connect: refused (reason)". Accepted and NothingToDo go to the info level
// of the connection category; every other outcome goes to the reporter as a warning.
void NetworkManagerActions::log(const char* request, Outcome outcome, const QString& reason) {
    QString text = QLatin1String(request) + QStringLiteral(": ") + QLatin1String(describe(outcome));
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    if (outcome == Outcome::Accepted || outcome == Outcome::NothingToDo)
        qCInfo(lcConnection).noquote() << text;
    else
        m_reporter.warning(core::Subsystem::Connection, text.toStdString());
}

void NetworkManagerActions::finishDial(Outcome outcome, const QString& reason) {
    // m_dial is reset before the signal, so a slot connected to dialFinished may call dial() again
    // and have it taken.
    m_dial.reset();
    log("connect", outcome, reason);
    emit dialFinished(outcome, reason);
}

bool NetworkManagerActions::hangUp() {
    const auto later = [this](Outcome outcome, const QString& reason) {
        QTimer::singleShot(0, this, [this, outcome, reason] { finishHangUp(outcome, reason); });
    };
    // Outcomes known at once leave m_hangingUp untouched, so a later request is still free to try.
    if (!m_monitor.present()) {
        later(Outcome::Absent, QStringLiteral("NetworkManager is not running"));
        return true;
    }
    const NetworkManagerMonitor::Primary& primary = m_monitor.primary();
    // A primary path equal to nm::NoObject means there is no primary connection.
    if (primary.path == nm::NoObject) {
        later(Outcome::NoConnection, QStringLiteral("no primary connection"));
        return true;
    }
    // Nothing is sent when this activation's hang-up is in flight or accepted, or when
    // NetworkManager is already taking the connection down.
    if (primary.path == m_hangingUp || primary.state == nm::ActiveDeactivating ||
        primary.state == nm::ActiveDeactivated)
        return false;
    // The guard is set before the call goes out, so a second hangUp before the reply returns
    // false.
    m_hangingUp = primary.path;
    // Path and uuid are copied because the monitor's primary may change before the reply arrives.
    const QString path = primary.path;
    const QString uuid = primary.uuid;
    nm::ask(m_bus, this, nm::ManagerPath, nm::ManagerInterface, QStringLiteral("DeactivateConnection"),
            {QVariant::fromValue(QDBusObjectPath(path))}, m_options.timeoutMs,
            [this, path, uuid](const QDBusMessage& reply) {
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    // Refused or failed: a later request may try again.
                    if (m_hangingUp == path)
                        m_hangingUp.clear();
                    finishHangUp(outcomeOf(reply), nm::describe(reply));
                    return;
                }
                // Remembered only once accepted, so that a refused hang-up changes nothing.
                if (!uuid.isEmpty())
                    core::attempt(m_reporter, core::Subsystem::Connection,
                                  "remembering the connection hung up", [&] { m_remembered.remember(uuid); });
                finishHangUp(Outcome::Accepted, {});
            });
    return true;
}

// m_hangingUp stays set after an accepted hang-up, so hangUp keeps refusing that activation until
// the monitor reports another primary.
void NetworkManagerActions::finishHangUp(Outcome outcome, const QString& reason) {
    log("disconnect", outcome, reason);
    emit hangUpFinished(outcome, reason);
}

// Runs on every linkChanged from the monitor.
void NetworkManagerActions::primaryMayHaveChanged() {
    // Another activation (or none, or a restarted NetworkManager whose paths start over): its hang-up is a
    // new request.
    if (!m_hangingUp.isEmpty() && (!m_monitor.present() || m_monitor.primary().path != m_hangingUp))
        m_hangingUp.clear();
}

} // namespace skarpo::linux
