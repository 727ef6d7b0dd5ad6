/*
 * Chooses on each call between NetworkManager on the system bus and the kernel's routes to answer
 * link state and dial requests. A curl probe serves the web check. m_usingNetworkManager and
 * m_nextLook are the shared state: lookForNetworkManager sets both, and link() reads them.
 * afterNetworkManagerCall, run after each request, falls back to the routes when NetworkManager is
 * lost and schedules the next look.
 */
#include "linux/system_internet.h"

#include "linux/log_reporter.h"

#include <cstdlib>

namespace skarpo::linux {

using core::LinkLan;
using core::LinkModem;
using core::LinkProxy;

namespace {

// The bus daemon answers NameHasOwner itself, at once; a longer wait means the bus is in trouble.
constexpr int NameQueryTimeoutMs = 500;

bool environmentProxy() {
    const char* proxy = std::getenv("http_proxy");
    // An unset or empty http_proxy counts as no proxy.
    return proxy != nullptr && *proxy != '\0';
}

QDBusConnection connectSystemBus() {
    // A named connection of our own: unlike QDBusConnection::systemBus() it can be made again once the bus
    // is back.
    static const QString name = QStringLiteral("skarpo-system-bus");
    // connectToBus hands back an existing connection of the same name, so the old one is dropped
    // first to get a fresh attempt.
    QDBusConnection::disconnectFromBus(name);
    return QDBusConnection::connectToBus(QDBusConnection::SystemBus, name);
}

} // namespace

SystemInternet::SystemInternet(Parts parts)
    : m_parts(std::move(parts)), m_bus(QString()), m_networkManager(m_bus, m_parts.networkManager),
      m_probe(m_parts.probe) {
    lookForNetworkManager();
}

void SystemInternet::lookForNetworkManager() {
    // The next look is scheduled before the bus is asked, so a slow answer still counts from the
    // start of this look.
    m_nextLook = m_parts.now() + LookAgainAfter;
    if (!m_bus.isConnected()) {
        m_bus = m_parts.connectBus();
        // NetworkManagerLink is given the new connection; it would otherwise keep using the
        // dropped one.
        m_networkManager.setBus(m_bus);
    }
    m_usingNetworkManager = NetworkManagerLink::ownsName(m_bus, NameQueryTimeoutMs);
}

LinkState& SystemInternet::link() {
    // Suppose the program started at t=0 without NetworkManager. Calls at t=3 use the routes, and
    // the first call at t>=5 asks the bus again.
    if (!m_usingNetworkManager && m_parts.now() >= m_nextLook)
        lookForNetworkManager();
    if (m_usingNetworkManager)
        return m_networkManager;
    return *m_parts.fallback;
}

void SystemInternet::afterNetworkManagerCall() {
    if (!m_usingNetworkManager || !m_networkManager.serviceLost())
        return;
    m_usingNetworkManager = false;
    // A time-out at t=100 means no look before t=130; any other loss allows one from t=105.
    m_nextLook = m_parts.now() + (m_networkManager.lostByTimeout() ? LookAgainAfterTimeout : LookAgainAfter);
}

core::LinkState SystemInternet::linkState() {
    std::uint32_t flags = 0;
    bool online = link().connectedState(flags);
    // If NetworkManager was lost during this very query, the routes answer the same call, so no
    // state comes from a dead service.
    if (m_usingNetworkManager && m_networkManager.serviceLost()) {
        afterNetworkManagerCall();
        online = m_parts.fallback->connectedState(flags);
    }
    // The proxy bit is added only when a modem or LAN link is present.
    if ((flags & (LinkModem | LinkLan)) && environmentProxy())
        flags |= LinkProxy;
    return {online, flags};
}

std::optional<bool> SystemInternet::internetReached() {
    const CurlProbe::Handle session = m_probe.open(m_parts.agent);
    // A session that cannot be opened counts as not reached; this method never returns an empty
    // optional.
    if (session == 0)
        return false;
    bool reached = false;
    // The first page that opens ends the search, and the session is closed afterwards in every
    // case.
    for (const std::string& url : m_parts.sites) {
        if (const CurlProbe::Handle page = m_probe.openUrl(session, url)) {
            m_probe.closeHandle(page);
            reached = true;
            break;
        }
    }
    m_probe.closeHandle(session);
    return reached;
}

void SystemInternet::logRefusal(const char* request) {
    // This is read before afterNetworkManagerCall, so the message names the side that refused.
    if (m_usingNetworkManager)
        qCWarning(lcConnection).noquote() << request << "failed:" << m_networkManager.lastError();
    else
        qCWarning(lcConnection).noquote() << request << "failed: NetworkManager is not running";
}

void SystemInternet::dial() {
    const bool accepted = link().autodial();
    if (!accepted)
        logRefusal("connect");
    // This runs even after an accepted request, since the service may have gone away during the
    // call.
    afterNetworkManagerCall();
}

void SystemInternet::hangUp() {
    const bool accepted = link().autodialHangup();
    if (!accepted)
        logRefusal("disconnect");
    afterNetworkManagerCall();
}

std::unique_ptr<SystemInternet> makeSystemInternet(std::vector<std::string> sites, std::string agent) {
    SystemInternet::Parts parts;
    parts.sites = std::move(sites);
    parts.agent = std::move(agent);
    parts.connectBus = connectSystemBus;
    // The time-outs and the clock of Parts keep their defaults.
    parts.fallback = std::make_unique<KernelRoutes>();
    return std::make_unique<SystemInternet>(std::move(parts));
}

} // namespace skarpo::linux
