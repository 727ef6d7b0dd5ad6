#include "core/connection/connection.h"

#include <algorithm>

namespace skarpo::core::connection {

const char* const Connection::PortalSite = "http://www.yahoo.com";
const char* const Connection::NewsSite = "http://www.bbc.com";

bool SiteCollection::add(const std::string& url) {
    if (std::find(m_items.begin(), m_items.end(), url) != m_items.end())
        return false;
    m_items.push_back(url);
    return true;
}

Connection::Connection(core::Internet& internet)
    : m_internet(internet), m_sites(std::make_shared<SiteCollection>()) {
    m_sites->add(PortalSite);
    m_sites->add(NewsSite);
}

std::int16_t Connection::Connected() {
    Actualiser();
    return m_connected;
}

std::int32_t Connection::ConnectMode() {
    Actualiser();
    return m_flags;
}

std::string Connection::ConnectModeDesc() {
    Actualiser();
    return m_kind;
}

bool Connection::Raccrocher() {
    if (Connected() != True)
        return false;
    return m_internet.autodialHangup();
}

void Connection::Actualiser() {
    std::uint32_t flags = 0;
    m_connected = m_internet.connectedState(flags) ? True : False;
    m_flags = static_cast<std::int32_t>(flags);

    // The system's word is trusted only for a modem that is not busy; a LAN, a proxy or a busy modem is
    // confirmed by reaching a web page. The first bit found decides, in the order modem, LAN, proxy.
    if (flags & core::ConnectionModem) {
        m_kind = "Modem";
        if (flags & core::ConnectionModemBusy) {
            m_kind = "Modem (Busy)";
            m_connected = TesterSites() ? True : False;
        }
    } else if (flags & core::ConnectionLan) {
        m_kind = "LAN";
        m_connected = TesterSites() ? True : False;
    } else if (flags & core::ConnectionProxy) {
        m_kind = "Proxy Server";
        m_connected = TesterSites() ? True : False;
    }
}

bool Connection::TesterSites() {
    const core::InternetHandle session = m_internet.open("Skarpo");
    if (session == 0)
        return false;
    bool reached = false;
    // A collection set to nothing is as empty as one without URLs.
    const std::vector<std::string> none;
    for (const std::string& url : m_sites ? m_sites->items() : none) {
        if (const core::InternetHandle page = m_internet.openUrl(session, url)) {
            m_internet.closeHandle(page);
            reached = true;
            break;
        }
    }
    m_internet.closeHandle(session);
    return reached;
}

} // namespace skarpo::core::connection
