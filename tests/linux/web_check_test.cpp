#include "linux/web_check.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using skarpo::linux::HttpHead;
using skarpo::linux::WebCheck;
using skarpo::test::StallWatch;
using skarpo::test::waitUntil;
using namespace std::chrono_literals;

namespace {

// A port on 127.0.0.1 that listens and never accepts: a client's handshake completes in the kernel and its
// request is never answered. Counts, once drained, the connections that were made to it.
class BlackHole {
  public:
    BlackHole() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::listen(m_fd, 16);
        m_port = ntohs(address.sin_port);
    }
    ~BlackHole() { ::close(m_fd); }
    int port() const { return m_port; }
    int drain() {
        int count = 0;
        for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0; ++count)
            ::close(client);
        return count;
    }

  private:
    int m_fd = -1;
    int m_port = 0;
};

// A web server of the test's own, in its thread, that answers every request while it is up and refuses
// connections while it is down; counts the requests it answered and the connections it took.
class SwitchableServer {
  public:
    SwitchableServer() {
        m_server.listen(QHostAddress::LocalHost);
        m_port = m_server.serverPort();
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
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
    void setUp(bool up) {
        if (up && !m_server.isListening())
            m_server.listen(QHostAddress::LocalHost, m_port);
        else if (!up && m_server.isListening())
            m_server.close();
    }
    QString url(const char* target) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(target));
    }

    int connections = 0;
    int requests = 0;

  private:
    QTcpServer m_server;
    quint16 m_port = 0;
};

QString closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

class WebCheckTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        s_server = std::make_unique<QProcess>();
        s_port = startHelper(*s_server, {QStringLiteral(PROBE_SERVER), logPath()});
        ASSERT_GT(s_port, 0);
    }
    // Starts one of the test's python servers, which prints its port first; the port, 0 when it did not
    // start.
    static int startHelper(QProcess& process, const QStringList& arguments) {
        process.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!process.waitForReadyRead(10000))
            return 0;
        return process.readLine().trimmed().toInt();
    }
    static void TearDownTestSuite() {
        s_server->kill();
        s_server->waitForFinished();
        s_server.reset();
        s_dir.reset();
    }

    void SetUp() override {
        // Nothing of the machine's own proxy settings: none unless a test sets one.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(name);
        QFile::remove(logPath());
    }

    static QString logPath(const char* name = "requests.log") { return s_dir->filePath(QLatin1String(name)); }
    static QString url(const char* target) {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(s_port).arg(QLatin1String(target));
    }
    // The requests the probe server received, in order; or the lines of another log.
    static std::vector<QJsonObject> requests(const QString& log = logPath()) {
        std::vector<QJsonObject> out;
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        while (!file.atEnd())
            out.push_back(QJsonDocument::fromJson(file.readLine()).object());
        return out;
    }

    // A check on the test's clock, whose rounds the fixture counts.
    void makeCheck(QStringList sites, std::chrono::milliseconds connectTimeout = 2000ms,
                   std::chrono::milliseconds totalTimeout = 3000ms) {
        WebCheck::Options options;
        options.sites = std::move(sites);
        options.agent = QStringLiteral("Skarpo");
        options.connectTimeout = connectTimeout;
        options.totalTimeout = totalTimeout;
        options.now = [this] { return m_now; };
        m_check = std::make_unique<WebCheck>(std::move(options));
        QObject::connect(m_check.get(), &WebCheck::roundFinished,
                         [this](bool reached, bool) { m_rounds.push_back(reached); });
    }
    // The first round after the link came up; its answer.
    std::optional<bool> firstRound() {
        m_check->linkChanged(true);
        m_now += 1s;
        m_check->wake();
        if (!waitUntil([this] { return !m_rounds.empty(); }))
            return std::nullopt;
        return m_rounds.back();
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<QProcess> s_server;
    static inline int s_port = 0;

    std::chrono::steady_clock::time_point m_now{1000h};
    std::unique_ptr<WebCheck> m_check;
    std::vector<bool> m_rounds;
};

TEST_F(WebCheckTest, AnAnswerThatShowsTheInternetEndsTheRoundAndNothingElseIsAsked) {
    // A redirect is not followed; a body that never comes is not waited for.
    for (const char* target : {"/", "/moved", "/stall"}) {
        SCOPED_TRACE(target);
        QFile::remove(logPath());
        m_rounds.clear();
        makeCheck({url(target), url("/second")});
        EXPECT_EQ(firstRound(), true);
        EXPECT_EQ(m_check->answer(), true);
        const auto seen = requests();
        ASSERT_EQ(seen.size(), 1u) << "one answer ends the round; /elsewhere is never asked for";
        const QJsonObject headers = seen[0].value(QStringLiteral("headers")).toObject();
        EXPECT_EQ(seen[0].value(QStringLiteral("target")).toString(), QLatin1String(target));
        EXPECT_EQ(headers.value(QStringLiteral("user-agent")).toString(), QLatin1String("Skarpo"));
        EXPECT_EQ(headers.value(QStringLiteral("cache-control")).toString(), QLatin1String("no-cache"));
        EXPECT_EQ(headers.value(QStringLiteral("pragma")).toString(), QLatin1String("no-cache"));
        EXPECT_FALSE(headers.contains(QStringLiteral("cookie")));
    }
}

// What one answer shows, from the site itself on 127.0.0.1 or from named sites through a proxy (the probe
// server answers for both: as the site, or as the proxy with its own error).
TEST_F(WebCheckTest, OnlyAnAnswerFromTheSiteItselfShowsTheInternet) {
    struct Case {
        const char* name;
        bool throughProxy;
        QString site;
        bool reached;
    };
    const QString site = QStringLiteral("http://www.site.test");
    const Case cases[] = {
        {"200 from the site", false, url("/"), true},
        {"204 from the site", false, url("/status/204"), true},
        {"301 to https on the same host", false, url("/redirect/301?to=https://127.0.0.1/"), true},
        {"302 to a path of its own", false, url("/moved"), true},
        {"404 from the site: no 4xx counts", false, url("/missing"), false},
        {"302 to another host", false, url("/redirect/302?to=http://portal.example/login"), false},
        {"200 through the proxy", true, site + "/", true},
        {"301 to https of the same site", true, site + "/redirect/301?to=https://www.site.test/", true},
        {"302 to another subdomain of the site", true, site + "/redirect/302?to=http://news.site.test/a",
         true},
        {"308 to the bare domain, any case, final dot", true, site + "/redirect/308?to=https://SITE.Test./",
         true},
        {"302 to the portal's log-in page", true,
         site + "/redirect/302?to=http://portal.example/login?from=www.site.test", false},
        {"302 to a host that only ends like the site", true, site + "/redirect/302?to=http://notsite.test/",
         false},
        {"302 to a host that starts like the site", true,
         site + "/redirect/302?to=http://www.site.test.portal.example/", false},
        {"302 from www and a top-level domain to another host of it", true,
         "http://www.test/redirect/302?to=http://portal.test/", false},
        {"302 without a scheme to another host", true, site + "/redirect/302?to=//portal.example/", false},
        {"302 to another protocol", true, site + "/redirect/302?to=ftp://www.site.test/", false},
        {"302 without a Location", true, site + "/redirect/302", false},
        {"407 from the proxy", true, site + "/status/407", false},
        {"502 from the proxy", true, site + "/status/502", false},
        {"504 from the proxy", true, site + "/status/504", false},
    };
    const std::string proxy = "http://127.0.0.1:" + std::to_string(s_port);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath());
        m_rounds.clear();
        if (c.throughProxy)
            setenv("http_proxy", proxy.c_str(), 1);
        else
            unsetenv("http_proxy");
        makeCheck({c.site});
        EXPECT_EQ(firstRound(), c.reached);
        EXPECT_EQ(requests().size(), 1u) << "the verdict came from an answer";
    }

    // Nobody there to answer, neither the site nor a proxy.
    for (const bool throughProxy : {false, true}) {
        m_rounds.clear();
        if (throughProxy)
            setenv("http_proxy", closedPort().toStdString().c_str(), 1);
        else
            unsetenv("http_proxy");
        makeCheck({throughProxy ? site + "/" : closedPort() + "/"});
        EXPECT_EQ(firstRound(), false) << (throughProxy ? "proxy refused" : "site refused");
    }
}

TEST_F(WebCheckTest, SitesAreTriedInOrderUntilOneShowsTheInternet) {
    makeCheck({QStringLiteral("file:///etc/hostname"), closedPort() + "/", url("/status/502"), url("/first"),
               url("/second")});
    EXPECT_EQ(firstRound(), true);
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].value(QStringLiteral("target")).toString(), QLatin1String("/status/502"));
    EXPECT_EQ(seen[1].value(QStringLiteral("target")).toString(), QLatin1String("/first"));

    m_rounds.clear();
    makeCheck({closedPort() + "/", QStringLiteral("ftp://127.0.0.1/")});
    EXPECT_EQ(firstRound(), false);
    EXPECT_EQ(m_check->answer(), false);
}

TEST_F(WebCheckTest, TheEnvironmentsProxyCarriesTheRequestsAsLibcurlWouldTakeIt) {
    struct Case {
        const char* name;
        std::string httpProxy;
        const char* noProxy;
        QString site;
        bool reached;
        QString target;        // as the probe server saw it; empty: nothing reached it
        QString authorization; // the Proxy-Authorization it saw
    };
    const std::string viaServer = "http://127.0.0.1:" + std::to_string(s_port);
    const std::string withUser = "http://alice:s%40cret@127.0.0.1:" + std::to_string(s_port);
    const std::string nobody = closedPort().toStdString();
    const Case cases[] = {
        {"through the proxy, with the site's full address",
         viaServer,
         nullptr,
         QStringLiteral("http://portal.invalid/"),
         true,
         QStringLiteral("http://portal.invalid/"),
         {}},
        {"the proxy's user and password, as Basic", withUser, nullptr,
         QStringLiteral("http://portal.invalid"), true, QStringLiteral("http://portal.invalid/"),
         QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("alice:s@cret").toBase64())},
        {"a proxy that is not there is not gone around", nobody, nullptr, url("/direct"), false, {}, {}},
        {"no_proxy goes around it",
         nobody,
         "localhost, 127.0.0.1",
         url("/direct"),
         true,
         QStringLiteral("/direct"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath());
        m_rounds.clear();
        setenv("http_proxy", c.httpProxy.c_str(), 1);
        if (c.noProxy)
            setenv("no_proxy", c.noProxy, 1);
        else
            unsetenv("no_proxy");
        makeCheck({c.site});
        EXPECT_EQ(firstRound(), c.reached);
        const auto seen = requests();
        const QJsonObject first = seen.empty() ? QJsonObject() : seen[0];
        EXPECT_EQ(first.value(QStringLiteral("target")).toString(), c.target);
        EXPECT_EQ(first.value(QStringLiteral("headers"))
                      .toObject()
                      .value(QStringLiteral("proxy-authorization"))
                      .toString(),
                  c.authorization);
    }
}

// A SOCKS5 proxy from all_proxy: the site's name goes to the proxy, which may ask for a user and password.
TEST_F(WebCheckTest, ASocks5ProxyCarriesTheRequestsWithOrWithoutAPassword) {
    QProcess open;
    QProcess guarded;
    const int openPort =
        startHelper(open, {QStringLiteral(SOCKS5_RELAY), QString::number(s_port), logPath("open.log")});
    const int guardedPort = startHelper(guarded, {QStringLiteral(SOCKS5_RELAY), QString::number(s_port),
                                                  logPath("guarded.log"), QStringLiteral("alice:s3cret")});
    ASSERT_GT(openPort, 0);
    ASSERT_GT(guardedPort, 0);
    struct Case {
        const char* name;
        QString proxy;
        const char* log;
        bool reached;
        bool greeted;       // the proxy took a method, and noted what followed
        QJsonArray methods; // offered, as the proxy saw them
        QString password;   // given; empty: none asked for
    };
    const auto at = [](const char* scheme, const char* user, int port) {
        return QLatin1String(scheme) + QLatin1String("://") + QLatin1String(user) +
               QStringLiteral("127.0.0.1:%1").arg(port);
    };
    const Case cases[] = {
        {"no authentication", at("socks5", "", openPort), "open.log", true, true, {0}, {}},
        {"user and password",
         at("socks5h", "alice:s3cret@", guardedPort),
         "guarded.log",
         true,
         true,
         {0, 2},
         QStringLiteral("s3cret")},
        {"a wrong password",
         at("socks5", "alice:guess@", guardedPort),
         "guarded.log",
         false,
         true,
         {0, 2},
         QStringLiteral("guess")},
        {"no password for a proxy that wants one",
         at("socks5", "", guardedPort),
         "guarded.log",
         false,
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath());
        QFile::remove(logPath(c.log));
        m_rounds.clear();
        setenv("all_proxy", c.proxy.toUtf8().constData(), 1);
        makeCheck({QStringLiteral("http://www.site.test/page?a=1")});
        EXPECT_EQ(firstRound(), c.reached);
        const auto seen = requests();
        ASSERT_EQ(seen.size(), c.reached ? 1u : 0u);
        if (c.reached) {
            EXPECT_EQ(seen[0].value(QStringLiteral("target")).toString(), QLatin1String("/page?a=1"));
            EXPECT_EQ(seen[0].value(QStringLiteral("headers")).toObject().value(QStringLiteral("host")),
                      QJsonValue(QStringLiteral("www.site.test")));
        }
        const auto asked = requests(logPath(c.log));
        ASSERT_EQ(asked.size(), c.greeted ? 1u : 0u);
        if (!c.greeted)
            continue;
        EXPECT_EQ(asked[0].value(QStringLiteral("methods")).toArray(), c.methods);
        EXPECT_EQ(asked[0].value(QStringLiteral("password")).toString(), c.password);
        if (c.reached) {
            EXPECT_EQ(asked[0].value(QStringLiteral("kind")).toInt(), 3) << "the name, not an address";
            EXPECT_EQ(asked[0].value(QStringLiteral("host")).toString(), QLatin1String("www.site.test"));
            EXPECT_EQ(asked[0].value(QStringLiteral("port")).toInt(), 80);
        }
    }
    open.kill();
    guarded.kill();
    open.waitForFinished();
    guarded.waitForFinished();
}

// One request's outcome, as HttpHead tells it.
struct Outcome {
    bool sent = false;
    int status = 0;
    QByteArray location;
    QString failure;
};

Outcome askHead(const QString& url) {
    Outcome outcome;
    bool over = false;
    HttpHead head;
    QObject::connect(&head, &HttpHead::requestSent, [&] { outcome.sent = true; });
    QObject::connect(&head, &HttpHead::answered, [&](int status, const QByteArray& location) {
        outcome.status = status;
        outcome.location = location;
        over = true;
    });
    QObject::connect(&head, &HttpHead::failed, [&](const QString& reason) {
        outcome.failure = reason;
        over = true;
    });
    head.start({QUrl(url), "Skarpo", {}});
    EXPECT_FALSE(over) << "no signal from within start()";
    EXPECT_TRUE(waitUntil([&] { return over; }));
    return outcome;
}

TEST_F(WebCheckTest, OnlyTheAnswersHeadIsReadWithinItsBound) {
    struct Case {
        const char* name;
        QString url;
        int status; // 0: failed
        QByteArray location;
        const char* reason; // a part of the failure's reason
    };
    const Case cases[] = {
        {"interim answers skipped", url("/interim"), 302, "/elsewhere", ""},
        {"a head just within the bound", url("/head/65000"), 200, {}, ""},
        {"a head beyond the bound", url("/head/65600"), 0, {}, "beyond 65536 bytes"},
        {"cut before the head's end", url("/cut"), 0, {}, "closed before the answer's head ended"},
        {"a name to look up", QStringLiteral("http://localhost:%1/moved").arg(s_port), 302, "/elsewhere", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = askHead(c.url);
        EXPECT_TRUE(outcome.sent);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.location, c.location);
        EXPECT_TRUE(outcome.failure.contains(QLatin1String(c.reason))) << outcome.failure.toStdString();
    }
}

TEST_F(WebCheckTest, ABlackHoledSiteFreezesNothingTimesOutToNotReachedAndNoSecondRoundStarts) {
    BlackHole hole;
    const QString site = QStringLiteral("http://127.0.0.1:%1").arg(hole.port());
    makeCheck({site + "/a", site + "/b"}, 1000ms, 1500ms);
    StallWatch stalls;

    m_check->linkChanged(true);
    m_now += 1s;
    m_check->wake();
    ASSERT_TRUE(m_check->running());
    EXPECT_TRUE(m_rounds.empty()) << "the round runs on the event loop, not in the call";
    EXPECT_FALSE(m_check->answer()) << "meanwhile the system's word stands";
    // Much later by the clock, with the round still out: nothing new starts.
    m_now += 1h;
    m_check->wake();
    m_check->wake();

    ASSERT_TRUE(waitUntil([this] { return !m_rounds.empty(); }));
    EXPECT_EQ(m_rounds, std::vector<bool>{false});
    EXPECT_EQ(m_check->answer(), false);
    EXPECT_EQ(hole.drain(), 2) << "one connection per site: one round only";
    EXPECT_GT(stalls.fired(), 50) << "the event loop kept turning";
    EXPECT_LT(stalls.worstMs(), 500) << "generous for a loaded machine, well below a time-out";
}

// Threads of this process.
int threads() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A round leaves no thread behind, whether it was answered or timed out; the next round still goes out.
TEST_F(WebCheckTest, NoThreadOutlivesARound) {
    BlackHole hole;
    const QString holeSite = QStringLiteral("http://127.0.0.1:%1/").arg(hole.port());
    const int before = threads();
    // A site by name has its name looked up on a thread of its own.
    for (const QString& site : {url("/"), QStringLiteral("http://localhost:%1/").arg(s_port), holeSite}) {
        SCOPED_TRACE(site.toStdString());
        m_rounds.clear();
        makeCheck({site}, 300ms, 500ms);
        for (int round = 0; round < 2; ++round) {
            if (round == 0)
                m_check->linkChanged(true);
            m_now += 1h;
            m_check->wake();
            ASSERT_TRUE(
                waitUntil([this, round] { return m_rounds.size() == static_cast<size_t>(round) + 1; }));
            EXPECT_TRUE(waitUntil([before] { return threads() <= before; }, 10000))
                << threads() << " threads, " << before << " before the round";
        }
        EXPECT_EQ(m_rounds, (std::vector<bool>(2, site != holeSite)));
        m_check.reset();
    }
}

// Rounds and requests over an hour on the test's clock, moved a second at a time.
struct HourCase {
    const char* name;
    bool needed;
    int downFrom;                   // second from which the server refuses connections; -1: never
    std::vector<int> linkChangesAt; // seconds
    int rounds;
    int answered; // rounds reached, each one request to the first site
};

void PrintTo(const HourCase& row, std::ostream* os) {
    *os << row.name;
}

class WebCheckRates : public WebCheckTest, public ::testing::WithParamInterface<HourCase> {};

TEST_P(WebCheckRates, OverASimulatedHour) {
    const HourCase& c = GetParam();
    SwitchableServer server;
    makeCheck({server.url("/portal"), server.url("/news")});
    const auto start = m_now;
    m_check->linkChanged(c.needed);
    for (int second = 0; second < 3600; ++second) {
        m_now = start + std::chrono::seconds(second);
        server.setUp(c.downFrom < 0 || second < c.downFrom);
        for (int change : c.linkChangesAt)
            if (change == second)
                m_check->linkChanged(true);
        m_check->wake();
        ASSERT_TRUE(waitUntil([this] { return !m_check->running(); })) << "at second " << second;
    }
    EXPECT_EQ(static_cast<int>(m_rounds.size()), c.rounds);
    EXPECT_EQ(static_cast<int>(std::count(m_rounds.begin(), m_rounds.end(), true)), c.answered);
    EXPECT_EQ(server.requests, c.answered) << "one request per round reached: the first site answers";
    EXPECT_EQ(server.connections, c.answered) << "none kept open between rounds";
}

INSTANTIATE_TEST_SUITE_P(Table, WebCheckRates,
                         ::testing::Values(
                             // At 1 s, then every minute.
                             HourCase{"Reached", true, -1, {}, 60, 60},
                             // At 1 s, then every 10 s.
                             HourCase{"NotReached", true, 0, {}, 360, 0},
                             // 30 rounds a minute apart, then from 1801 s every 10 s: 180 rounds.
                             HourCase{"ReachedThenLost", true, 1800, {}, 210, 30},
                             // 1, 61 ... 601 (11); 631 ... 1951 (23); 2001 ... 3561 (27).
                             HourCase{"EachChangeGivesARound", true, -1, {630, 2000}, 61, 61},
                             // A modem is trusted as it is.
                             HourCase{"NotNeeded", false, -1, {}, 0, 0}),
                         [](const ::testing::TestParamInfo<HourCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
