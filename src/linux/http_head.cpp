/*
 * Sends one HTTP GET and reads only the head of the answer, driven by `m_stage` on the owner's
 * event loop. start() defers to begin(), which resolves the first hop: an address literal is read
 * at once, and a host name is looked up on a detached thread that signals through an eventfd.
 * connectNext() then tries the addresses in turn without blocking, and writable() confirms each
 * connection before connected() sends the request or starts the SOCKS5 hand-shake. Outgoing bytes
 * queue in `m_out` for flush(), and incoming bytes gather in `m_in`, where advance() takes what
 * the current stage waits for. Every path ends in finish() or fail(), which close the socket and
 * set Done.
 */
#include "linux/http_head.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace skarpo::linux {

// A look-up's result, shared by the request and its thread: whichever lets go last frees it, so a request
// ended meanwhile leaves the thread nothing freed to write to.
struct HttpHead::LookUp {
    // The eventfd is owned here and closed with the last owner, so the thread's write never goes
    // to a descriptor that was closed when the request ended.
    explicit LookUp(int eventFd) : fd(eventFd) {}
    ~LookUp() { ::close(fd); }
    LookUp(const LookUp&) = delete;
    LookUp& operator=(const LookUp&) = delete;

    const int fd; // an eventfd, written once the addresses are in
    std::vector<Address> addresses;
    int error = 0; // getaddrinfo's
    // Set with release after `addresses` and `error` are written; lookUpDone() reads it with
    // acquire before touching them, so a notifier activation alone is not taken for a result.
    std::atomic<bool> done{false};
};

namespace {

// The SOCKS version byte, checked again in the proxy's connect reply.
constexpr char Socks5 = 5;

QByteArray hostBytes(const QString& host) {
    return QUrl::toAce(host);
}

// The Host header's value: the port only when it is not http's own.
QByteArray hostHeader(const QUrl& url) {
    // An IPv6 host comes back from QUrl without brackets; a ':' in it marks one, so it is
    // bracketed, e.g. "::1" on port 8080 gives "[::1]:8080".
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port(80) != 80)
        host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray originTarget(const QUrl& url) {
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    return target;
}

QByteArray absoluteTarget(QUrl url) {
    // The absolute form sent to an HTTP proxy carries neither user info nor fragment.
    url.setUserInfo({});
    url.setFragment({});
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url.toEncoded();
}

// A field of one or two bytes' length prefix in the SOCKS5 messages: at most 255 bytes.
bool appendShort(QByteArray& message, const QByteArray& field) {
    // A single length byte is written, so a 256-byte field is refused rather than cut.
    if (field.size() > 255)
        return false;
    message += static_cast<char>(field.size());
    message += field;
    return true;
}

// Where the blank line that ends a head is (just past it); -1 while it has not come. Bare LF line ends are
// taken as well as CRLF.
qsizetype headEnd(const QByteArray& in) {
    // Each pass looks at the line starting at `from`. For "HTTP/1.1 200 OK\r\n\r\n" the first LF
    // is at 16, then from=17 holds '\r' and the LF is at 18, so 19 (the whole length) is returned.
    for (qsizetype from = 0;;) {
        const qsizetype end = in.indexOf('\n', from);
        if (end < 0)
            return -1;
        if (end == from || (end == from + 1 && in.at(from) == '\r'))
            return end + 1;
        from = end + 1;
    }
}

// The status of a head's first line, "HTTP/1.1 302 Found"; -1 when it is not an HTTP answer.
int statusOf(const QByteArray& line) {
    // simplified() collapses runs of spaces before the split. The status must be exactly three
    // characters reading as a number of at least 100.
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 2 || !words.at(0).startsWith("HTTP/") || words.at(1).size() != 3)
        return -1;
    bool ok = false;
    const int status = words.at(1).toInt(&ok);
    return ok && status >= 100 ? status : -1;
}

QByteArray locationOf(const QList<QByteArray>& lines) {
    // Starts past the status line; the first Location wins, its line end trimmed away; empty when
    // there is none.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0 && lines.at(i).left(colon).trimmed().compare("location", Qt::CaseInsensitive) == 0)
            return lines.at(i).mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

HttpHead::HttpHead(QObject* parent) : QObject(parent) {}

HttpHead::~HttpHead() {
    closeSocket();
}

void HttpHead::start(Request request) {
    // A second start(), or one after abort(), is ignored.
    if (m_stage != Stage::Idle)
        return;
    m_request = std::move(request);
    m_stage = Stage::LookingUp;
    // Deferred so that a failure in begin() cannot emit a signal while the caller is still inside
    // start().
    QTimer::singleShot(0, this, &HttpHead::begin);
}

void HttpHead::abort() {
    closeSocket();
    m_stage = Stage::Done;
}

void HttpHead::begin() {
    if (m_stage != Stage::LookingUp)
        return;
    // https and every other scheme fail here, as does a URL without a host.
    if (m_request.url.scheme() != QLatin1String("http") || m_request.url.host().isEmpty()) {
        fail(QStringLiteral("not an http URL: %1").arg(m_request.url.toDisplayString()));
        return;
    }
    // Direct: the site's port, 80 when none is given. Through a proxy: the proxy's port.
    lookUp(firstHop(), m_request.proxy.kind == Proxy::Kind::None
                           ? static_cast<quint16>(m_request.url.port(80))
                           : m_request.proxy.port);
}

QString HttpHead::firstHop() const {
    return m_request.proxy.kind == Proxy::Kind::None ? m_request.url.host() : m_request.proxy.host;
}

int HttpHead::resolve(const QByteArray& host, quint16 port, bool numeric, std::vector<Address>& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is passed as digits, hence AI_NUMERICSERV; with `numeric` only address literals are
    // accepted and no name service is asked.
    hints.ai_flags = AI_NUMERICSERV | (numeric ? AI_NUMERICHOST : 0);
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found);
    // Results are appended to `out`, not replacing it; entries larger than sockaddr_storage are
    // skipped.
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        Address address;
        std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        address.family = a->ai_family;
        out.push_back(address);
    }
    if (found)
        ::freeaddrinfo(found);
    return error;
}

void HttpHead::lookUp(const QString& host, quint16 port) {
    const QByteArray name = hostBytes(host);
    // A numeric address is read at once, without any thread.
    if (resolve(name, port, true, m_addresses) == 0) {
        connectNext();
        return;
    }
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        fail(QStringLiteral("no eventfd for the look-up: %1").arg(qt_error_string(errno)));
        return;
    }
    // The thread captures its own share of the state, so closeSocket() resetting `m_lookUp` only
    // drops the request's share.
    m_lookUp = std::make_shared<LookUp>(fd);
    m_lookUpDone = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_lookUpDone, &QSocketNotifier::activated, this, &HttpHead::lookUpDone);
    try {
        std::thread([state = m_lookUp, name, port] {
            state->error = resolve(name, port, false, state->addresses);
            state->done.store(true, std::memory_order_release);
            const quint64 one = 1;
            // Writing 1 makes the eventfd readable and wakes `m_lookUpDone`; the result is not
            // acted on, since the request may already have ended.
            [[maybe_unused]] const auto written = ::write(state->fd, &one, sizeof one);
        }).detach();
    } catch (const std::system_error& error) {
        fail(QStringLiteral("no thread for the look-up: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

void HttpHead::lookUpDone() {
    // Ignores an activation before the result is complete.
    if (!m_lookUp || !m_lookUp->done.load(std::memory_order_acquire))
        return;
    const std::shared_ptr<LookUp> state = m_lookUp;
    m_addresses = state->addresses;
    // Only an error with no addresses at all fails; with some addresses it goes on to connect.
    if (state->error != 0 && m_addresses.empty()) {
        fail(QStringLiteral("%1 not found: %2")
                 .arg(firstHop(), QString::fromLocal8Bit(::gai_strerror(state->error))));
        return;
    }
    connectNext();
}

void HttpHead::connectNext() {
    m_stage = Stage::Connecting;
    // Drops the previous attempt's socket and notifiers (and the look-up state) before the next
    // one.
    closeSocket();
    // `m_next` persists across calls from writable(), so each address is tried once. A
    // non-blocking connect normally gives EINPROGRESS, its outcome arriving as writability.
    while (m_next < m_addresses.size()) {
        const Address& address = m_addresses[m_next++];
        const int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            m_lastError = errno;
            continue;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 &&
            errno != EINPROGRESS) {
            m_lastError = errno;
            ::close(fd);
            continue;
        }
        m_socket = fd;
        m_reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        m_writer = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        connect(m_reader, &QSocketNotifier::activated, this, &HttpHead::readable);
        connect(m_writer, &QSocketNotifier::activated, this, &HttpHead::writable);
        // The writer fires once the connect ends, either way; reading waits for success.
        m_reader->setEnabled(false); // until connected
        return;
    }
    fail(QStringLiteral("no connection to %1: %2")
             .arg(firstHop(), m_lastError ? qt_error_string(m_lastError) : QStringLiteral("no address")));
}

void HttpHead::writable() {
    // After connecting, writability only means room for the rest of `m_out`.
    if (m_stage != Stage::Connecting) {
        flush();
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the outcome of the pending connect; non-zero moves on to the next address.
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0) {
        m_lastError = error;
        connectNext();
        return;
    }
    m_writer->setEnabled(false);
    m_reader->setEnabled(true);
    connected();
}

void HttpHead::connected() {
    if (m_request.proxy.kind != Proxy::Kind::Socks5) {
        sendRequest();
        return;
    }
    // Methods: none, and user name and password when there is a user.
    m_stage = Stage::SocksMethod;
    // Greeting: version 5, method count, then methods (0 none, 2 user name and password).
    send(m_request.proxy.user.isEmpty() ? QByteArray("\x05\x01\x00", 3) : QByteArray("\x05\x02\x00\x02", 4));
}

void HttpHead::socksConnect() {
    m_stage = Stage::SocksConnect;
    const QString host = m_request.url.host();
    // Request: version 5, command 1 (connect), reserved 0, then address type 1 (IPv4), 4 (IPv6) or
    // 3 (name with a length byte). The unbracketed IPv6 host lets inet_pton read it.
    QByteArray message("\x05\x01\x00", 3);
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &v4) == 1)
        message += '\x01' + QByteArray(reinterpret_cast<const char*>(&v4), sizeof v4);
    else if (::inet_pton(AF_INET6, host.toLatin1().constData(), &v6) == 1)
        message += '\x04' + QByteArray(reinterpret_cast<const char*>(&v6), sizeof v6);
    else if (message += '\x03'; !appendShort(message, hostBytes(host))) {
        fail(QStringLiteral("host name too long for SOCKS5"));
        return;
    }
    // Big-endian: 8080 = 0x1F90 is sent as 0x1F, 0x90.
    const auto port = static_cast<quint16>(m_request.url.port(80));
    message += static_cast<char>(port >> 8);
    message += static_cast<char>(port & 0xff);
    send(message);
}

void HttpHead::sendRequest() {
    const QUrl& url = m_request.url;
    const bool viaHttpProxy = m_request.proxy.kind == Proxy::Kind::Http;
    // An HTTP proxy gets the absolute form; direct and SOCKS5 connections get the origin form.
    QByteArray head = "GET " + (viaHttpProxy ? absoluteTarget(url) : originTarget(url)) + " HTTP/1.1\r\n";
    head += "Host: " + hostHeader(url) + "\r\n";
    head += "User-Agent: " + m_request.agent + "\r\n";
    // Every cache on the way is asked for a fresh answer.
    head += "Cache-Control: no-cache\r\nPragma: no-cache\r\n";
    if (viaHttpProxy && !m_request.proxy.user.isEmpty())
        head += "Proxy-Authorization: Basic " +
                (m_request.proxy.user + QLatin1Char(':') + m_request.proxy.password).toUtf8().toBase64() +
                "\r\n";
    // Each request over a connection of its own, and nothing kept open after it.
    head += "Connection: close\r\n\r\n";
    // Set before sending, so flush() can move to Reading and emit requestSent() once every byte is
    // out, possibly within this call.
    m_stage = Stage::Sending;
    send(head);
}

void HttpHead::send(const QByteArray& bytes) {
    m_out += bytes;
    flush();
}

void HttpHead::flush() {
    // Partial sends keep the rest; EAGAIN waits on the writer notifier, whose writable() calls
    // flush() again.
    while (!m_out.isEmpty()) {
        const ssize_t sent =
            ::send(m_socket, m_out.constData(), static_cast<size_t>(m_out.size()), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writer->setEnabled(true);
            return;
        }
        if (sent < 0) {
            fail(QStringLiteral("sending failed: %1").arg(qt_error_string(errno)));
            return;
        }
        m_out.remove(0, sent);
    }
    m_writer->setEnabled(false);
    // Only the HTTP request ends in requestSent(); hand-shake messages flush silently.
    if (m_stage == Stage::Sending) {
        m_stage = Stage::Reading;
        emit requestSent();
    }
}

void HttpHead::readable() {
    bool ended = false;
    // Never more than the bound and a byte: a head that goes beyond is not read further.
    while (m_in.size() <= HeadLimit) {
        char chunk[4096];
        const auto room = static_cast<size_t>(std::min<qsizetype>(sizeof chunk, HeadLimit + 1 - m_in.size()));
        const ssize_t got = ::recv(m_socket, chunk, room, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got < 0) {
            fail(QStringLiteral("receiving failed: %1").arg(qt_error_string(errno)));
            return;
        }
        if (got == 0) {
            ended = true;
            break;
        }
        m_in.append(chunk, got);
    }
    // advance() runs first, so a complete head that arrived together with the close is still
    // answered; false means the request is over.
    if (!advance())
        return;
    // Reached only while the stage still waits: either the head outgrew the bound or the
    // connection ended.
    if (m_in.size() > HeadLimit)
        fail(QStringLiteral("the answer's head goes beyond %1 bytes").arg(HeadLimit));
    else if (ended)
        fail(m_stage == Stage::Reading
                 ? QStringLiteral("the connection closed before the answer's head ended")
                 : QStringLiteral("the connection closed before the request went out"));
}

// Takes what the stage waits for out of the bytes received; false once the request is over.
bool HttpHead::advance() {
    switch (m_stage) {
    case Stage::SocksMethod: {
        // The reply is two bytes: version, then the chosen method.
        if (m_in.size() < 2)
            return true;
        const char method = m_in.at(1);
        m_in.remove(0, 2);
        if (method == 0) {
            socksConnect();
            // socksConnect() may fail on a host name too long, which leaves the stage Done.
            return m_stage != Stage::Done;
        }
        // Method 2 is taken only when it was offered. RFC 1929: version 1, then user and password,
        // each behind a length byte.
        if (method == 2 && !m_request.proxy.user.isEmpty()) {
            QByteArray message("\x01", 1);
            if (!appendShort(message, m_request.proxy.user.toUtf8()) ||
                !appendShort(message, m_request.proxy.password.toUtf8())) {
                fail(QStringLiteral("SOCKS5 user name or password too long"));
                return false;
            }
            m_stage = Stage::SocksAuth;
            send(message);
            return m_stage != Stage::Done;
        }
        fail(QStringLiteral("the SOCKS5 proxy accepts none of the offered methods"));
        return false;
    }
    case Stage::SocksAuth:
        if (m_in.size() < 2)
            return true;
        // A status byte of 0 means the proxy accepted the user name and password.
        if (m_in.at(1) != 0) {
            fail(QStringLiteral("the SOCKS5 proxy refused the user name or password"));
            return false;
        }
        m_in.remove(0, 2);
        socksConnect();
        return m_stage != Stage::Done;
    case Stage::SocksConnect: {
        // Version, reply, reserved and address type fill four bytes; the fifth gives a name's
        // length. The whole reply is 4 + address + 2 bytes: 10 for IPv4, 16 for a 9-byte name.
        if (m_in.size() < 5)
            return true;
        if (m_in.at(0) != Socks5 || m_in.at(1) != 0) {
            fail(QStringLiteral("the SOCKS5 proxy could not connect (reply %1)").arg(int(m_in.at(1))));
            return false;
        }
        const char kind = m_in.at(3);
        const qsizetype address = kind == 1 ? 4 : kind == 4 ? 16 : 1 + static_cast<unsigned char>(m_in.at(4));
        if (m_in.size() < 4 + address + 2)
            return true;
        // The bound address and port are dropped before the HTTP request goes out.
        m_in.remove(0, 4 + address + 2);
        sendRequest();
        return m_stage != Stage::Done;
    }
    case Stage::Reading:
        return readHead();
    default:
        return true;
    }
}

bool HttpHead::readHead() {
    for (;;) {
        // Loops so that 1xx answers and the final one arriving in a single read are all handled.
        const qsizetype end = headEnd(m_in);
        if (end < 0)
            return true;
        // trimmed() drops the blank line; the '\r' left on each line is ignored by statusOf() and
        // locationOf().
        const QList<QByteArray> lines = m_in.left(end).trimmed().split('\n');
        const int status = statusOf(lines.value(0));
        if (status < 0) {
            fail(QStringLiteral("not an HTTP answer"));
            return false;
        }
        m_in.remove(0, end);
        if (status >= 200) {
            finish(status, locationOf(lines));
            return false;
        }
        // 1xx: an interim answer, the real one follows.
    }
}

void HttpHead::finish(int status, const QByteArray& location) {
    // Closed and marked Done before the signal, so nothing more is read or sent whatever a slot
    // does.
    closeSocket();
    m_stage = Stage::Done;
    emit answered(status, location);
}

void HttpHead::fail(const QString& reason) {
    closeSocket();
    // Only the first failure emits; failures after Done (after abort() or finish()) stay silent.
    if (std::exchange(m_stage, Stage::Done) != Stage::Done)
        emit failed(reason);
}

void HttpHead::closeSocket() {
    // The notifiers may be the ones calling: let go of them later, and of the socket now. A look-up still
    // running is left to end on its own.
    m_lookUp.reset();
    // The members are nulled before the deletes, so a second call finds nothing; deleteLater()
    // because a notifier may be inside its own activation.
    for (QSocketNotifier* notifier : {std::exchange(m_reader, nullptr), std::exchange(m_writer, nullptr),
                                      std::exchange(m_lookUpDone, nullptr)}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    // -1 marks no socket, so a repeated call closes nothing twice.
    if (m_socket >= 0)
        ::close(std::exchange(m_socket, -1));
}

} // namespace skarpo::linux
