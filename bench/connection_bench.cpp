// What the connection costs the window's thread: a supervision tick (the clock's second, two or three
// connection reads and the stop-time decision) of the real application over the real SystemNetwork,
// against dbusmock's NetworkManager on a private bus, on a modem, on a LAN whose web check has answered, and
// on the kernel's routes with NetworkManager away; one connection read alone; and, for scale, one bare D-Bus
// property read, the round trip each read cost before the state was kept in memory.

#include "core/app/application.h"
#include "core/connection/connection_monitor.h"
#include "core/connection/link_rules.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_services.h"
#include "linux/system_network.h"
#include "support/event_loop.h"
#include "support/private_bus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>
#include <memory>

using namespace skarpo;

namespace {

std::unique_ptr<test::PrivateBus> g_bus;
std::unique_ptr<test::MockNetworkManager> g_mock;
QString g_site;
// Active connections made once: each activation adds to the manager's ActiveConnections.
QString g_ethernetActive;
QString g_modemActive;

void BarePropertyRead(benchmark::State& state) {
    QDBusConnection bus = QDBusConnection::connectToBus(g_bus->address(), QStringLiteral("bench-bare"));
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

// The network over the private bus, settled on what NetworkManager (or, away, the kernel) says.
std::unique_ptr<linux::SystemNetwork> settledNetwork(core::Reporter& reporter, const QString& busName,
                                                     const core::LinkState& expected) {
    linux::SystemNetwork::Options options;
    options.webCheck.sites = {g_site};
    options.webCheck.agent = QStringLiteral("Skarpo");
    options.connectBus = [busName] { return QDBusConnection::connectToBus(g_bus->address(), busName); };
    options.rememberedFile = QStringLiteral("/nonexistent/last-connection");
    auto network = std::make_unique<linux::SystemNetwork>(std::move(options), reporter);
    network->start();
    test::waitUntil([&] {
        return network->linkState() == expected &&
               (!core::connection::needsWebCheck(expected.flags) || network->internetReached());
    });
    return network;
}

// The application, started, in the duration mode: every tick shows the countdown and decides on the stop.
// The real network stands in for the fake one.
struct Program : fakes::FakeServices {
    explicit Program(core::Network& system)
        : FakeServices(core::TimeOfDay::fromHms(21, 0, 0)),
          app({clock, system, settings, autostart, messages, tray, files, secondary, "/usr/bin",
               "/usr/bin/skarpo", reporter, notifications}) {
        app.start();
        app.chooseClosingMode(core::settings::ClosingMode::Duration);
    }
    core::app::Application app;
};

void tick(benchmark::State& state, const QString& active, const QString& type, const core::LinkState& link) {
    if (active.isEmpty())
        g_bus->stopNetworkManager();
    else
        g_mock->setPrimary(active, type);
    fakes::FakeReporter reporter;
    auto network = settledNetwork(reporter, QStringLiteral("bench-") + type, link);
    if (network->linkState() != link) {
        state.SkipWithError("the network did not settle");
        return;
    }
    Program program(*network);
    for (auto _ : state) {
        program.clock.advance(1);
        program.app.clockTick();
        program.app.supervisionTick();
    }
    if (program.app.panel(2) != "Connecté")
        state.SkipWithError("not shown on line");
}

void SupervisionTickOnModem(benchmark::State& state) {
    tick(state, g_modemActive, QStringLiteral("gsm"), {true, core::LinkModem});
}
BENCHMARK(SupervisionTickOnModem)->Unit(benchmark::kMicrosecond);

void SupervisionTickOnLan(benchmark::State& state) {
    tick(state, g_ethernetActive, QStringLiteral("802-3-ethernet"), {true, core::LinkLan});
}
BENCHMARK(SupervisionTickOnLan)->Unit(benchmark::kMicrosecond);

void ConnectionReadOnLan(benchmark::State& state) {
    g_mock->setPrimary(g_ethernetActive, QStringLiteral("802-3-ethernet"));
    fakes::FakeReporter reporter;
    auto network = settledNetwork(reporter, QStringLiteral("bench-read"), {true, core::LinkLan});
    core::connection::ConnectionMonitor monitor(*network);
    for (auto _ : state)
        if (!monitor.online())
            state.SkipWithError("not on line");
}
BENCHMARK(ConnectionReadOnLan)->Unit(benchmark::kMicrosecond);

// Last: it stops NetworkManager. This machine's own /proc and /sys stand in.
void SupervisionTickOnKernelRoutes(benchmark::State& state) {
    const linux::KernelRoutes routes;
    const core::LinkState link = routes.read();
    if (!link.online) {
        state.SkipWithError("this machine has no default route");
        return;
    }
    tick(state, QString(), QStringLiteral("kernel"), link);
}
BENCHMARK(SupervisionTickOnKernelRoutes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    g_bus = std::make_unique<test::PrivateBus>();
    g_bus->startNetworkManager();
    g_mock = std::make_unique<test::MockNetworkManager>(g_bus->control());
    g_modemActive = g_mock->activate(
        g_mock->addConnection(QStringLiteral("bench-gsm"), QStringLiteral("gsm")), QStringLiteral("gsm"));
    g_ethernetActive =
        g_mock->activate(g_mock->addConnection(QStringLiteral("bench-eth"), QStringLiteral("802-3-ethernet")),
                         QStringLiteral("802-3-ethernet"));

    // The web check's site: answers every request at once.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
                socket->close();
            });
        }
    });
    g_site = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_mock.reset();
    g_bus.reset();
    return 0;
}
