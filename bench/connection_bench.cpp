// What one connection read costs: through the NetworkManager backend against dbusmock on a private bus,
// beside one bare D-Bus property read on the same bus; a whole Connected read of the connection object on a
// modem (no probe) and on a LAN (probe against a local HTTP server); the kernel's routes.

#include "core/connection/connection_monitor.h"
#include "linux/kernel_routes.h"
#include "linux/network_manager_link.h"
#include "linux/system_internet.h"
#include "support/private_bus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>
#include <memory>

using namespace skarpo;

namespace {

std::unique_ptr<test::PrivateBus> g_bus;
std::unique_ptr<test::MockNetworkManager> g_mock;
std::string g_pageUrl;
// Active connections made once: each activation adds to the manager's ActiveConnections, which every
// GetAll carries, so making new ones per run would slow the later runs.
QString g_ethernetActive;
QString g_modemActive;

QDBusConnection backendBus() {
    return QDBusConnection::connectToBus(g_bus->address(), QStringLiteral("bench-backend"));
}

void makePrimary(const QString& active, const QString& type) {
    g_mock->setPrimary(active, type);
}

void BarePropertyRead(benchmark::State& state) {
    QDBusConnection bus = backendBus();
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << QStringLiteral("org.freedesktop.NetworkManager") << QStringLiteral("State");
    for (auto _ : state) {
        const QDBusMessage reply = bus.call(message, QDBus::Block, 1000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            state.SkipWithError("no reply");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BarePropertyRead)->Unit(benchmark::kMicrosecond);

void NetworkManagerConnectedState(benchmark::State& state) {
    makePrimary(g_ethernetActive, QStringLiteral("802-3-ethernet"));
    linux::NetworkManagerLink link(backendBus());
    std::uint32_t flags = 0;
    for (auto _ : state) {
        const bool online = link.connectedState(flags);
        if (!online || flags != core::LinkLan)
            state.SkipWithError("unexpected answer");
        benchmark::DoNotOptimize(flags);
    }
}
BENCHMARK(NetworkManagerConnectedState)->Unit(benchmark::kMicrosecond);

std::unique_ptr<linux::SystemInternet> systemInternet(std::vector<std::string> sites = {}) {
    linux::SystemInternet::Parts parts;
    parts.sites = std::move(sites);
    parts.agent = "Skarpo";
    parts.connectBus = [] {
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-selector"));
        return QDBusConnection::connectToBus(g_bus->address(), QStringLiteral("bench-selector"));
    };
    parts.fallback = std::make_unique<linux::KernelRoutes>();
    return std::make_unique<linux::SystemInternet>(std::move(parts));
}

// As the status refresh does: one read of the connection monitor.
void ConnectedOnModem(benchmark::State& state) {
    makePrimary(g_modemActive, QStringLiteral("gsm"));
    auto internet = systemInternet();
    core::connection::ConnectionMonitor monitor(*internet);
    for (auto _ : state) {
        if (!monitor.online())
            state.SkipWithError("not connected");
    }
}
BENCHMARK(ConnectedOnModem)->Unit(benchmark::kMicrosecond);

void ConnectedOnLanWithProbe(benchmark::State& state) {
    makePrimary(g_ethernetActive, QStringLiteral("802-3-ethernet"));
    auto internet = systemInternet({g_pageUrl});
    core::connection::ConnectionMonitor monitor(*internet);
    for (auto _ : state) {
        if (!monitor.online())
            state.SkipWithError("not connected");
    }
}
BENCHMARK(ConnectedOnLanWithProbe)->Unit(benchmark::kMicrosecond);

void KernelRoutesConnectedState(benchmark::State& state) {
    linux::KernelRoutes routes;
    std::uint32_t flags = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(routes.connectedState(flags));
}
BENCHMARK(KernelRoutesConnectedState)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    unsetenv("http_proxy");
    g_bus = std::make_unique<test::PrivateBus>();
    g_bus->startNetworkManager();
    g_mock = std::make_unique<test::MockNetworkManager>(g_bus->control());
    g_modemActive = g_mock->activate(
        g_mock->addConnection(QStringLiteral("bench-gsm"), QStringLiteral("gsm")), QStringLiteral("gsm"));
    g_ethernetActive =
        g_mock->activate(g_mock->addConnection(QStringLiteral("bench-eth"), QStringLiteral("802-3-ethernet")),
                         QStringLiteral("802-3-ethernet"));

    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(PROBE_SERVER), QStringLiteral("/dev/null")});
    if (!server.waitForReadyRead(10000))
        return 1;
    g_pageUrl = "http://127.0.0.1:" + server.readLine().trimmed().toStdString() + "/";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.kill();
    server.waitForFinished();
    g_mock.reset();
    g_bus.reset();
    return 0;
}
