/*
 * Tests CurlProbe, which opens a session handle and then URL handles on it. It runs against a
 * Python HTTP server started once for the suite and against raw loopback sockets. The server
 * prints its port on its first line and appends one JSON line per request to a log. requests()
 * reads that log back so tests can check targets, methods and headers. Each test clears the proxy
 * variables, deletes the log and opens a fresh session named Skarpo, whose name is sent as the
 * user agent.
 */
#include "linux/curl_probe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

using InternetHandle = skarpo::linux::CurlProbe::Handle;
using skarpo::linux::CurlProbe;
using Clock = std::chrono::steady_clock;

namespace {

// A listening socket on 127.0.0.1 of our own; with `accepting` false it never accepts, so a client's
// handshake completes in the kernel and its request is never answered.
class Listener {
  public:
    // Binding to port 0 lets the kernel pick a free port, which getsockname then reports.
    Listener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { close(); }
    // A backlog of 8 lets connections finish their handshake in the kernel although nothing ever
    // accepts them.
    void listen() { ::listen(m_fd, 8); }
    // Setting the descriptor to -1 makes the destructor's close after an explicit one do nothing.
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int port() const { return m_port; }

  private:
    int m_fd = -1;
    int m_port = 0;
};

class CurlProbeTest : public ::testing::Test {
  protected:
    // The first line the server prints is its port. If nothing comes within ten seconds, or the
    // port is not positive, the suite's set-up fails.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        s_server = std::make_unique<QProcess>();
        s_server->start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(PROBE_SERVER), s_dir->filePath(QStringLiteral("requests.log"))});
        ASSERT_TRUE(s_server->waitForReadyRead(10000)) << "the test server did not start";
        s_port = s_server->readLine().trimmed().toInt();
        ASSERT_GT(s_port, 0);
    }
    static void TearDownTestSuite() {
        // The server is killed and waited for before the folder holding its log is removed.
        s_server->kill();
        s_server->waitForFinished();
        s_server.reset();
        s_dir.reset();
    }

    void SetUp() override {
        // The probe takes the environment's proxy as the system's: none unless a test sets one.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY", "HTTPS_PROXY", "no_proxy"})
            unsetenv(name);
        QFile::remove(logPath());
        // 0 is the failure value of open and openUrl, so a zero session would void every test.
        m_session = m_probe.open("Skarpo");
        ASSERT_NE(m_session, 0u);
    }

    static QString logPath() { return s_dir->filePath(QStringLiteral("requests.log")); }
    static std::string url(const std::string& target) {
        return "http://127.0.0.1:" + std::to_string(s_port) + target;
    }
    // The requests the server received, in order.
    static std::vector<QJsonObject> requests() {
        std::vector<QJsonObject> out;
        QFile file(logPath());
        // No log file means no request reached the server.
        if (!file.open(QIODevice::ReadOnly))
            return out;
        while (!file.atEnd())
            out.push_back(QJsonDocument::fromJson(file.readLine()).object());
        return out;
    }
    static long msSince(Clock::time_point start) {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<QProcess> s_server;
    static inline int s_port = 0;

    CurlProbe m_probe;
    InternetHandle m_session = 0;
};

TEST_F(CurlProbeTest, AnyResponseOpensTheUrlAndNoRedirectIsFollowed) {
    // Any HTTP status opens the URL. Exactly three logged requests show that the redirect from
    // /moved was not followed.
    for (const char* target : {"/", "/missing", "/moved"}) {
        const InternetHandle page = m_probe.openUrl(m_session, url(target));
        EXPECT_NE(page, 0u) << target;
        // Page handles are distinct from the session handle.
        EXPECT_NE(page, m_session);
        m_probe.closeHandle(page);
    }
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 3u) << "/elsewhere must not be requested";
    const char* targets[] = {"/", "/missing", "/moved"};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const QJsonObject headers = seen[i].value(QStringLiteral("headers")).toObject();
        EXPECT_EQ(seen[i].value(QStringLiteral("target")).toString(), QLatin1String(targets[i]));
        EXPECT_EQ(seen[i].value(QStringLiteral("method")).toString(), QLatin1String("GET"));
        EXPECT_EQ(headers.value(QStringLiteral("user-agent")).toString(), QLatin1String("Skarpo"));
        EXPECT_EQ(headers.value(QStringLiteral("cache-control")).toString(), QLatin1String("no-cache"));
        EXPECT_EQ(headers.value(QStringLiteral("pragma")).toString(), QLatin1String("no-cache"));
    }
}

TEST_F(CurlProbeTest, SucceedsOnTheHeadersWithoutWaitingForTheBody) {
    const auto start = Clock::now();
    const InternetHandle page = m_probe.openUrl(m_session, url("/stall"));
    EXPECT_NE(page, 0u);
    // The /stall target never sends its body, so returning within two seconds shows openUrl waits
    // only for the headers.
    EXPECT_LT(msSince(start), 2000) << "the body never comes: only the headers may be waited for";
}

TEST_F(CurlProbeTest, RefusedPortFailsFast) {
    // Taking a free port and closing its socket leaves a port where nothing listens, so the
    // connection is refused at once.
    Listener closed;
    const int port = closed.port();
    closed.close();
    const auto start = Clock::now();
    EXPECT_EQ(m_probe.openUrl(m_session, "http://127.0.0.1:" + std::to_string(port) + "/"), 0u);
    EXPECT_LT(msSince(start), 1000);
}

TEST_F(CurlProbeTest, ServerThatNeverAnswersFailsWithinTheTimeOut) {
    Listener blackHole;
    blackHole.listen();
    // The default limits: the wait must land no more than 100 ms below totalMs and less than 2 s
    // above it.
    const CurlProbe::Timeouts limits;
    const auto start = Clock::now();
    EXPECT_EQ(m_probe.openUrl(m_session, "http://127.0.0.1:" + std::to_string(blackHole.port()) + "/"), 0u);
    const long waited = msSince(start);
    EXPECT_GE(waited, limits.totalMs - 100) << "it gave up before its own limit";
    EXPECT_LT(waited, limits.totalMs + 2000) << "generous for a loaded machine, but bounded";
}

TEST_F(CurlProbeTest, OnlyHttpAndHttpsAreRequested) {
    // Other schemes, text that is no URL and the empty string all fail, and none of them reaches
    // the server, even those aimed at its port.
    for (const std::string& other :
         {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + std::to_string(s_port) + "/",
          "gopher://127.0.0.1:" + std::to_string(s_port) + "/", std::string("not a url"), std::string()})
        EXPECT_EQ(m_probe.openUrl(m_session, other), 0u) << other;
    EXPECT_TRUE(requests().empty());
}

TEST_F(CurlProbeTest, TheEnvironmentsProxyCarriesTheRequest) {
    // The system's configured proxy: the request goes to it with the site's full address.
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(s_port)).c_str(), 1);
    // A .invalid name never resolves, so success shows the request went through the proxy, which
    // logs the absolute URL as its target.
    EXPECT_NE(m_probe.openUrl(m_session, "http://portal.invalid/"), 0u);
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].value(QStringLiteral("target")).toString(), QLatin1String("http://portal.invalid/"));
}

TEST_F(CurlProbeTest, HandlesAreClosedAndUnknownOnesIgnored) {
    const InternetHandle page = m_probe.openUrl(m_session, url("/"));
    ASSERT_NE(page, 0u);
    // One session and one page are counted.
    EXPECT_EQ(m_probe.openHandles(), 2u);
    // openUrl accepts only a live session handle. A page handle or an unknown number gives 0 and
    // sends no request.
    EXPECT_EQ(m_probe.openUrl(page, url("/")), 0u) << "a page is not a session";
    EXPECT_EQ(m_probe.openUrl(9999, url("/")), 0u);
    // Closing an unknown handle does nothing.
    m_probe.closeHandle(9999);
    // Closing the session also closes its pages, and the closed handle can no longer open URLs.
    // Only the first request reached the server.
    m_probe.closeHandle(m_session);
    EXPECT_EQ(m_probe.openHandles(), 0u) << "closing the session forgets its pages";
    EXPECT_EQ(m_probe.openUrl(m_session, url("/")), 0u);
    EXPECT_EQ(requests().size(), 1u);
}

} // namespace
