#pragma once

#include "core/base/network.h"

#include <array>
#include <string_view>

namespace skarpo::core::connection {

// The two pages the web check tries, in this order: a portal first, then a news site.
inline constexpr std::array<std::string_view, 2> TestSites{"http://www.yahoo.com", "http://www.bbc.com"};
// The agent name the web check gives.
inline constexpr std::string_view CheckAgent = "Skarpo";

// Is this computer on line now. The system's word is trusted for a modem; a LAN or a proxy is on line only if
// a web page was reached on it, and the system's word stands until that is known. Every read asks the network
// afresh.
class ConnectionMonitor {
  public:
    explicit ConnectionMonitor(core::Network& network) : m_network(network) {}

    bool online();

  private:
    core::Network& m_network;
};

} // namespace skarpo::core::connection
