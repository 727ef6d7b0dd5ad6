#include "fakes/fake_reporter.h"
#include "linux/system_network.h"
#include "support/event_loop.h"
#include "support/private_bus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace skarpo::core;
using namespace skarpo::linux;
using namespace std::chrono_literals;
using skarpo::fakes::FakeReporter;
using skarpo::test::MockNetworkManager;
using skarpo::test::PrivateBus;
using skarpo::test::waitUntil;

namespace {

const QString Ethernet = QStringLiteral("802-3-ethernet");
const QString Gsm = QStringLiteral("gsm");
const LinkState KernelLan{true, LinkLan};
const LinkState Offline{false, 0};

template <typename T> QVariant variant(const T& value) {
    return QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
}

// A web server on 127.0.0.1 that answers every request with 204 and counts them.
class CountingServer {
  public:
    CountingServer() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
                    socket->close();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    int requests = 0;

  private:
    QTcpServer m_server;
};

// SystemNetwork on a private bus where dbusmock's NetworkManager may run, with kernel tables of the test's
// own and a local web server as the only test site.
class SystemNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(name);
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("proc"));
        root.mkpath(QStringLiteral("sys/eth0"));
        write(QStringLiteral("sys/eth0/flags"), "0x1003\n");
        write(QStringLiteral("sys/eth0/type"), "1\n");
        kernelSays(true);
        m_bus = std::make_unique<PrivateBus>();
        m_address = m_bus->address();
    }
    void TearDown() override {
        m_network.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("network"));
        m_mock.reset();
        m_bus.reset();
    }

    void write(const QString& name, const char* text) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // The kernel's tables: a default route through eth0, or none.
    void kernelSays(bool online) {
        write(QStringLiteral("proc/route"),
              online ? "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                       "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n"
                     : "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n");
    }

    void startNetworkManager(unsigned state = 20, const QString& logFile = {}) {
        m_bus->startNetworkManager(logFile);
        m_mock = std::make_unique<MockNetworkManager>(m_bus->control());
        for (const char* name : {"ConnectivityCheckEnabled", "ConnectivityCheckAvailable"})
            m_mock->call(MockNetworkManager::Manager, MockNetworkManager::Mock, QStringLiteral("AddProperty"),
                         {MockNetworkManager::Service, QLatin1String(name), variant(false)});
        m_mock->setState(state);
    }
    void setManagerProperty(const char* name, const QVariant& value) {
        m_mock->call(QStringLiteral("/org/freedesktop"), MockNetworkManager::Mock,
                     QStringLiteral("SetProperty"),
                     {MockNetworkManager::Manager, MockNetworkManager::Service, QLatin1String(name),
                      QVariant::fromValue(QDBusVariant(value))});
    }

    void makeNetwork() {
        SystemNetwork::Options options;
        options.webCheck.sites = {m_server.url()};
        options.webCheck.agent = QStringLiteral("Skarpo");
        options.webCheck.intervals.settle = 10ms;
        options.connectBus = [this] {
            ++m_busConnections;
            QDBusConnection::disconnectFromBus(QStringLiteral("network"));
            return QDBusConnection::connectToBus(m_address, QStringLiteral("network"));
        };
        options.procNet = m_dir.filePath(QStringLiteral("proc")).toStdString();
        options.sysClassNet = m_dir.filePath(QStringLiteral("sys")).toStdString();
        options.rememberedFile = m_dir.filePath(QStringLiteral("state/last-connection"));
        options.busRetry = 50ms;
        m_network = std::make_unique<SystemNetwork>(std::move(options), m_reporter);
        m_network->onChanged = [this] { ++m_told; };
        m_network->start();
    }
    bool waitForLink(const LinkState& expected) {
        return waitUntil([&] { return m_network->linkState() == expected; });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PrivateBus> m_bus;
    QString m_address;
    std::unique_ptr<MockNetworkManager> m_mock;
    CountingServer m_server;
    FakeReporter m_reporter;
    std::unique_ptr<SystemNetwork> m_network;
    int m_busConnections = 0;
    int m_told = 0;
};

TEST_F(SystemNetworkTest, TheKernelsRoutesStandInWhileNetworkManagerIsAwayAndItsComingsAndGoingsArePushed) {
    makeNetwork();
    EXPECT_EQ(m_network->linkState(), KernelLan);
    EXPECT_FALSE(m_network->usesNetworkManager());

    // Seen without a read: the program is told.
    const int told = m_told;
    startNetworkManager(20);
    ASSERT_TRUE(waitUntil([&] { return m_told > told && m_network->usesNetworkManager(); }));
    EXPECT_EQ(m_network->linkState(), Offline);

    const int before = m_told;
    m_bus->stopNetworkManager();
    ASSERT_TRUE(waitUntil([&] { return m_told > before && !m_network->usesNetworkManager(); }));
    EXPECT_EQ(m_network->linkState(), KernelLan);
    EXPECT_EQ(m_busConnections, 1) << "the bus itself stayed up";

    // Without NetworkManager a change of the kernel's tables is seen at the next read, and told.
    const int unplugged = m_told;
    kernelSays(false);
    EXPECT_EQ(m_network->linkState(), Offline);
    EXPECT_TRUE(waitUntil([&] { return m_told > unplugged; }));
}

TEST_F(SystemNetworkTest, WithoutASystemBusTheKernelsRoutesStandInUntilTheBusComes) {
    m_address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus"));
    makeNetwork();
    EXPECT_EQ(m_network->linkState(), KernelLan);
    m_network->dial();
    m_network->hangUp();
    EXPECT_EQ(m_reporter.of(Subsystem::Connection),
              (std::vector<std::string>{"connect: the system bus is not reachable",
                                        "disconnect: the system bus is not reachable"}));
    ASSERT_TRUE(waitUntil([&] { return m_busConnections >= 2; })) << "the bus is tried again";

    startNetworkManager(20);
    m_address = m_bus->address();
    ASSERT_TRUE(waitUntil([&] { return m_network->usesNetworkManager(); }));
    EXPECT_EQ(m_network->linkState(), Offline);
}

TEST_F(SystemNetworkTest, TheBusGoingAwayLeavesTheKernelsRoutesAndNothingBroken) {
    startNetworkManager(20);
    makeNetwork();
    ASSERT_TRUE(waitUntil([&] { return m_network->usesNetworkManager(); }));
    EXPECT_EQ(m_network->linkState(), Offline);

    m_mock.reset();
    m_bus->stopBus();
    ASSERT_TRUE(waitForLink(KernelLan));
    EXPECT_FALSE(m_network->usesNetworkManager());
    // The kernel's routes stand in as soon as NetworkManager has left, which may come before the end of the
    // bus is seen (at a read of the link, as the window's tick does); the bus tried again shows it was.
    ASSERT_TRUE(waitUntil([&] {
        m_network->linkState();
        return m_busConnections >= 2;
    })) << "the bus is tried again";
    m_network->dial();
    const auto log = m_reporter.of(Subsystem::Connection);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "connect: the system bus is not reachable");
}

TEST_F(SystemNetworkTest, NetworkManagersOwnCheckAnswersWhileItKnowsElseTheWebCheckDoes) {
    kernelSays(false);
    startNetworkManager(20);
    setManagerProperty("ConnectivityCheckEnabled", true);
    setManagerProperty("ConnectivityCheckAvailable", true);
    m_mock->call(QStringLiteral("/org/freedesktop"), MockNetworkManager::Mock,
                 QStringLiteral("SetConnectivity"), {4u});
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    makeNetwork();
    ASSERT_TRUE(waitForLink({true, LinkLan}));
    EXPECT_EQ(m_network->internetReached(), true);
    EXPECT_TRUE(m_network->webCheck().idle()) << "NetworkManager's word is the answer: no round of our own";

    struct Step {
        const char* what;
        bool enabled;
        unsigned connectivity;
        std::optional<bool> reached;
        bool ownCheck;
    };
    const Step steps[] = {
        {"limited", true, 3, false, false},
        {"unknown: our own check answers", true, 0, true, true},
        {"full again", true, 4, true, false},
        {"NetworkManager does not check: our own check answers", false, 4, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int requests = m_server.requests;
        setManagerProperty("ConnectivityCheckEnabled", step.enabled);
        m_mock->call(QStringLiteral("/org/freedesktop"), MockNetworkManager::Mock,
                     QStringLiteral("SetConnectivity"), {step.connectivity});
        if (step.ownCheck) {
            ASSERT_TRUE(waitUntil([&] { return m_server.requests == requests + 1; }));
            ASSERT_TRUE(waitUntil([&] { return m_network->internetReached() == step.reached; }));
        } else {
            EXPECT_TRUE(waitUntil([&] {
                return m_network->internetReached() == step.reached && m_network->webCheck().idle();
            })) << "NetworkManager's word, and no round of our own";
        }
    }

    // A modem is trusted as it is: nothing to check.
    m_mock->activate(m_mock->addConnection(QStringLiteral("mobile"), Gsm), Gsm);
    ASSERT_TRUE(waitForLink({true, LinkModem}));
    EXPECT_TRUE(m_network->webCheck().idle());
}

TEST_F(SystemNetworkTest, TheWebChecksAnswerIsToldWhenItComes) {
    kernelSays(false);
    startNetworkManager(20);
    makeNetwork();
    ASSERT_TRUE(waitUntil([&] { return m_network->usesNetworkManager(); }));
    EXPECT_FALSE(m_network->internetReached());

    const int told = m_told;
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    ASSERT_TRUE(waitUntil([&] { return m_network->internetReached() == true; }));
    EXPECT_GE(m_server.requests, 1);
    EXPECT_GE(m_told, told + 2) << "the link, then the answer";
}

TEST_F(SystemNetworkTest, ReadsAskNothingOfNetworkManager) {
    const QString log = m_dir.filePath(QStringLiteral("mock.log"));
    startNetworkManager(20, log);
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    makeNetwork();
    ASSERT_TRUE(waitUntil([&] { return m_network->internetReached() == true; }));
    // Every call the mock got is in its log once it answered a later call on the same connection.
    const auto callsLogged = [&] {
        QDBusConnection(QStringLiteral("network"))
            .call(QDBusMessage::createMethodCall(MockNetworkManager::Service, MockNetworkManager::Manager,
                                                 QStringLiteral("org.freedesktop.DBus.Peer"),
                                                 QStringLiteral("Ping")),
                  QDBus::Block, 20000);
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : -1;
    };
    const qsizetype before = callsLogged();
    ASSERT_GT(before, 0);

    // A supervision tick reads two or three times a second.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(m_network->linkState(), (LinkState{true, LinkLan}));
        ASSERT_EQ(m_network->internetReached(), true);
    }
    EXPECT_EQ(callsLogged(), before);
}

TEST_F(SystemNetworkTest, TheEnvironmentsProxyIsAddedToAConnection) {
    startNetworkManager(20);
    makeNetwork();
    setenv("http_proxy", "http://proxy.test:3128", 1);
    ASSERT_TRUE(waitUntil([&] { return m_network->usesNetworkManager(); }));
    EXPECT_EQ(m_network->linkState(), Offline) << "no connection, no proxy flag";
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    EXPECT_TRUE(waitForLink({true, LinkLan | LinkProxy}));
    unsetenv("http_proxy");
}

} // namespace
