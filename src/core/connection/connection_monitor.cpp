/*
 * A LAN or proxy link goes by whether the Internet was reached, when that is known; any other link
 * goes by its own online flag.
 */
#include "core/connection/connection_monitor.h"

#include "core/connection/link_rules.h"

namespace skarpo::core::connection {

bool ConnectionMonitor::online() {
    const LinkState link = m_network.linkState();
    if (!needsWebCheck(link.flags))
        return link.online;
    return m_network.internetReached().value_or(link.online);
}

} // namespace skarpo::core::connection
