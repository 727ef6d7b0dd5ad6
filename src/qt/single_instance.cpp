#include "qt/single_instance.h"

#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <utility>

namespace skarpo::qt {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "skarpo.instance")

const QString BusService = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");
const QString NoReply = QStringLiteral("org.freedesktop.DBus.Error.NoReply");

// RequestName's answers.
constexpr uint PrimaryOwner = 1;
constexpr uint InQueue = 2;
constexpr uint AlreadyOwner = 4;

int remainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, std::chrono::milliseconds deadline)
    : m_bus(std::move(bus)), m_deadline(deadline), m_object(m_bus) {}

SingleInstance::Claim SingleInstance::claim() {
    if (!m_bus.isConnected()) {
        qCInfo(lcInstance).noquote()
            << QStringLiteral("no session bus (%1): this program runs on its own, and a later start will not "
                              "find it")
                   .arg(m_bus.lastError().message());
        return Claim::OwnProgram;
    }
    // On the bus before the name is: a later start that finds the name finds the object too.
    if (!m_bus.registerObject(ProgramBusObject::Path, &m_object, QDBusConnection::ExportScriptableContents))
        return onItsOwn(QStringLiteral("%1 cannot be put on the session bus").arg(ProgramBusObject::Path));
    return claimWithin(QDeadlineTimer(m_deadline));
}

SingleInstance::Claim SingleInstance::claimWithin(const QDeadlineTimer& deadline) {
    // Queued behind an owner, neither taking the name from it nor letting another take it from this program:
    // an owner that gives way passes the name to the first start in the queue.
    const auto requested = askBus(QStringLiteral("RequestName"), {Name, 0u}, deadline);
    if (!requested)
        return onItsOwn(
            QStringLiteral("the session bus did not answer the request for %1 in time").arg(Name));
    if (requested->type() != QDBusMessage::ReplyMessage)
        return onItsOwn(
            QStringLiteral("the session bus refused %1: %2").arg(Name, requested->errorMessage()));
    const uint request = requested->arguments().value(0).toUInt();
    if (request == PrimaryOwner || request == AlreadyOwner)
        return Claim::OwnProgram;
    if (request != InQueue)
        return onItsOwn(
            QStringLiteral("the session bus answered %1 to the request for %2").arg(request).arg(Name));

    QString gaveWay;
    for (;;) {
        const auto found = askBus(QStringLiteral("GetNameOwner"), {Name}, deadline);
        if (!found || found->type() != QDBusMessage::ReplyMessage)
            return onItsOwn(QStringLiteral("the owner of %1 could not be found").arg(Name));
        const QString owner = found->arguments().value(0).toString();
        if (owner == m_bus.baseService())
            return Claim::OwnProgram;
        // An owner that gives way lets go of the name before it answers, and the bus handles its messages in
        // order: one that still owns the name kept it.
        if (owner == gaveWay)
            return onItsOwn(
                QStringLiteral("the program that owns %1 (%2) gave way but kept the name").arg(Name, owner));

        // Asked by the owner's unique name: should the name pass to this start meanwhile, it is not asked
        // itself.
        const auto shown =
            answer(QDBusMessage::createMethodCall(owner, ProgramBusObject::Path, ProgramBusObject::Interface,
                                                  QStringLiteral("Show")),
                   deadline);
        const QString asked =
            QStringLiteral("the program that owns %1 (%2) was asked to show itself and").arg(Name, owner);
        if (!shown || shown->errorName() == NoReply)
            return onItsOwn(
                QStringLiteral("%1 did not answer within %2 ms").arg(asked).arg(m_deadline.count()));
        if (shown->type() != QDBusMessage::ReplyMessage)
            return onItsOwn(
                QStringLiteral("%1 answered %2: %3").arg(asked, shown->errorName(), shown->errorMessage()));
        if (shown->signature() != QLatin1String("b"))
            return onItsOwn(
                QStringLiteral("%1 answered '%2' instead of a boolean").arg(asked, shown->signature()));
        if (shown->arguments().value(0).toBool())
            return Claim::RunningProgramShown;
        gaveWay = owner;
    }
}

std::optional<QDBusMessage> SingleInstance::answer(const QDBusMessage& call, const QDeadlineTimer& deadline) {
    // The claim runs before the event loop and before any window exists, so it may wait for its answers, but
    // never longer than its one deadline: a local event loop ended by the answer or by the deadline,
    // whichever comes first. (A blocking call would bound each call on its own, not the claim.)
    if (deadline.hasExpired())
        return std::nullopt;
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(call, remainingMs(deadline)));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QTimer alarm;
        alarm.setSingleShot(true);
        connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        connect(&alarm, &QTimer::timeout, &loop, &QEventLoop::quit);
        alarm.start(remainingMs(deadline));
        loop.exec();
    }
    if (!watcher.isFinished())
        return std::nullopt;
    return watcher.reply();
}

std::optional<QDBusMessage> SingleInstance::askBus(const QString& method, const QVariantList& arguments,
                                                   const QDeadlineTimer& deadline) {
    QDBusMessage call = QDBusMessage::createMethodCall(BusService, BusPath, BusService, method);
    call.setArguments(arguments);
    return answer(call, deadline);
}

SingleInstance::Claim SingleInstance::onItsOwn(const QString& why) const {
    qCWarning(lcInstance).noquote() << why + QStringLiteral(": this start goes on as a program of its own");
    return Claim::OwnProgram;
}

void SingleInstance::answerLaterStarts(std::function<bool()> showMainWindow) {
    m_object.answerShow([this, show = std::move(showMainWindow)] {
        if (show())
            return true;
        giveWay();
        return false;
    });
}

void SingleInstance::giveWay() {
    // Sent before the answer: the bus handles a connection's messages in order, so the name has passed to the
    // start that asked (queued for it) by the time that start reads the answer.
    QDBusMessage release =
        QDBusMessage::createMethodCall(BusService, BusPath, BusService, QStringLiteral("ReleaseName"));
    release << Name;
    auto* released = new QDBusPendingCallWatcher(m_bus.asyncCall(release), this);
    connect(released, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        if (call->isError())
            qCWarning(lcInstance).noquote()
                << QStringLiteral("%1 could not be let go: %2").arg(Name, call->error().message());
        call->deleteLater();
    });
}

} // namespace skarpo::qt
