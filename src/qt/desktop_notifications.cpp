/*
 * Shows warnings as critical desktop notices through asynchronous Notify calls. Each notice gets a
 * handle of the program's own at once, and the server's id is stored when its reply arrives.
 * m_shown links each handle to that id, or to none while the reply is awaited. The server's
 * ActionInvoked and NotificationClosed signals are matched to handles by id. A signal for an id
 * not yet known is queued in m_early while any reply is pending, then replayed when the matching
 * reply arrives. A failed reply marks the server absent and is logged once.
 */
#include "qt/desktop_notifications.h"

#include "core/base/attempt.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace skarpo::qt {

namespace {

// The server's interface bears the same name as its service, so every call and signal match passes
// this name twice.
const QString Interface = DesktopNotifications::Service;
// The urgency hint's value for a critical notice: shown over full-screen windows and in do-not-disturb, and
// kept until withdrawn or dismissed.
constexpr uchar Critical = 2;

} // namespace

// Listening starts here, before any notice is sent, so a signal that overtakes its Notify reply
// can still be caught and queued.
DesktopNotifications::DesktopNotifications(core::Reporter& reporter, QDBusConnection bus, Sender sender)
    : m_reporter(reporter), m_bus(std::move(bus)), m_sender(std::move(sender)) {
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(actionInvoked(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
}

// Removes exactly the two matches the constructor added, with the same arguments.
DesktopNotifications::~DesktopNotifications() {
    m_bus.disconnect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                     SLOT(actionInvoked(uint, QString)));
    m_bus.disconnect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                     SLOT(notificationClosed(uint, uint)));
}

core::Notifications::Handle DesktopNotifications::warn(const std::string& title, const std::string& text,
                                                       const std::vector<Action>& actions) {
    // Actions are flattened into key, caption pairs: two actions give four strings, key1,
    // caption1, key2, caption2.
    QStringList pairs;
    for (const Action& action : actions)
        pairs << QString::fromStdString(action.key) << QString::fromStdString(action.caption);
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(Critical)},
                            {QStringLiteral("desktop-entry"), m_sender.desktopEntry}};
    QDBusMessage notify = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // No notice to replace; it never expires by itself: the program withdraws it.
    notify << m_sender.programName << 0u << m_sender.iconName << QString::fromStdString(title)
           << QString::fromStdString(text) << pairs << hints << 0;
    // Handles count up from 1, since m_last starts at 0, and are never reused by this object.
    const Handle handle = ++m_last;
    // The entry has no id yet, so answerPending() stays true until the reply, and signals for
    // unknown ids are kept meanwhile.
    m_shown.emplace(handle, std::nullopt);
    // The watcher is parented to this object and deleted after its reply, so it cannot outlive the
    // object whose members the lambda uses.
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(notify), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, handle](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                answered(handle, finished->reply());
            });
    return handle;
}

void DesktopNotifications::answered(Handle handle, const QDBusMessage& reply) {
    const auto shown = m_shown.find(handle);
    // Without a valid reply the notice never reached a server, so its entry goes and a later
    // withdraw of it does nothing. Once no other reply is awaited, no queued signal can ever
    // match, so the queue is emptied.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_serverPresent = false;
        if (shown != m_shown.end())
            m_shown.erase(shown);
        if (!answerPending())
            m_early.clear();
        // Many desktops have no server: the box alone warns there, and the log says so once, not at each
        // warning.
        if (!std::exchange(m_toldAbsent, true))
            m_reporter.warning(core::Subsystem::Schedule,
                               "no desktop notifications, the warning shows in its box only: " +
                                   reply.errorMessage().toStdString());
        return;
    }
    m_serverPresent = true;
    const uint id = reply.arguments().value(0).toUInt();
    // A missing entry means withdraw ran while the id was unknown, so the close it could not send
    // is sent now.
    if (shown == m_shown.end()) {
        // Withdrawn before the server answered.
        close(id);
    } else {
        shown->second = id;
    }
    // The queue is taken whole so replayed handlers cannot disturb the loop. Signals for this id
    // are told only if the notice is still shown, because tellClosed erases it. Other signals are
    // kept only while another reply is awaited.
    std::vector<Early> early;
    std::swap(early, m_early);
    for (const Early& signal : early) {
        if (signal.id != id) {
            if (answerPending())
                m_early.push_back(signal);
        } else if (m_shown.count(handle)) {
            if (signal.action)
                tellAction(handle, *signal.action);
            else
                tellClosed(handle);
        }
    }
}

// True while any shown notice still lacks its server id.
bool DesktopNotifications::answerPending() const {
    for (const auto& [handle, id] : m_shown)
        if (!id)
            return true;
    return false;
}

// An unknown handle, already closed or withdrawn, is ignored. Without an id yet, erasing the entry
// makes answered() send the close later.
void DesktopNotifications::withdraw(Handle notice) {
    const auto shown = m_shown.find(notice);
    if (shown == m_shown.end())
        return;
    if (shown->second)
        close(*shown->second);
    m_shown.erase(shown);
}

void DesktopNotifications::close(uint id) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("CloseNotification"));
    message << id;
    // A server that went meanwhile took the notice with it: the answer does not matter.
    m_bus.asyncCall(message);
}

// Linear search; it gives none for other programs' notices and for withdrawn or closed ones.
std::optional<core::Notifications::Handle> DesktopNotifications::handleOf(uint id) const {
    for (const auto& [handle, shownId] : m_shown)
        if (shownId == id)
            return handle;
    return std::nullopt;
}

// Unmatched signals are queued only while a reply is pending, because after that no reply could
// ever claim them.
void DesktopNotifications::actionInvoked(uint id, const QString& key) {
    if (const auto handle = handleOf(id))
        tellAction(*handle, key);
    else if (answerPending())
        m_early.push_back({id, key});
}

void DesktopNotifications::notificationClosed(uint id, uint /*reason*/) {
    if (const auto handle = handleOf(id))
        tellClosed(*handle);
    else if (answerPending())
        m_early.push_back({id, std::nullopt});
}

// The notice stays shown after an action; a throwing handler is logged through attempt and stops
// there.
void DesktopNotifications::tellAction(Handle handle, const QString& key) {
    if (onAction)
        core::attempt(m_reporter, core::Subsystem::Schedule, "answering the warning's notice",
                      [&] { onAction(handle, key.toStdString()); });
}

void DesktopNotifications::tellClosed(Handle handle) {
    // The entry is erased before the handler runs, so withdrawing the same handle from inside the
    // handler finds nothing and sends no close.
    m_shown.erase(handle);
    if (onClosed)
        core::attempt(m_reporter, core::Subsystem::Schedule, "following the warning's notice",
                      [&] { onClosed(handle); });
}

} // namespace skarpo::qt
