#include "linux/system_internet.h"

#include <cstdlib>

namespace skarpo::linux {

using core::ConnectionLan;
using core::ConnectionModem;
using core::ConnectionProxy;
using core::Internet;

namespace {

// The bus daemon answers NameHasOwner itself, at once; a longer wait means the bus is in trouble.
constexpr int NameQueryTimeoutMs = 500;

bool environmentProxy() {
    const char* proxy = std::getenv("http_proxy");
    return proxy != nullptr && *proxy != '\0';
}

QDBusConnection connectSystemBus() {
    // A named connection of our own: unlike QDBusConnection::systemBus() it can be made again once the bus
    // is back.
    static const QString name = QStringLiteral("skarpo-system-bus");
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
    m_nextLook = m_parts.now() + LookAgainAfter;
    if (!m_bus.isConnected()) {
        m_bus = m_parts.connectBus();
        m_networkManager.setBus(m_bus);
    }
    m_usingNetworkManager = NetworkManagerLink::ownsName(m_bus, NameQueryTimeoutMs);
}

LinkState& SystemInternet::link() {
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
    m_nextLook = m_parts.now() + (m_networkManager.lostByTimeout() ? LookAgainAfterTimeout : LookAgainAfter);
}

bool SystemInternet::connectedState(std::uint32_t& flags) {
    bool online = link().connectedState(flags);
    if (m_usingNetworkManager && m_networkManager.serviceLost()) {
        afterNetworkManagerCall();
        online = m_parts.fallback->connectedState(flags);
    }
    if ((flags & (ConnectionModem | ConnectionLan)) && environmentProxy())
        flags |= ConnectionProxy;
    return online;
}

bool SystemInternet::autodial() {
    const bool accepted = link().autodial();
    afterNetworkManagerCall();
    return accepted;
}

bool SystemInternet::autodialHangup() {
    const bool accepted = link().autodialHangup();
    afterNetworkManagerCall();
    return accepted;
}

std::unique_ptr<Internet> makeSystemInternet() {
    SystemInternet::Parts parts;
    parts.connectBus = connectSystemBus;
    parts.fallback = std::make_unique<KernelRoutes>();
    return std::make_unique<SystemInternet>(std::move(parts));
}

} // namespace skarpo::linux
