/*
 * Serves the running program on the session bus: properties read straight from the Application,
 * methods that command it, and signals passed on from its observer calls. Until serve gives it an
 * Application, the properties read as off line, inactive, with mode "none", and every method but
 * Show answers Error.Starting. Show calls that come before answerShow are kept in m_early as
 * delayed replies and answered once it is called. Each change the Application reports is compared
 * with m_told, and only the properties that differ go out in one PropertiesChanged signal.
 */
#include "qt/program_bus_object.h"

#include "core/app/application.h"
#include "core/base/attempt.h"
#include "core/base/reporter.h"
#include "core/base/time_of_day.h"
#include "core/settings/durations.h"

#include <QStringList>

#include <iterator>
#include <utility>

namespace skarpo::qt {

using core::app::Application;
using core::settings::ClosingMode;

namespace {

// Lists the minutes of each entry of Durations in table order, joined by ", ": entries of 15 and
// 30 minutes give "15, 30". SetDuration puts this list in its refusal.
QString durationsText() {
    QStringList minutes;
    for (const core::settings::Duration& duration : core::settings::Durations)
        minutes << QString::number(duration.minutes);
    return minutes.join(QStringLiteral(", "));
}

} // namespace

ProgramBusObject::ProgramBusObject(QDBusConnection bus) : m_bus(std::move(bus)) {}

// std::exchange empties m_early before the loop runs, so each held call is answered once and the
// list is left empty. The handler runs again for each held call.
void ProgramBusObject::answerShow(std::function<bool()> show) {
    m_show = std::move(show);
    for (const QDBusMessage& call : std::exchange(m_early, {}))
        m_bus.send(call.createReply(QVariant(m_show())));
}

// stopServing comes first, so a second serve stops observing the previous Application before it
// observes the new one. m_told is filled before observing, so the first change is compared with
// the new Application's state rather than with the defaults.
void ProgramBusObject::serve(Application& app, core::Reporter& reporter) {
    stopServing();
    m_app = &app;
    m_reporter = &reporter;
    m_told = values();
    app.addObserver(*this);
}

// A second call does nothing, since m_app is already null. From then on the properties read their
// not-serving values, and the methods answer Error.Starting.
void ProgramBusObject::stopServing() {
    if (m_app)
        m_app->removeObserver(*this);
    m_app = nullptr;
}

// The properties.

bool ProgramBusObject::online() const {
    return m_app && m_app->online();
}

// Gives "none" both while not serving and for LinkKind::None.
QString ProgramBusObject::connection() const {
    if (!m_app)
        return QStringLiteral("none");
    switch (m_app->linkKind()) {
    case core::connection::LinkKind::Modem:
        return QStringLiteral("modem");
    case core::connection::LinkKind::Lan:
        return QStringLiteral("lan");
    case core::connection::LinkKind::Proxy:
        return QStringLiteral("proxy");
    case core::connection::LinkKind::None:
        break;
    }
    return QStringLiteral("none");
}

// True when the closing is not switched off in the settings being edited; false while not serving.
bool ProgramBusObject::active() const {
    return m_app && !m_app->settings().closingOff;
}

QString ProgramBusObject::mode() const {
    if (!m_app)
        return QStringLiteral("none");
    switch (m_app->settings().mode) {
    case ClosingMode::FixedTime:
        return QStringLiteral("fixed-time");
    case ClosingMode::Duration:
        return QStringLiteral("duration");
    case ClosingMode::None:
        break;
    }
    return QStringLiteral("none");
}

// Gives an empty string while not serving or when the Application has no coming stop.
QString ProgramBusObject::stopTime() const {
    const auto stop = m_app ? m_app->comingStop() : std::nullopt;
    return stop ? QString::fromStdString(stop->text()) : QString();
}

uint ProgramBusObject::timeLeft() const {
    // Only while the closing watches the clock: a computer off line has nothing to close.
    if (!m_app || !m_app->online())
        return 0;
    // A missing count of seconds reads as 0, the same value as off line.
    return static_cast<uint>(m_app->secondsLeft().value_or(0));
}

uint ProgramBusObject::postponesLeft() const {
    return m_app ? static_cast<uint>(m_app->postponesLeft()) : 0;
}

ProgramBusObject::Values ProgramBusObject::values() const {
    return {online(), connection(), active(), mode(), stopTime(), timeLeft(), postponesLeft()};
}

void ProgramBusObject::changed(core::app::Changes) {
    // Whatever changed, only the values that differ from what the bus was told are sent: the panels change
    // twice a second, the time left once.
    const Values now = values();
    if (now == m_told)
        return;
    QVariantMap differing;
    // Adds a property under its bus name only when its old and new values differ. A tick that only
    // lowers TimeLeft from 120 to 119 therefore sends a map holding TimeLeft alone.
    const auto compare = [&](const char* name, const auto& was, const auto& is) {
        if (was != is)
            differing.insert(QLatin1String(name), QVariant::fromValue(is));
    };
    compare("Online", m_told.online, now.online);
    compare("Connection", m_told.connection, now.connection);
    compare("Active", m_told.active, now.active);
    compare("Mode", m_told.mode, now.mode);
    compare("StopTime", m_told.stopTime, now.stopTime);
    compare("TimeLeft", m_told.timeLeft, now.timeLeft);
    compare("PostponesLeft", m_told.postponesLeft, now.postponesLeft);
    // m_told is updated before sending, so the next change is compared with what this signal
    // carries.
    m_told = now;
    QDBusMessage signal = QDBusMessage::createSignal(Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are the interface's name, the map of changed values and an empty list of
    // invalidated properties.
    signal << Interface << differing << QStringList();
    m_bus.send(signal);
}

// The observer's calls go out as the bus signals of the same name.
void ProgramBusObject::warningDue(int minutesLeft) {
    emit WarningDue(static_cast<uint>(minutesLeft));
}

void ProgramBusObject::hungUp() {
    emit HungUp();
}

// The methods.

bool ProgramBusObject::Show() {
    // Before answerShow, the reply is delayed and the message is kept. The false returned here is
    // not sent; the real answer goes out from answerShow.
    if (m_show)
        return m_show();
    setDelayedReply(true);
    m_early.append(message());
    return false;
}

// The error's name is ErrorPrefix followed by `error`: "Starting" gives
// org.skarpo.Skarpo1.Error.Starting. ProgramClient recognises this prefix and shows only the text.
void ProgramBusObject::refuse(const QString& error, const QString& text) {
    sendErrorReply(ErrorPrefix + error, text);
}

// A refusal inside `request` sends its own error reply and returns normally. Only an exception
// thrown by `request` reaches the failure handler, which answers Error.Failed with, for example,
// "hanging up for the bus failed: " followed by the exception's message.
void ProgramBusObject::carryOut(const char* doing, const std::function<void(Application&)>& request) {
    if (!m_app) {
        refuse(QStringLiteral("Starting"), QStringLiteral("The program is still starting; try again."));
        return;
    }
    core::attempt(
        *m_reporter, core::Subsystem::Shell, doing, [&] { request(*m_app); },
        [&](const std::exception& failure) {
            refuse(QStringLiteral("Failed"),
                   QStringLiteral("%1 failed: %2")
                       .arg(QString::fromUtf8(doing), QString::fromUtf8(failure.what())));
        });
}

void ProgramBusObject::HangUp() {
    // Returning the refusal leaves the lambda, so disconnectNow is not reached when the computer
    // is off line.
    carryOut("hanging up for the bus", [this](Application& app) {
        if (!app.online())
            return refuse(QStringLiteral("NotOnLine"),
                          QStringLiteral("The computer is not on line: there is no connection to hang up."));
        app.disconnectNow();
    });
}

void ProgramBusObject::Dial() {
    carryOut("dialling for the bus", [this](Application& app) {
        if (app.online())
            return refuse(QStringLiteral("AlreadyOnLine"),
                          QStringLiteral("The computer is already on line: there is nothing to dial."));
        app.connectNow();
    });
}

// The checks run in order, so a call with no warning due answers NothingToPostpone even when no
// postpones are left. A postpone() that returns false is the last refusal.
void ProgramBusObject::Postpone() {
    carryOut("postponing the stop for the bus", [this](Application& app) {
        if (!app.warningDue())
            return refuse(QStringLiteral("NothingToPostpone"),
                          QStringLiteral("No warning is due: there is no stop to postpone."));
        if (app.postponesLeft() == 0)
            return refuse(QStringLiteral("NoPostponeLeft"),
                          QStringLiteral("This stop has been postponed as often as it may be."));
        if (!app.postpone())
            return refuse(QStringLiteral("CannotPostpone"),
                          QStringLiteral("The stop cannot move to midnight or past it."));
    });
}

void ProgramBusObject::SetStopTime(const QString& time) {
    carryOut("setting the stop time for the bus", [&](Application& app) {
        // A time that does not parse is refused before anything changes. The stop time is set
        // before the fixed-time mode is chosen.
        const auto stop = core::TimeOfDay::parse(time.toStdString());
        if (!stop)
            return refuse(
                QStringLiteral("InvalidTime"),
                QStringLiteral("'%1' is not a time of day: give hh:mm:ss, from 00:00:00 to 23:59:59.")
                    .arg(time));
        app.setStopTime(*stop);
        app.chooseClosingMode(ClosingMode::FixedTime);
    });
}

void ProgramBusObject::SetDuration(uint minutes) {
    carryOut("choosing the duration for the bus", [&](Application& app) {
        const auto& durations = core::settings::Durations;
        // The index handed to chooseDuration is the entry's position in Durations, found by
        // subtracting the table's start: the third entry gives 2. The mode is chosen before the
        // duration.
        const auto* chosen = core::settings::durationOf(static_cast<int>(minutes));
        if (!chosen)
            return refuse(QStringLiteral("InvalidDuration"),
                          QStringLiteral("%1 minutes is not one of the durations: %2.")
                              .arg(minutes)
                              .arg(durationsText()));
        app.chooseClosingMode(ClosingMode::Duration);
        app.chooseDuration(static_cast<std::size_t>(chosen - std::begin(durations)));
    });
}

void ProgramBusObject::SetActive(bool active) {
    // An `active` of true turns the closing on by clearing closingOff.
    carryOut("switching the closing for the bus", [active](Application& app) { app.setClosingOff(!active); });
}

} // namespace skarpo::qt
