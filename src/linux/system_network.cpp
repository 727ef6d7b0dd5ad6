/*
 * Keeps the program's view of the link and of whether the Internet is reached, taking
 * NetworkManager's state through its monitor while the system bus is up and the kernel's routes
 * otherwise. start() connects the bus and runs linkChanged() once. From then on, the monitor's
 * signals, reads through linkState() and the web check's rounds feed linkChanged(),
 * verdictChanged() and tellLater(). m_link and m_needed hold what the web check was last told, and
 * m_told holds what onChanged last reported, so each real change is told once, after the current
 * event.
 */
#include "linux/system_network.h"

#include "core/connection/link_rules.h"
#include "linux/log_reporter.h"

#include <QDBusError>

#include <cstdlib>
#include <utility>

namespace skarpo::linux {

using core::LinkLan;
using core::LinkModem;
using core::LinkProxy;

namespace {

// Only a non-empty http_proxy counts here; all_proxy is not read for the proxy flag.
bool environmentProxy() {
    const char* proxy = std::getenv("http_proxy");
    return proxy != nullptr && *proxy != '\0';
}

QDBusConnection connectSystemBus() {
    // A named connection of our own: unlike QDBusConnection::systemBus() it can be made again once the bus
    // is back.
    static const QString name = QStringLiteral("skarpo-system-bus");
    // Drops any old connection of this name first, so connectToBus makes a fresh one rather than
    // returning the stale one registered under that name.
    QDBusConnection::disconnectFromBus(name);
    return QDBusConnection::connectToBus(QDBusConnection::SystemBus, name);
}

} // namespace

SystemNetwork::SystemNetwork(Options options, core::Reporter& reporter, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_reporter(reporter),
      m_routes(m_options.procNet, m_options.sysClassNet), m_remembered(m_options.rememberedFile),
      m_webCheck(m_options.webCheck) {
    m_busRetry.setSingleShot(true);
    connect(&m_busRetry, &QTimer::timeout, this, &SystemNetwork::connectBus);
    // Only a round that counts, finished for the current link, can change what internetReached()
    // gives.
    connect(&m_webCheck, &WebCheck::roundFinished, this, [this](bool, bool counts) {
        if (counts)
            tellLater();
    });
}

SystemNetwork::~SystemNetwork() = default;

SystemNetwork::Options SystemNetwork::systemOptions(QStringList sites, QString agent) {
    Options options;
    options.webCheck.sites = std::move(sites);
    options.webCheck.agent = std::move(agent);
    options.connectBus = connectSystemBus;
    options.rememberedFile = RememberedConnection::defaultFile();
    return options;
}

void SystemNetwork::start() {
    // A second call does nothing: the bus and the first round are set up once.
    if (std::exchange(m_started, true))
        return;
    connectBus();
    // The first round of the web check, on what is known now.
    linkChanged();
}

void SystemNetwork::connectBus() {
    m_bus = m_options.connectBus();
    if (!m_bus.isConnected()) {
        // The failure is logged once per outage: m_busLogged stays true through retries, and the
        // first success logs the recovery and clears it.
        if (!std::exchange(m_busLogged, true))
            qCInfo(lcConnection).noquote() << "the system bus is not reachable (" +
                                                  m_bus.lastError().message() +
                                                  "): the kernel's routes stand in";
        m_busRetry.start(m_options.busRetry);
        return;
    }
    if (std::exchange(m_busLogged, false))
        qCInfo(lcConnection) << "the system bus is reachable";
    // Each successful connect makes a fresh monitor and actions on the new bus; dropBus() has
    // emptied the old pointers before a retry can reach here.
    m_monitor = std::make_unique<NetworkManagerMonitor>(m_bus, m_options.monitor);
    m_actions = std::make_unique<NetworkManagerActions>(m_bus, *m_monitor, m_remembered, m_reporter,
                                                        m_options.actions);
    connect(m_monitor.get(), &NetworkManagerMonitor::linkChanged, this, &SystemNetwork::linkChanged);
    connect(m_monitor.get(), &NetworkManagerMonitor::connectivityChanged, this,
            &SystemNetwork::verdictChanged);
    m_monitor->start();
}

void SystemNetwork::dropBus() {
    qCWarning(lcConnection) << "the system bus went away: the kernel's routes stand in";
    m_busLogged = true;
    // A read may run inside one of the monitor's signals: the objects go once it has returned.
    m_monitor->disconnect(this);
    // release() empties the pointers at once, so the currentLink() and verdict() calls that follow
    // already fall back to the routes.
    m_actions.release()->deleteLater();
    m_monitor.release()->deleteLater();
    m_busRetry.start(m_options.busRetry);
    linkChanged();
}

bool SystemNetwork::usesNetworkManager() const {
    return m_monitor && m_monitor->link();
}

core::LinkState SystemNetwork::currentLink() const {
    const std::optional<core::LinkState> known = m_monitor ? m_monitor->link() : std::nullopt;
    core::LinkState link = known ? *known : m_routes.read();
    // Example: a LAN link with http_proxy set gets LinkProxy added; a link with neither the modem
    // nor the LAN flag never gets it.
    if ((link.flags & (LinkModem | LinkLan)) && environmentProxy())
        link.flags |= LinkProxy;
    return link;
}

std::optional<bool> SystemNetwork::verdict() const {
    return m_monitor ? m_monitor->connectivity() : std::nullopt;
}

bool SystemNetwork::needed(const core::LinkState& link) const {
    // Any known verdict from NetworkManager, true or false, makes the web check unneeded.
    return core::connection::needsWebCheck(link.flags) && !verdict();
}

void SystemNetwork::linkChanged() {
    m_link = currentLink();
    m_needed = needed(m_link);
    m_webCheck.linkChanged(m_needed);
    tellLater();
}

void SystemNetwork::verdictChanged() {
    const bool now = needed(m_link);
    // The web check is told only when the need flips, so an unchanged need leaves its schedule
    // alone.
    if (now != m_needed) {
        m_needed = now;
        m_webCheck.linkChanged(now);
    }
    tellLater();
}

void SystemNetwork::tellLater() {
    // Several changes within one event collapse into a single queued call.
    if (std::exchange(m_tellPending, true))
        return;
    // After the current event: a change found during a read is not told inside that read.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tellPending = false;
            const auto now = std::make_pair(currentLink(), internetReached());
            // Link and answer are compared together: when both are as last told, nothing is
            // reported.
            if (m_told == now)
                return;
            m_told = now;
            if (onChanged)
                onChanged();
        },
        Qt::QueuedConnection);
}

core::LinkState SystemNetwork::linkState() {
    // A lost bus is noticed on a read: from this call on, the kernel's routes stand in.
    if (m_monitor && !m_bus.isConnected())
        dropBus();
    const core::LinkState link = currentLink();
    // NetworkManager tells of its changes; the kernel's routes and the environment are seen here.
    if (m_started && link != m_link)
        linkChanged();
    return link;
}

std::optional<bool> SystemNetwork::internetReached() {
    // NetworkManager's verdict wins whenever it has one; otherwise the web check's latest answer,
    // empty before its first round.
    if (const std::optional<bool> answer = verdict())
        return answer;
    return m_webCheck.answer();
}

void SystemNetwork::dial() {
    if (!m_actions)
        m_reporter.warning(core::Subsystem::Connection, "connect: the system bus is not reachable");
    else if (!m_actions->dial())
        qCInfo(lcConnection) << "connect: a request is underway already";
}

void SystemNetwork::hangUp() {
    if (!m_actions)
        m_reporter.warning(core::Subsystem::Connection, "disconnect: the system bus is not reachable");
    else if (!m_actions->hangUp())
        qCInfo(lcConnection) << "disconnect: NetworkManager is taking the connection down already";
}

} // namespace skarpo::linux
