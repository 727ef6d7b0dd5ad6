/*
 * Tests NetworkManagerMonitor and NetworkManagerActions against dbusmock's NetworkManager template
 * on a private bus, with RememberedConnection keeping the last hung-up uuid in a temporary file
 * and FakeReporter collecting the logged lines. Each start of the mock writes a fresh numbered
 * call log, and the fixture adds the two connectivity-check properties the template lacks. The
 * monitor and the actions share one bus connection named "monitor"; the actions are given the
 * monitor, so teardown destroys them first. The tests show that the monitor keeps its state in
 * memory from signals and follows the service leaving and coming back, and that dial and hangUp
 * return at once and report an Outcome later through signals.
 */
#include "core/base/network.h"
#include "fakes/fake_reporter.h"
#include "linux/network_manager_actions.h"
#include "linux/network_manager_monitor.h"
#include "linux/remembered_connection.h"
#include "support/event_loop.h"
#include "support/private_bus.h"

#include <gtest/gtest.h>

#include <QDBusMetaType>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using namespace skarpo::core;
using namespace skarpo::linux;
using skarpo::test::MockNetworkManager;
using skarpo::test::PrivateBus;
using skarpo::test::StallWatch;
using skarpo::test::waitUntil;
using Link = NetworkManagerMonitor::Link;
using Outcome = NetworkManagerActions::Outcome;
using Settings = MockNetworkManager::Settings;
using Paths = QList<QStringList>;

namespace {

// NetworkManager's connection type names, as the mock's addConnection and activate take them.
const QString Ethernet = QStringLiteral("802-3-ethernet");
const QString Wifi = QStringLiteral("802-11-wireless");
const QString Gsm = QStringLiteral("gsm");
// Path of the mock's control object, which takes the SetProperty, SetConnectivity and AddObject
// calls.
const QString MockObject = QStringLiteral("/org/freedesktop");
// D-Bus interface of an active connection, whose State property the hang-up test sets.
const QString ActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");

// Wraps the value in a QDBusVariant inside a QVariant, so it travels as a D-Bus variant argument.
template <typename T> QVariant variant(const T& value) {
    return QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
}
// Wraps properties in the "connection" settings group, the shape addConnection takes.
Settings connectionProperties(const QVariantMap& properties) {
    return {{QStringLiteral("connection"), properties}};
}

// The monitor and the actions against dbusmock's NetworkManager on a private bus. The mock writes every call
// it gets, property reads included, to a log the tests read.
class NetworkManagerStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The logs and the state file live in this folder, so the test stops at once without it.
        ASSERT_TRUE(m_dir.isValid());
        m_bus = std::make_unique<PrivateBus>();
        startNetworkManager();
    }
    void TearDown() override {
        m_actions.reset();
        // The monitor goes only after the actions built on it, and the shared "monitor" name is
        // dropped before the mock and the bus.
        m_monitor.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("monitor"));
        m_mock.reset();
        m_bus.reset();
    }

    void startNetworkManager() {
        // m_starts numbers the logs, so a restarted mock writes a new file (mock-2.log on the
        // second start) and managerReads counts only the current run.
        m_log = m_dir.filePath(QStringLiteral("mock-%1.log").arg(++m_starts));
        m_bus->startNetworkManager(m_log);
        m_mock = std::make_unique<MockNetworkManager>(m_bus->control());
        // The template lacks them; NetworkManager runs its own check only where both are true.
        for (const char* name : {"ConnectivityCheckEnabled", "ConnectivityCheckAvailable"})
            m_mock->call(MockNetworkManager::Manager, MockNetworkManager::Mock, QStringLiteral("AddProperty"),
                         {MockNetworkManager::Service, QLatin1String(name), variant(false)});
    }

    std::unique_ptr<NetworkManagerMonitor> makeMonitor() {
        auto monitor = std::make_unique<NetworkManagerMonitor>(
            QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("monitor")));
        // Returns without waiting for NetworkManager; callers that need it ready wait on
        // present(), as startMonitor does.
        monitor->start();
        return monitor;
    }
    void startMonitor() {
        m_monitor = makeMonitor();
        // Counts linkChanged signals, so a test can check a change is signalled exactly once.
        QObject::connect(m_monitor.get(), &NetworkManagerMonitor::linkChanged, [this] { ++m_linkChanges; });
        ASSERT_TRUE(waitUntil([this] { return m_monitor->present(); }));
    }
    void startActions(const QString& rememberedFile = {}) {
        // An empty name puts the remembered state in state/last under the temporary folder.
        m_remembered = std::make_unique<RememberedConnection>(
            rememberedFile.isEmpty() ? m_dir.filePath(QStringLiteral("state/last")) : rememberedFile);
        // QDBusConnection by name refers to the connection the monitor opened, so the actions'
        // calls share its ordering with the monitor's.
        m_actions = std::make_unique<NetworkManagerActions>(QDBusConnection(QStringLiteral("monitor")),
                                                            *m_monitor, *m_remembered, m_reporter);
        QObject::connect(m_actions.get(), &NetworkManagerActions::dialFinished,
                         [this](Outcome outcome, const QString& reason) {
                             // Outcomes are kept in arrival order; the tests wait on the vectors'
                             // sizes.
                             m_dials.push_back({outcome, reason});
                         });
        QObject::connect(m_actions.get(), &NetworkManagerActions::hangUpFinished,
                         [this](Outcome outcome, const QString& reason) {
                             m_hangUps.push_back({outcome, reason});
                         });
    }

    void setManagerProperty(const char* name, const QVariant& value) {
        // Sets a property of the manager object through the mock's control interface, the value
        // passed as a D-Bus variant.
        m_mock->call(MockObject, MockNetworkManager::Mock, QStringLiteral("SetProperty"),
                     {MockNetworkManager::Manager, MockNetworkManager::Service, QLatin1String(name),
                      QVariant::fromValue(QDBusVariant(value))});
    }
    // Waits until the monitor has taken in every change the mock sent so far: the mock's signals arrive in
    // the order it sent them, so the last one, a State of our choice, comes after all the others.
    void settle() {
        // Alternating 60 and 70 makes each marker differ from the one before, so the wait cannot
        // pass on an old value; it leaves the state at one of the two.
        m_marker = m_marker == 60 ? 70 : 60;
        m_mock->setState(m_marker);
        ASSERT_TRUE(waitUntil([this] { return m_monitor->state() == m_marker; }));
    }
    bool waitForLink(const Link& expected) {
        // waitUntil runs this repeatedly until it holds or the wait runs out.
        return waitUntil([&] { return m_monitor->link() == expected; });
    }

    // Property reads of the manager object the mock got, once every call the monitor's connection sent
    // before has been handled (calls on one connection are handled in order).
    int managerReads() {
        // The Ping goes on the monitor's own connection and blocks up to 20 s, so its reply means
        // every earlier call there has been handled and logged.
        QDBusConnection(QStringLiteral("monitor"))
            .call(QDBusMessage::createMethodCall(MockNetworkManager::Service, MockNetworkManager::Manager,
                                                 QStringLiteral("org.freedesktop.DBus.Peer"),
                                                 QStringLiteral("Ping")),
                  QDBus::Block, 20000);
        QFile log(m_log);
        // -1 tells an unreadable log apart from a log with no reads.
        if (!log.open(QIODevice::ReadOnly))
            return -1;
        int reads = 0;
        while (!log.atEnd()) {
            const QByteArray line = log.readLine();
            // Only Get and GetAll lines addressed to the manager object's path count; reads of
            // other objects are left out.
            if ((line.contains(" Get ") || line.contains(" GetAll ")) &&
                line.contains(" /org/freedesktop/NetworkManager org.freedesktop.NetworkManager"))
                ++reads;
        }
        return reads;
    }

    // One dial or hang-up result, as its signal carried it.
    struct Answer {
        Outcome outcome;
        QString reason;
    };

    QTemporaryDir m_dir;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<MockNetworkManager> m_mock;
    std::unique_ptr<NetworkManagerMonitor> m_monitor;
    std::unique_ptr<RememberedConnection> m_remembered;
    skarpo::fakes::FakeReporter m_reporter;
    std::unique_ptr<NetworkManagerActions> m_actions;
    QString m_log;
    int m_starts = 0;
    // Starts at 70 so the first settle sets 60.
    unsigned m_marker = 70;
    int m_linkChanges = 0;
    std::vector<Answer> m_dials;
    std::vector<Answer> m_hangUps;
};

TEST_F(NetworkManagerStateTest, FlagsFollowThePrimaryConnectionsKindAndProxy) {
    startMonitor();
    const QVariantMap autoProxy{{QStringLiteral("method"), 1}};
    const QVariantMap noProxy{{QStringLiteral("method"), 0}};
    struct Case {
        QString type;
        Settings extra;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {Ethernet, {}, LinkLan},
        {Wifi, {}, LinkLan},
        {Gsm, {}, LinkModem},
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
        {Gsm, {{QStringLiteral("proxy"), autoProxy}}, LinkModem | LinkProxy},
        {Wifi, {{QStringLiteral("proxy"), noProxy}}, LinkLan},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString uuid = QStringLiteral("conn-%1").arg(++n);
        m_mock->activate(m_mock->addConnection(uuid, c.type, c.extra), c.type);
        // Both the new primary and its link bits come by signal, so the test waits for the pair
        // rather than reading once.
        EXPECT_TRUE(waitUntil([&] {
            return m_monitor->primary().uuid == uuid && m_monitor->link() == Link{true, c.flags};
        })) << c.type.toStdString()
            << " " << uuid.toStdString();
    }
    // On line with no connection holding the default route: a local network, for the web check to confirm.
    m_mock->setPrimary(QStringLiteral("/"), QString());
    m_mock->setState(50);
    EXPECT_TRUE(waitForLink({true, LinkLan}));
    m_mock->setState(20);
    EXPECT_TRUE(waitForLink({false, 0}));
}

TEST_F(NetworkManagerStateTest, ChangesArriveBySignalsAndReadsCostNoBusCall) {
    startMonitor();
    // Starting the monitor reads the manager once in full.
    EXPECT_EQ(managerReads(), 1) << "one full read at start";
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    ASSERT_TRUE(waitUntil([this] { return m_monitor->primary().uuid == QLatin1String("eth"); }));
    settle();
    ASSERT_EQ(m_monitor->link(), (Link{true, LinkLan}));
    // Counted from here: the template's own helpers (activate) read the manager's properties themselves.
    const int reads = managerReads();
    const int changes = m_linkChanges;

    // A supervision tick reads the state two or three times a second: from memory.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(m_monitor->link());
        m_monitor->connectivity();
        m_monitor->primary();
    }
    EXPECT_EQ(managerReads(), reads);
    EXPECT_EQ(m_linkChanges, changes);

    m_mock->setState(20);
    // eth is still primary, so only online changes and the flags stay LinkLan.
    EXPECT_TRUE(waitForLink({false, LinkLan}));
    EXPECT_EQ(m_linkChanges, changes + 1) << "the change is signalled once";
    EXPECT_EQ(managerReads(), reads) << "the change came with its value";
}

TEST_F(NetworkManagerStateTest, NetworkManagersOwnCheckAnswersOnlyWhileItChecksAndKnows) {
    startMonitor();
    struct Checking {
        bool enabled;
        bool available;
    };
    // Three combinations: both on, enabled only and available only.
    for (const Checking checking : {Checking{true, true}, Checking{true, false}, Checking{false, true}}) {
        setManagerProperty("ConnectivityCheckEnabled", checking.enabled);
        setManagerProperty("ConnectivityCheckAvailable", checking.available);
        // Only while checking is both enabled and available, a connectivity of 4 gives true, 1 to
        // 3 give false and 0 gives no answer; any other combination gives no answer at all.
        for (unsigned connectivity : {0u, 1u, 2u, 3u, 4u}) {
            m_mock->call(MockObject, MockNetworkManager::Mock, QStringLiteral("SetConnectivity"),
                         {connectivity});
            settle();
            std::optional<bool> expected;
            if (checking.enabled && checking.available && connectivity != 0)
                expected = connectivity == 4;
            EXPECT_EQ(m_monitor->connectivity(), expected)
                << "enabled " << checking.enabled << ", available " << checking.available << ", connectivity "
                << connectivity;
        }
    }
}

TEST_F(NetworkManagerStateTest, TheStateFollowsNetworkManagerStoppingAndStarting) {
    // NetworkManager is stopped before the monitor is made, so it starts with nothing to read.
    m_bus->stopNetworkManager();
    m_monitor = makeMonitor();
    QObject::connect(m_monitor.get(), &NetworkManagerMonitor::linkChanged, [this] { ++m_linkChanges; });
    EXPECT_FALSE(m_monitor->present());
    EXPECT_FALSE(m_monitor->link()) << "the caller goes by the kernel's routes";

    // Started after the program: seen through the bus's word that it took its name.
    startNetworkManager();
    ASSERT_TRUE(waitUntil([this] { return m_monitor->present(); }));
    m_mock->activate(m_mock->addConnection(QStringLiteral("mobile"), Gsm), Gsm);
    EXPECT_TRUE(waitForLink({true, LinkModem}));

    const int changes = m_linkChanges;
    m_bus->stopNetworkManager();
    ASSERT_TRUE(waitUntil([this] { return !m_monitor->present(); }));
    EXPECT_FALSE(m_monitor->link());
    // With the service gone, the primary falls back to "/", and connectivity has no answer.
    EXPECT_EQ(m_monitor->primary().path, QLatin1String("/"));
    EXPECT_FALSE(m_monitor->connectivity());
    EXPECT_EQ(m_linkChanges, changes + 1);

    // Restarted: read in full again, and its signals are followed as before.
    startNetworkManager();
    ASSERT_TRUE(waitUntil([this] { return m_monitor->present(); }));
    // After the restart, one full read in this run's log.
    EXPECT_EQ(managerReads(), 1);
    // Activated at state 60, so the link comes back on line as a LAN.
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet, 60);
    EXPECT_TRUE(waitForLink({true, LinkLan}));
    m_mock->setState(20);
    // State 20 turns the link off line while the Ethernet primary keeps the flags LinkLan.
    EXPECT_TRUE(waitForLink({false, LinkLan}));
}

// A method of dbusmock's AddObject, none here: the list only needs its D-Bus type, a(ssss).
struct MockMethod {
    // Marshalled as one structure of four strings, in this order.
    QString name, inSignature, outSignature, code;
};
// These two operators are what qDBusRegisterMetaType needs to marshal the type.
QDBusArgument& operator<<(QDBusArgument& out, const MockMethod& m) {
    out.beginStructure();
    out << m.name << m.inSignature << m.outSignature << m.code;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, MockMethod& m) {
    in.beginStructure();
    in >> m.name >> m.inSignature >> m.outSignature >> m.code;
    in.endStructure();
    return in;
}

// The real NetworkManager takes its name before its manager object is on the bus; a read in between is
// refused.
TEST_F(NetworkManagerStateTest, AManagerNotYetOnTheBusIsAskedAgain) {
    // Static, so the captureless lambda given to qInstallMessageHandler can reach it; cleared for
    // each run.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    // True once the monitor has logged that it could not read NetworkManager's state.
    const auto refused = [] {
        return std::any_of(messages.begin(), messages.end(), [](const QString& m) {
            return m.contains(QLatin1String("cannot read NetworkManager's state"));
        });
    };
    // Registered before the empty list goes into a message, so QVariant can marshal it as a(ssss).
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    m_bus->stopNetworkManager();
    m_monitor = makeMonitor();
    // The name is taken but no manager object exists, so the monitor's read is refused.
    m_bus->startNetworkManagerWithoutManager();
    const bool wasRefused = waitUntil(refused);
    // Sampled while the object is still missing: the monitor must not count NetworkManager present
    // before it has read it.
    const bool presentMeanwhile = m_monitor->present();
    QDBusMessage add = QDBusMessage::createMethodCall(MockNetworkManager::Service, MockObject,
                                                      MockNetworkManager::Mock, QStringLiteral("AddObject"));
    // AddObject's arguments: the path, the interface, the properties (State 70, no primary) and
    // the empty methods list.
    add << MockNetworkManager::Manager << MockNetworkManager::Service
        << QVariantMap{{QStringLiteral("State"), 70u},
                       {QStringLiteral("PrimaryConnection"), QVariant::fromValue(QDBusObjectPath("/"))}}
        << QVariant::fromValue(QList<MockMethod>{});
    // Put back before any assertion can end the test early and leave the static list still written
    // to.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(wasRefused)
        << "the read was not refused: the mock does not stand for a starting NetworkManager";
    EXPECT_FALSE(presentMeanwhile);
    ASSERT_EQ(m_bus->control().call(add, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    // State 70 with primary "/" gives an on-line LAN link, which can only appear if the monitor
    // read the manager again after the refusal.
    EXPECT_TRUE(waitForLink({true, LinkLan})) << "the manager on the bus was never read";
}

TEST_F(NetworkManagerStateTest, ASlowNetworkManagerHoldsNothing) {
    // A saved GSM connection with autoconnect off, so the dial has one to activate.
    m_mock->addConnection(QStringLiteral("mobile"), Gsm,
                          connectionProperties({{QStringLiteral("autoconnect"), false}}));
    m_mock->setState(20);
    startMonitor();
    startActions();

    // The mock handles one call at a time: while it sleeps in this one, every other call waits.
    const QString asleep = m_dir.filePath(QStringLiteral("asleep"));
    // AddMethod gives the manager a Sleep method whose Python body creates the marker file, then
    // sleeps 5 s.
    m_mock->call(MockNetworkManager::Manager, MockNetworkManager::Mock, QStringLiteral("AddMethod"),
                 {MockNetworkManager::Service, QStringLiteral("Sleep"), QString(), QString(),
                  QStringLiteral("open(%1, 'w').close(); time.sleep(5)").arg("'" + asleep + "'")});
    // send, not call: the test does not wait, and goes on while the mock sleeps.
    m_bus->control().send(
        QDBusMessage::createMethodCall(MockNetworkManager::Service, MockNetworkManager::Manager,
                                       MockNetworkManager::Service, QStringLiteral("Sleep")));
    // The marker file shows the mock is inside Sleep before the dial goes out.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(asleep); }));

    StallWatch stalls;
    ASSERT_TRUE(m_actions->dial());
    auto second = makeMonitor();
    EXPECT_TRUE(m_dials.empty()) << "the dial returned before NetworkManager answered";
    EXPECT_FALSE(second->present()) << "the start returned before NetworkManager answered";
    EXPECT_TRUE(m_monitor->link()) << "the state already known is still read from memory";

    // Up to 20 s, room for the mock's 5 s sleep and the queued calls after it.
    ASSERT_TRUE(waitUntil([&] { return !m_dials.empty() && second->present(); }, 20000));
    EXPECT_EQ(m_dials.front().outcome, Outcome::Accepted) << m_dials.front().reason.toStdString();
    EXPECT_EQ(second->link(), m_monitor->link());
    EXPECT_GT(stalls.fired(), 100) << "the event loop kept turning all along";
    EXPECT_LT(stalls.worstMs(), 500) << "generous for a loaded machine, far below the mock's 5 s";
}

TEST_F(NetworkManagerStateTest, DialBringsUpTheRememberedThenTheDialUpConnection) {
    // A "connection" group with the timestamp merged into any extra properties.
    auto used = [](qulonglong timestamp, QVariantMap more = {}) {
        more.insert(QStringLiteral("timestamp"), QVariant::fromValue(timestamp));
        return connectionProperties(more);
    };
    // Only a loopback connection is saved, so the first dial comes back NoConnection.
    m_mock->addConnection(QStringLiteral("lo"), QStringLiteral("loopback"), used(900));
    m_mock->setState(20);
    startMonitor();
    startActions();
    ASSERT_TRUE(m_actions->dial());
    ASSERT_TRUE(waitUntil([this] { return m_dials.size() == 1; }));
    EXPECT_EQ(m_dials[0].outcome, Outcome::NoConnection);

    const QString wifi = m_mock->addConnection(QStringLiteral("wifi"), Wifi, used(900));
    // wifi is newer at 900 and mobile is older with autoconnect off, yet the second dial activates
    // mobile: with nothing remembered, the dial-up connection is chosen.
    const QString mobile = m_mock->addConnection(QStringLiteral("mobile"), Gsm,
                                                 used(100, {{QStringLiteral("autoconnect"), false}}));
    ASSERT_TRUE(m_actions->dial());
    // While the first dial is outstanding, a second returns false.
    EXPECT_FALSE(m_actions->dial()) << "one dial at a time";
    ASSERT_TRUE(waitUntil([this] { return m_dials.size() == 2; }));
    EXPECT_EQ(m_dials[1].outcome, Outcome::Accepted) << m_dials[1].reason.toStdString();

    // Once "wifi" is remembered, the dial activates it rather than mobile.
    m_remembered->remember(QStringLiteral("wifi"));
    ASSERT_TRUE(m_actions->dial());
    ASSERT_TRUE(waitUntil([this] { return m_dials.size() == 3; }));
    EXPECT_EQ(m_mock->calls(QStringLiteral("ActivateConnection")),
              (Paths{{mobile, QStringLiteral("/"), QStringLiteral("/")},
                     {wifi, QStringLiteral("/"), QStringLiteral("/")}}));

    // On line already: nothing to ask.
    m_mock->setState(70);
    ASSERT_TRUE(waitUntil([this] { return m_monitor->link()->online; }));
    ASSERT_TRUE(m_actions->dial());
    ASSERT_TRUE(waitUntil([this] { return m_dials.size() == 4; }));
    EXPECT_EQ(m_dials[3].outcome, Outcome::NothingToDo);
    // No activation is sent when already on line, so the count stays at the two before.
    EXPECT_EQ(m_mock->calls(QStringLiteral("ActivateConnection")).size(), 2);
}

TEST_F(NetworkManagerStateTest, AHangUpGoesOutOncePerActivation) {
    startMonitor();
    startActions();
    // activate returns the active-connection path, which DeactivateConnection is then called with.
    const QString eth = m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    // The hang-up goes by the monitor's primary, so the test waits until the monitor knows both
    // its path and its uuid.
    ASSERT_TRUE(
        waitUntil([&] { return m_monitor->primary().path == eth && !m_monitor->primary().uuid.isEmpty(); }));

    EXPECT_TRUE(m_actions->hangUp());
    // A second request while the first is underway returns false.
    EXPECT_FALSE(m_actions->hangUp()) << "underway";
    ASSERT_TRUE(waitUntil([this] { return m_hangUps.size() == 1; }));
    EXPECT_EQ(m_hangUps[0].outcome, Outcome::Accepted) << m_hangUps[0].reason.toStdString();
    // An accepted hang-up remembers the uuid of the connection it took down.
    EXPECT_EQ(m_remembered->uuid(), QLatin1String("eth"));
    // The mock leaves the connection up: a real NetworkManager is still taking it down. Not asked again.
    EXPECT_FALSE(m_actions->hangUp());
    EXPECT_EQ(m_mock->calls(QStringLiteral("DeactivateConnection")), Paths{{eth}});

    // A new activation is a new request.
    const QString wifi = m_mock->activate(m_mock->addConnection(QStringLiteral("wifi"), Wifi), Wifi);
    ASSERT_TRUE(waitUntil([&] { return m_monitor->primary().path == wifi; }));
    EXPECT_TRUE(m_actions->hangUp());
    ASSERT_TRUE(waitUntil([this] { return m_hangUps.size() == 2; }));

    // One that NetworkManager is taking down already, whoever asked for it, is left to it.
    const QString mobile = m_mock->activate(m_mock->addConnection(QStringLiteral("mobile"), Gsm), Gsm);
    // The State is changed through the mock's control interface, as if NetworkManager had changed
    // it on its own.
    m_mock->call(MockObject, MockNetworkManager::Mock, QStringLiteral("SetProperty"),
                 {mobile, ActiveInterface, QStringLiteral("State"), variant(3u)});
    ASSERT_TRUE(
        waitUntil([&] { return m_monitor->primary().path == mobile && m_monitor->primary().state == 3; }));
    EXPECT_FALSE(m_actions->hangUp());
    // Only eth and wifi were deactivated, and no outcome was signalled for the request turned
    // away.
    EXPECT_EQ(m_mock->calls(QStringLiteral("DeactivateConnection")), (Paths{{eth}, {wifi}}));
    EXPECT_EQ(m_hangUps.size(), 2u);
}

TEST_F(NetworkManagerStateTest, RefusalsAndAbsenceComeBackAsOutcomes) {
    m_mock->addConnection(QStringLiteral("mobile"), Gsm);
    const QString eth =
        m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet, 20);
    m_mock->deny(QStringLiteral("DeactivateConnection"), QStringLiteral("o"), QString());
    m_mock->deny(QStringLiteral("ActivateConnection"), QStringLiteral("ooo"), QStringLiteral("o"));
    startMonitor();
    startActions();
    ASSERT_TRUE(waitUntil([&] { return !m_monitor->primary().uuid.isEmpty(); }));

    ASSERT_TRUE(m_actions->hangUp());
    // Both requests go out together, and the deny stubs refuse each.
    ASSERT_TRUE(m_actions->dial());
    ASSERT_TRUE(waitUntil([this] { return m_hangUps.size() == 1 && m_dials.size() == 1; }));
    for (const Answer& answer : {m_hangUps[0], m_dials[0]}) {
        EXPECT_EQ(answer.outcome, Outcome::Refused);
        EXPECT_TRUE(answer.reason.contains(QLatin1String("PermissionDenied"))) << answer.reason.toStdString();
    }
    // Each refusal is logged once under Connection, as "disconnect" or "connect" followed by the
    // D-Bus error name; rfind with position 0 tests for a prefix.
    const std::vector<std::string> logged = m_reporter.of(Subsystem::Connection);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].rfind("disconnect: refused (org.freedesktop.NetworkManager.PermissionDenied: ", 0),
              0u)
        << logged[0];
    EXPECT_EQ(logged[1].rfind("connect: refused (org.freedesktop.NetworkManager.PermissionDenied: ", 0), 0u)
        << logged[1];
    EXPECT_TRUE(m_remembered->uuid().isEmpty()) << "a refused hang-up is not remembered";
    // A refusal frees the next hang-up, so the same eth is deactivated twice.
    EXPECT_TRUE(m_actions->hangUp()) << "after a refusal, a new request goes out";
    ASSERT_TRUE(waitUntil([this] { return m_hangUps.size() == 2; }));
    EXPECT_EQ(m_mock->calls(QStringLiteral("DeactivateConnection")), (Paths{{eth}, {eth}}));

    m_bus->stopNetworkManager();
    ASSERT_TRUE(waitUntil([this] { return !m_monitor->present(); }));
    // With the service gone both still return true; their Absent outcomes arrive later, by signal.
    ASSERT_TRUE(m_actions->hangUp());
    ASSERT_TRUE(m_actions->dial());
    EXPECT_EQ(m_hangUps.size(), 2u) << "the outcome comes after the return, as always";
    ASSERT_TRUE(waitUntil([this] { return m_hangUps.size() == 3 && m_dials.size() == 2; }));
    EXPECT_EQ(m_hangUps[2].outcome, Outcome::Absent);
    EXPECT_EQ(m_dials[1].outcome, Outcome::Absent);
    // The last line logged is the dial's absence.
    EXPECT_EQ(m_reporter.of(Subsystem::Connection).back(),
              "connect: NetworkManager absent (NetworkManager is not running)");
}

TEST_F(NetworkManagerStateTest, AHangUpThatCannotBeRememberedIsAcceptedAndTheReasonLogged) {
    startMonitor();
    // The state file's folder would be a file: it cannot be made.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The state file's path runs through the plain file "blocker", so saving the remembered uuid
    // fails.
    startActions(m_dir.filePath(QStringLiteral("blocker/skarpo/last-connection")));
    m_mock->activate(m_mock->addConnection(QStringLiteral("eth"), Ethernet), Ethernet);
    ASSERT_TRUE(waitUntil([&] { return !m_monitor->primary().uuid.isEmpty(); }));

    ASSERT_TRUE(m_actions->hangUp());
    ASSERT_TRUE(waitUntil([this] { return m_hangUps.size() == 1; }));
    // The failure to remember does not change the outcome, which is still Accepted.
    EXPECT_EQ(m_hangUps[0].outcome, Outcome::Accepted);
    const std::vector<std::string> logged = m_reporter.of(Subsystem::Connection);
    ASSERT_EQ(logged.size(), 1u);
    // Exactly one line is logged, beginning with this prefix.
    EXPECT_EQ(logged[0].rfind("remembering the connection hung up failed: ", 0), 0u) << logged[0];
}

} // namespace
