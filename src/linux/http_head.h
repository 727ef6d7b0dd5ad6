#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

#include <sys/socket.h>

class QSocketNotifier;

namespace skarpo::linux {

// One HTTP/1.1 GET of which only the answer's head is read: its status and its Location header. Plain
// http only: there is no TLS here, so an https URL fails (the web check asks http sites). The request says
// "Connection: close" and asks every cache for a fresh answer; no cookies, no cache of its own.
//
// Everything runs on the event loop of the thread that owns it, over a non-blocking socket: a numeric
// address needs no look-up, a host name is looked up on a short-lived thread of its own that hands the
// addresses back through an eventfd and ends at once. Each address of the name is tried in turn. The way
// there may go through a proxy: an HTTP proxy (the request's target in absolute form, Basic
// Proxy-Authorization when a user is given) or a SOCKS5 one (RFC 1928, the host name sent to the proxy,
// user name and password by RFC 1929 when given).
//
// A head larger than 64 KiB is not read and fails the request; 1xx interim answers are skipped. No signal
// comes from within start(), and none after the first of answered() or failed(). Time limits are the
// caller's: deleting the object ends the request, a look-up still running included.
class HttpHead final : public QObject {
    Q_OBJECT
  public:
    struct Proxy {
        enum class Kind { None, Http, Socks5 };
        Kind kind = Kind::None;
        QString host;
        quint16 port = 0;
        QString user; // none: no authentication
        QString password;
    };

    struct Request {
        QUrl url;
        QByteArray agent;
        Proxy proxy;
    };

    static constexpr qsizetype HeadLimit = 64 * 1024;

    explicit HttpHead(QObject* parent = nullptr);
    ~HttpHead() override;

    // Starts the request on the next turn of the event loop; once only.
    void start(Request request);
    // Ends the request now, without a signal: its socket is closed and a look-up left to end on its own.
    void abort();

  signals:
    // The request is on its way in full: connecting (and the proxy's hand-shake) is over.
    void requestSent();
    void answered(int status, const QByteArray& location);
    void failed(const QString& reason);

  private:
    struct Address {
        sockaddr_storage storage{};
        socklen_t length = 0;
        int family = 0;
    };
    struct LookUp;
    enum class Stage {
        Idle,
        LookingUp,
        Connecting,
        SocksMethod,
        SocksAuth,
        SocksConnect,
        Sending,
        Reading,
        Done
    };

    static int resolve(const QByteArray& host, quint16 port, bool numeric, std::vector<Address>& out);
    void begin();
    // Where the connection goes: the proxy, or else the site.
    QString firstHop() const;
    void lookUp(const QString& host, quint16 port);
    void lookUpDone();
    void connectNext();
    void connected();
    void socksConnect();
    void sendRequest();
    void send(const QByteArray& bytes);
    void flush();
    void readable();
    void writable();
    bool advance();
    bool readHead();
    void finish(int status, const QByteArray& location);
    void fail(const QString& reason);
    void closeSocket();

    Request m_request;
    Stage m_stage = Stage::Idle;
    std::vector<Address> m_addresses;
    size_t m_next = 0;
    int m_lastError = 0;
    int m_socket = -1;
    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_writer = nullptr;
    std::shared_ptr<LookUp> m_lookUp;
    QSocketNotifier* m_lookUpDone = nullptr;
    QByteArray m_out;
    QByteArray m_in;
};

} // namespace skarpo::linux
