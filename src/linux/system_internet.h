#pragma once

#include "core/base/internet.h"
#include "linux/curl_probe.h"
#include "linux/kernel_routes.h"
#include "linux/network_manager_link.h"

#include <QDBusConnection>

#include <chrono>
#include <functional>
#include <memory>

namespace skarpo::linux {

// The system's Internet layer on Linux: the connection state and dial-up requests from NetworkManager when it
// owns its name on the system bus, else from the kernel's routes; web requests through libcurl.
//
// NetworkManager may start after the program, stop, or stop answering: while the kernel's routes stand in,
// the bus is asked again at most every few seconds whether NetworkManager is there (one question to the bus
// daemon), and a NetworkManager that went away or timed out hands over to the kernel's routes at once.
// The environment's http_proxy adds the proxy bit to a connection.
class SystemInternet final : public core::Internet {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Parts {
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

    bool connectedState(std::uint32_t& flags) override;
    core::InternetHandle open(const std::string& agent) override { return m_probe.open(agent); }
    core::InternetHandle openUrl(core::InternetHandle session, const std::string& url) override {
        return m_probe.openUrl(session, url);
    }
    void closeHandle(core::InternetHandle handle) override { m_probe.closeHandle(handle); }
    bool autodial() override;
    bool autodialHangup() override;

    bool usesNetworkManager() const { return m_usingNetworkManager; }
    const NetworkManagerLink& networkManager() const { return m_networkManager; }

  private:
    LinkState& link();
    void lookForNetworkManager();
    void afterNetworkManagerCall();

    Parts m_parts;
    QDBusConnection m_bus;
    NetworkManagerLink m_networkManager;
    CurlProbe m_probe;
    bool m_usingNetworkManager = false;
    std::chrono::steady_clock::time_point m_nextLook{};
};

// The system's own: the system bus as the environment names it, /proc and /sys, the default time-outs.
std::unique_ptr<core::Internet> makeSystemInternet();

} // namespace skarpo::linux
