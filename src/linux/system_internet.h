#pragma once

#include "core/base/network.h"
#include "linux/curl_probe.h"
#include "linux/kernel_routes.h"
#include "linux/network_manager_link.h"

#include <QDBusConnection>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skarpo::linux {

// The network on Linux: the connection state and dial-up requests from NetworkManager when it owns its name
// on the system bus, else from the kernel's routes; the web check through libcurl, at every read. Every call
// is synchronous and bounded by its time-outs; a refused or failed request is logged.
//
// NetworkManager may start after the program, stop, or stop answering: while the kernel's routes stand in,
// the bus is asked again at most every few seconds whether NetworkManager is there (one question to the bus
// daemon), and a NetworkManager that went away or timed out hands over to the kernel's routes at once.
// The environment's http_proxy adds the proxy bit to a connection.
class SystemInternet final : public core::Network {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Parts {
        // The web check's pages, tried in this order, and its agent name.
        std::vector<std::string> sites;
        std::string agent;
        // Makes a connection to the system bus; called again while the bus is unreachable.
        std::function<QDBusConnection()> connectBus;
        std::unique_ptr<KernelRoutes> fallback;
        NetworkManagerLink::Timeouts networkManager{};
        CurlProbe::Timeouts probe{};
        Clock now = std::chrono::steady_clock::now;
    };

    // How long the kernel's routes stand in before the bus is asked again; longer after NetworkManager failed
    // to answer in time, as every further try would hold the window for the whole time-out.
    static constexpr std::chrono::seconds LookAgainAfter{5};
    static constexpr std::chrono::seconds LookAgainAfterTimeout{30};

    explicit SystemInternet(Parts parts);

    core::LinkState linkState() override;
    std::optional<bool> internetReached() override;
    void dial() override;
    void hangUp() override;

    bool usesNetworkManager() const { return m_usingNetworkManager; }

  private:
    LinkState& link();
    void lookForNetworkManager();
    void afterNetworkManagerCall();
    void logRefusal(const char* request);

    Parts m_parts;
    QDBusConnection m_bus;
    NetworkManagerLink m_networkManager;
    CurlProbe m_probe;
    bool m_usingNetworkManager = false;
    std::chrono::steady_clock::time_point m_nextLook{};
};

// The system's own: the system bus as the environment names it, /proc and /sys, the default time-outs.
std::unique_ptr<SystemInternet> makeSystemInternet(std::vector<std::string> sites, std::string agent);

} // namespace skarpo::linux
