#pragma once

#include "core/base/network.h"
#include "core/base/reporter.h"
#include "linux/kernel_routes.h"
#include "linux/network_manager_actions.h"
#include "linux/network_manager_monitor.h"
#include "linux/remembered_connection.h"
#include "linux/web_check.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace skarpo::linux {

// The network on Linux. Nothing here waits: every read answers from memory, and dialling, hanging up and the
// web check run on the event loop.
//
// - The link: NetworkManager's state as NetworkManagerMonitor keeps it (pushed by its signals); while
//   NetworkManager is not on the bus, or has not answered its first read yet, the kernel's routes (read from
//   /proc and /sys at each read, which costs no wait). NetworkManager's coming and going is seen through the
//   bus's NameOwnerChanged, never by asking again. The environment's http_proxy adds the proxy flag to a
//   connection.
// - Whether a page was reached: NetworkManager's own connectivity check when it runs one and knows the
//   answer; else the program's WebCheck, one round at start and at every change of the link, then at most
//   one a minute while it reaches a site and one every 10 s while it does not.
// - Dial and hang up: NetworkManagerActions; their outcomes go to the log.
//
// Without a system bus at all (no socket, or the bus went away) the kernel's routes stand in, dial and hang
// up only say so in the log, and the bus is tried again every `busRetry`.
class SystemNetwork final : public QObject, public core::Network {
    Q_OBJECT
  public:
    struct Options {
        // The sites, agent, time-outs and rates of the web check.
        WebCheck::Options webCheck;
        // Makes a connection to the system bus.
        std::function<QDBusConnection()> connectBus;
        std::string procNet = "/proc/net";
        std::string sysClassNet = "/sys/class/net";
        // Where the connection last hung up is kept across runs.
        QString rememberedFile;
        NetworkManagerMonitor::Options monitor{};
        NetworkManagerActions::Options actions{};
        std::chrono::milliseconds busRetry{30000};
    };

    SystemNetwork(Options options, core::Reporter& reporter, QObject* parent = nullptr);
    ~SystemNetwork() override;

    // Connects to the system bus, listens to NetworkManager and starts the web check; returns at once.
    void start();

    core::LinkState linkState() override;
    std::optional<bool> internetReached() override;
    void dial() override;
    void hangUp() override;

    // Whether NetworkManager's state stands (rather than the kernel's routes).
    bool usesNetworkManager() const;
    const WebCheck& webCheck() const { return m_webCheck; }

    // The system's own: the system bus as the environment names it, /proc and /sys, the state file under
    // $XDG_STATE_HOME, the default time-outs and rates.
    static Options systemOptions(QStringList sites, QString agent);

  private:
    void connectBus();
    void dropBus();
    core::LinkState currentLink() const;
    std::optional<bool> verdict() const;
    bool needed(const core::LinkState& link) const;
    // The link or the primary connection changed: the web check starts over for it.
    void linkChanged();
    // NetworkManager's own check changed its verdict: the web check is needed or not.
    void verdictChanged();
    // Tells the program, after the current event, when what the reads give has changed.
    void tellLater();

    Options m_options;
    core::Reporter& m_reporter;
    KernelRoutes m_routes;
    RememberedConnection m_remembered;
    WebCheck m_webCheck;
    QDBusConnection m_bus{QString()};
    std::unique_ptr<NetworkManagerMonitor> m_monitor;
    std::unique_ptr<NetworkManagerActions> m_actions;
    QTimer m_busRetry;
    bool m_busLogged = false;
    bool m_started = false;
    // What the web check was last told, and what the program was last told.
    core::LinkState m_link;
    bool m_needed = false;
    bool m_tellPending = false;
    std::optional<std::pair<core::LinkState, std::optional<bool>>> m_told;
};

} // namespace skarpo::linux
