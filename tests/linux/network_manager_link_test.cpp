/*
 * Tests NetworkManagerLink against a mocked NetworkManager on a private D-Bus bus, and
 * SystemInternet, which picks between such a link and KernelRoutes read from a fake proc and sys
 * tree. The NetworkManager fixture starts the bus and the mock, then opens a named "backend"
 * connection for the link; teardown destroys the link before dropping that name, and only then the
 * mock and the bus. read() turns connectedState into an online flag plus link bits, and the tests
 * show how state numbers, connection types, proxy settings, timestamps and autoconnect decide
 * those bits and which connection is dialled or hung up. SystemInternet's tests move a fake clock
 * by hand to show when it looks for NetworkManager again and when it falls back to the kernel.
 */
#include "core/base/network.h"
#include "linux/network_manager_link.h"
#include "linux/system_internet.h"
#include "support/private_bus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>

using namespace skarpo::core;
using namespace skarpo::linux;
using skarpo::test::MockNetworkManager;
using skarpo::test::PrivateBus;
using Settings = MockNetworkManager::Settings;
using Paths = QList<QStringList>;

namespace {

// NetworkManager's connection type names for wired and wireless, as the mock's addConnection and
// activate take them.
const QString Ethernet = QStringLiteral("802-3-ethernet");
const QString Wifi = QStringLiteral("802-11-wireless");

// Wraps properties in the settings group named "connection", the shape addConnection takes as
// extra settings.
Settings connectionProperties(const QVariantMap& properties) {
    return {{QStringLiteral("connection"), properties}};
}
// A "connection" group holding only a last-used timestamp, by which connections are ranked for a
// dial.
QVariantMap usedAt(qulonglong timestamp) {
    return {{QStringLiteral("timestamp"), QVariant::fromValue(timestamp)}};
}

class NetworkManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An http_proxy in the environment adds LinkProxy to answers (see
        // EnvironmentProxyIsAddedToAConnection), so it is cleared before each test.
        unsetenv("http_proxy");
        m_bus = std::make_unique<PrivateBus>();
        m_bus->startNetworkManager();
        m_mock = std::make_unique<MockNetworkManager>(m_bus->control());
        m_link = std::make_unique<NetworkManagerLink>(
            QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("backend")));
    }
    void TearDown() override {
        // The link goes first, while its connection is still open; the "backend" name is then
        // dropped so the next test's SetUp connects afresh instead of getting this connection back
        // from Qt.
        m_link.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("backend"));
        m_mock.reset();
        m_bus.reset();
    }

    std::pair<bool, std::uint32_t> read() {
        // A nonzero starting value, so an off-line answer of 0 proves connectedState wrote the
        // flags rather than leaving them alone.
        std::uint32_t flags = 0xdead;
        const bool online = m_link->connectedState(flags);
        return {online, flags};
    }

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<MockNetworkManager> m_mock;
    std::unique_ptr<NetworkManagerLink> m_link;
};

TEST_F(NetworkManagerTest, ConnectedFromStateFifty) {
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    // Online only from 50 up, while the flags stay LinkLan at every state because the Ethernet
    // connection is still primary: state 40 gives (false, LinkLan), 60 gives (true, LinkLan).
    for (unsigned state : {0u, 10u, 20u, 30u, 40u, 50u, 60u, 70u}) {
        m_mock->setState(state);
        EXPECT_EQ(read(), std::make_pair(state >= 50, std::uint32_t{LinkLan})) << "state " << state;
    }
    // On line with no connection holding the default route: a local network, for the probe to confirm.
    m_mock->setPrimary(QStringLiteral("/"), QString());
    m_mock->setState(50);
    EXPECT_EQ(read(), std::make_pair(true, std::uint32_t{LinkLan}));
    // With no primary, dropping below 50 clears the flags as well as online: (false, 0).
    m_mock->setState(20);
    EXPECT_EQ(read(), std::make_pair(false, 0u));
    // State changes alone are not a lost service.
    EXPECT_FALSE(m_link->serviceLost());
}

TEST_F(NetworkManagerTest, FlagsFollowThePrimaryConnectionsKindAndProxy) {
    // Proxy method 1 adds LinkProxy; method 0 leaves the flags as they were, as the last Wi-Fi
    // case checks.
    const QVariantMap autoProxy{{QStringLiteral("method"), 1}};
    const QVariantMap noProxy{{QStringLiteral("method"), 0}};
    struct Case {
        QString type;
        Settings extra;
        std::uint32_t flags;
    };
    // Bluetooth is split by its own type setting: "dun" counts as a modem and "panu" as a LAN; VPN
    // and WireGuard count as a LAN.
    const Case cases[] = {
        {Ethernet, {}, LinkLan},
        {Wifi, {}, LinkLan},
        {QStringLiteral("gsm"), {}, LinkModem},
        {QStringLiteral("cdma"), {}, LinkModem},
        {QStringLiteral("pppoe"), {}, LinkModem},
        {QStringLiteral("adsl"), {}, LinkModem},
        {QStringLiteral("bluetooth"),
         {{QStringLiteral("bluetooth"), {{QStringLiteral("type"), "dun"}}}},
         LinkModem},
        {QStringLiteral("bluetooth"),
         {{QStringLiteral("bluetooth"), {{QStringLiteral("type"), "panu"}}}},
         LinkLan},
        {QStringLiteral("vpn"), {}, LinkLan},
        {QStringLiteral("wireguard"), {}, LinkLan},
        {Ethernet, {{QStringLiteral("proxy"), autoProxy}}, LinkLan | LinkProxy},
        {QStringLiteral("gsm"), {{QStringLiteral("proxy"), autoProxy}}, LinkModem | LinkProxy},
        {Wifi, {{QStringLiteral("proxy"), noProxy}}, LinkLan},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh uuid per case, so each activation makes a new connection primary over the ones
        // before it.
        const QString uuid = QStringLiteral("conn-%1").arg(++n);
        m_mock->activate(m_mock->addConnection(uuid, c.type, c.extra), c.type);
        EXPECT_EQ(read(), std::make_pair(true, c.flags)) << c.type.toStdString() << " " << uuid.toStdString();
    }
}

TEST_F(NetworkManagerTest, HangUpDeactivatesThePrimaryAndDialActivatesItAgain) {
    // eth is older (timestamp 100) than wifi (500), so a dial by recency alone would pick wifi.
    const QString eth =
        m_mock->addConnection(QStringLiteral("eth"), Ethernet, connectionProperties(usedAt(100)));
    m_mock->addConnection(QStringLiteral("wifi"), Wifi, connectionProperties(usedAt(500)));
    const QString active = m_mock->activate(eth, Ethernet);

    // The hang-up deactivates the active-connection path that activate returned, not the settings
    // path, and remembers the uuid "eth".
    EXPECT_TRUE(m_link->autodialHangup());
    EXPECT_EQ(m_mock->calls(QStringLiteral("DeactivateConnection")), Paths{{active}});
    EXPECT_EQ(m_link->lastHungUp(), QLatin1String("eth"));

    // Clearing the primary and setting state 20 puts the link off line, so autodial has work to
    // do.
    m_mock->setPrimary(QStringLiteral("/"), QString());
    m_mock->setState(20);
    EXPECT_TRUE(m_link->autodial());
    // The connection hung up, not the more recently used Wi-Fi.
    EXPECT_EQ(m_mock->calls(QStringLiteral("ActivateConnection")),
              (Paths{{eth, QStringLiteral("/"), QStringLiteral("/")}}));
}

TEST_F(NetworkManagerTest, DialChoosesTheMostRecentlyUsedAutomaticConnection) {
    // Builds a "connection" group with the timestamp merged into any extra properties given.
    auto with = [](qulonglong timestamp, QVariantMap more = {}) {
        more.insert(QStringLiteral("timestamp"), QVariant::fromValue(timestamp));
        return connectionProperties(more);
    };
    // a is at 100, b at 300 but with autoconnect off, c at 200; lo, tunnel and port are at 900 but
    // are a loopback, a VPN and a port with a master, and are passed over, so c, not the higher
    // timestamps, is activated.
    m_mock->addConnection(QStringLiteral("a"), Ethernet, with(100));
    m_mock->addConnection(QStringLiteral("b"), Wifi, with(300, {{QStringLiteral("autoconnect"), false}}));
    const QString c = m_mock->addConnection(QStringLiteral("c"), Wifi, with(200));
    m_mock->addConnection(QStringLiteral("lo"), QStringLiteral("loopback"), with(900));
    m_mock->addConnection(QStringLiteral("tunnel"), QStringLiteral("vpn"), with(900));
    m_mock->addConnection(QStringLiteral("port"), Ethernet, with(900, {{QStringLiteral("master"), "bond0"}}));
    // Off line with nothing active, so a dial is needed.
    m_mock->setState(20);

    EXPECT_TRUE(m_link->autodial());
    // Each recorded call lists its arguments: the settings path, then "/" for the device and for
    // the specific object.
    EXPECT_EQ(m_mock->calls(QStringLiteral("ActivateConnection")),
              (Paths{{c, QStringLiteral("/"), QStringLiteral("/")}}));
}

TEST_F(NetworkManagerTest, NothingToDoOrNothingToDoItWith) {
    // Already on line: nothing asked, success.
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    // On line at start, so autodial succeeds without sending ActivateConnection.
    EXPECT_TRUE(m_link->autodial());
    EXPECT_TRUE(m_mock->calls(QStringLiteral("ActivateConnection")).isEmpty());

    // No primary connection: no hang-up.
    m_mock->setPrimary(QStringLiteral("/"), QString());
    EXPECT_FALSE(m_link->autodialHangup());
    EXPECT_FALSE(m_link->lastError().isEmpty());
    EXPECT_TRUE(m_mock->calls(QStringLiteral("DeactivateConnection")).isEmpty());

    // Off line and only a loopback connection saved: nothing to dial.
    m_mock->call(QStringLiteral("/org/freedesktop/NetworkManager/Settings/0"),
                 QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                 QStringLiteral("Delete"));
    // Once the first saved connection at Settings/0 is deleted, only this loopback one is left,
    // which is never dialled, so autodial fails with an error and asks nothing.
    m_mock->addConnection(QStringLiteral("lo"), QStringLiteral("loopback"));
    m_mock->setState(20);
    EXPECT_FALSE(m_link->autodial());
    EXPECT_FALSE(m_link->lastError().isEmpty());
    EXPECT_TRUE(m_mock->calls(QStringLiteral("ActivateConnection")).isEmpty());
}

TEST_F(NetworkManagerTest, RefusedRequestsAreFailuresTheCallerSees) {
    const QString eth = m_mock->addConnection(QStringLiteral("eth"), Ethernet);
    m_mock->activate(eth, Ethernet);
    // The strings after the method name are its in and out D-Bus signatures: DeactivateConnection
    // takes one path and returns nothing, ActivateConnection takes three paths and returns one.
    m_mock->deny(QStringLiteral("DeactivateConnection"), QStringLiteral("o"), QString());
    m_mock->deny(QStringLiteral("ActivateConnection"), QStringLiteral("ooo"), QStringLiteral("o"));

    EXPECT_FALSE(m_link->autodialHangup());
    EXPECT_TRUE(m_link->lastError().contains(QLatin1String("PermissionDenied")))
        << m_link->lastError().toStdString();
    EXPECT_FALSE(m_link->serviceLost()) << "NetworkManager is there, it said no";
    EXPECT_TRUE(m_link->lastHungUp().isEmpty()) << "a refused hang-up is not remembered";

    m_mock->setPrimary(QStringLiteral("/"), QString());
    m_mock->setState(20);
    EXPECT_FALSE(m_link->autodial());
    EXPECT_TRUE(m_link->lastError().contains(QLatin1String("PermissionDenied")));
    // The activation still went out once: the refusal came from NetworkManager, not from a check
    // before the call.
    EXPECT_EQ(m_mock->calls(QStringLiteral("ActivateConnection")).size(), 1);
}

// The selector between NetworkManager and the kernel's routes, whose fixture shows a LAN on line.
class SystemInternetTest : public ::testing::Test {
  protected:
    // The fake proc/route holds the header and one eth0 row with an all-zero destination and mask,
    // a default route; sys/eth0 holds the flags and type files KernelRoutes reads.
    void SetUp() override {
        unsetenv("http_proxy");
        m_bus = std::make_unique<PrivateBus>();
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("proc"));
        root.mkpath(QStringLiteral("sys/eth0"));
        write(QStringLiteral("proc/route"), "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                            "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n");
        write(QStringLiteral("sys/eth0/flags"), "0x1003\n");
        write(QStringLiteral("sys/eth0/type"), "1\n");
    }
    void TearDown() override {
        m_internet.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("selector"));
        m_mock.reset();
        m_bus.reset();
    }

    void write(const QString& name, const char* text) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // An empty address means the private bus. connectBus counts each try and drops the old
    // "selector" connection first, so every try really reconnects rather than getting the cached
    // one back; now returns m_now, so time moves only when a test moves it.
    void makeInternet(QString address = {}) {
        if (address.isEmpty())
            address = m_bus->address();
        SystemInternet::Parts parts;
        parts.connectBus = [this, address] {
            ++m_busConnections;
            QDBusConnection::disconnectFromBus(QStringLiteral("selector"));
            return QDBusConnection::connectToBus(address, QStringLiteral("selector"));
        };
        parts.fallback = std::make_unique<KernelRoutes>(m_dir.filePath(QStringLiteral("proc")).toStdString(),
                                                        m_dir.filePath(QStringLiteral("sys")).toStdString());
        parts.now = [this] { return m_now; };
        m_internet = std::make_unique<SystemInternet>(std::move(parts));
    }

    // State 20 makes NetworkManager's answer (false, 0) differ from the kernel's (true, LinkLan),
    // so each read shows which source answered.
    void startNetworkManagerOffline() {
        m_bus->startNetworkManager();
        m_mock = std::make_unique<MockNetworkManager>(m_bus->control());
        m_mock->setState(20);
    }

    std::pair<bool, std::uint32_t> read() {
        const skarpo::core::LinkState state = m_internet->linkState();
        return {state.online, state.flags};
    }

    const std::pair<bool, std::uint32_t> KernelAnswer{true, LinkLan};
    const std::pair<bool, std::uint32_t> NetworkManagerOffline{false, 0};

    QTemporaryDir m_dir;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<MockNetworkManager> m_mock;
    std::unique_ptr<SystemInternet> m_internet;
    // The fake clock starts at the clock's epoch and is advanced only by the tests.
    std::chrono::steady_clock::time_point m_now{};
    int m_busConnections = 0;
};

TEST_F(SystemInternetTest, KernelRoutesStandInUntilNetworkManagerAppearsAndAfterItLeaves) {
    makeInternet();
    EXPECT_FALSE(m_internet->usesNetworkManager());
    EXPECT_EQ(read(), KernelAnswer);
    // Without NetworkManager, dial and hang-up are called only to show they return; nothing more
    // is checked of them.
    m_internet->dial();
    m_internet->hangUp();

    startNetworkManagerOffline();
    // One second short of LookAgainAfter the kernel still answers; at the full interval
    // SystemInternet looks again and finds NetworkManager.
    m_now += SystemInternet::LookAgainAfter - std::chrono::seconds(1);
    EXPECT_EQ(read(), KernelAnswer) << "not looked at again yet";
    m_now += std::chrono::seconds(1);
    EXPECT_EQ(read(), NetworkManagerOffline);
    EXPECT_TRUE(m_internet->usesNetworkManager());

    // The very next read falls back, without waiting for the look interval, and opens no new bus
    // connection.
    m_bus->stopNetworkManager();
    EXPECT_EQ(read(), KernelAnswer) << "the same read falls back";
    EXPECT_FALSE(m_internet->usesNetworkManager());
    EXPECT_EQ(m_busConnections, 1) << "the bus itself stayed up";
}

TEST_F(SystemInternetTest, NoSystemBusAtAll) {
    // The address names a socket that does not exist in the temporary folder, so every connect
    // fails.
    makeInternet(QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus")));
    EXPECT_FALSE(m_internet->usesNetworkManager());
    EXPECT_EQ(read(), KernelAnswer);
    m_internet->hangUp();
    m_now += SystemInternet::LookAgainAfter;
    EXPECT_EQ(read(), KernelAnswer);
    // One try at construction and one more once LookAgainAfter has passed: two.
    EXPECT_EQ(m_busConnections, 2) << "the bus is tried again, no more often than the look";
}

TEST_F(SystemInternetTest, NetworkManagerThatDoesNotAnswerHoldsTheWindowOnceWithinItsTimeOut) {
    // This NetworkManager owns its name but never answers, so at first SystemInternet takes it for
    // a usable one.
    m_bus->startSilentNetworkManager();
    makeInternet();
    EXPECT_TRUE(m_internet->usesNetworkManager()) << "it owns the name";

    // Default time-outs: the read has to end within readMs plus 1.5 s of slack, giving up on
    // NetworkManager and answering from the kernel.
    const NetworkManagerLink::Timeouts limits;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(read(), KernelAnswer);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::milliseconds(limits.readMs + 1500));
    EXPECT_FALSE(m_internet->usesNetworkManager());

    // The next looks are spaced out: reads in between are the kernel's, at once.
    m_now += SystemInternet::LookAgainAfter;
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(read(), KernelAnswer);
    // One look interval later this read comes back in under half of readMs, so it did not wait on
    // the silent service again.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(limits.readMs / 2));
}

TEST_F(SystemInternetTest, EnvironmentProxyIsAddedToAConnection) {
    startNetworkManagerOffline();
    makeInternet();
    // Set after makeInternet, so the proxy is taken from the environment at reading time, not at
    // construction.
    setenv("http_proxy", "http://proxy.test:3128", 1);
    EXPECT_EQ(read(), NetworkManagerOffline) << "no connection, no proxy bit";
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    EXPECT_EQ(read(), std::make_pair(true, std::uint32_t{LinkLan | LinkProxy}));
    // Cleared again so later tests do not see it; SetUp clears it as well.
    unsetenv("http_proxy");
}

} // namespace
