#include "linux/web_check.h"

#include "linux/log_reporter.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace skarpo::linux {

namespace {

QString environment(const char* name) {
    return qEnvironmentVariable(name).trimmed();
}

// no_proxy as libcurl reads it: "*", or host names and domains separated by commas, a domain also covering
// its subdomains, case aside.
bool bypassed(const QString& host) {
    QString list = environment("no_proxy");
    if (list.isEmpty())
        list = environment("NO_PROXY");
    const QString target = host.toLower();
    for (QString entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed().toLower();
        if (entry == QLatin1String("*"))
            return true;
        if (entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (!entry.isEmpty() && (target == entry || target.endsWith(QLatin1Char('.') + entry)))
            return true;
    }
    return false;
}

// The proxy the environment names for a URL, as libcurl chooses it: http_proxy (lower case only, as a CGI
// program's HTTP_PROXY comes from a request header) for http, https_proxy or HTTPS_PROXY for https, then
// all_proxy or ALL_PROXY. A proxy address without a scheme is an HTTP proxy; without a port, port 1080.
QNetworkProxy environmentProxy(const QUrl& url) {
    if (bypassed(url.host()))
        return QNetworkProxy::NoProxy;
    QString address;
    if (url.scheme() == QLatin1String("http"))
        address = environment("http_proxy");
    else if (url.scheme() == QLatin1String("https"))
        address =
            environment("https_proxy").isEmpty() ? environment("HTTPS_PROXY") : environment("https_proxy");
    if (address.isEmpty())
        address = environment("all_proxy").isEmpty() ? environment("ALL_PROXY") : environment("all_proxy");
    if (address.isEmpty())
        return QNetworkProxy::NoProxy;
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    const QUrl proxy(address);
    const QString scheme = proxy.scheme().toLower();
    QNetworkProxy::ProxyType type = QNetworkProxy::HttpProxy;
    if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h"))
        type = QNetworkProxy::Socks5Proxy;
    else if (scheme != QLatin1String("http")) {
        qCWarning(lcConnection) << "proxy kind not supported, going direct:" << scheme;
        return QNetworkProxy::NoProxy;
    }
    return QNetworkProxy(type, proxy.host(), static_cast<quint16>(proxy.port(1080)), proxy.userName(),
                         proxy.password());
}

class EnvironmentProxyFactory final : public QNetworkProxyFactory {
  public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        // Read at each request, as libcurl does.
        return {environmentProxy(query.url())};
    }
};

// A host name as compared here: QUrl gives it in lower case, and a final dot (the root) changes nothing.
QString bareHost(const QUrl& url) {
    QString host = url.host();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

// Whether a redirect stays on the site, over http or https: on the site's domain or a subdomain of it, the
// domain being its host without a "www." label, since a site's pages may live on the bare domain or on
// another of its subdomains. A captive portal, or a proxy that cannot reach the site, sends elsewhere (its
// log-in or error page).
bool staysOnSite(const QUrl& site, const QUrl& target) {
    if (!target.isValid() ||
        (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")))
        return false;
    QString domain = bareHost(site);
    if (domain.startsWith(QLatin1String("www.")) && domain.indexOf(QLatin1Char('.'), 4) > 0)
        domain.remove(0, 4); // but never down to a top-level domain
    const QString host = bareHost(target);
    return !domain.isEmpty() && (host == domain || host.endsWith(QLatin1Char('.') + domain));
}

// Whether an answer shows that the Internet was reached: a status below 400, and for a redirect, a target on
// the site itself. A proxy that cannot reach the site answers 502 or 504 itself, and 407 when it wants a
// password; a 403 or 404 may be a filtering proxy's own page as well as the site's, and the two cannot be
// told apart, so no 4xx counts.
bool showsInternet(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const QByteArray location = reply.rawHeader("Location");
    const bool reached = status.toInt() < 300 ||
                         (status.toInt() < 400 && !location.isEmpty() &&
                          staysOnSite(reply.url(), reply.url().resolved(QUrl(QString::fromUtf8(location)))));
    if (!reached)
        qCDebug(lcConnection) << "web check:" << reply.url().toDisplayString() << "answered" << status.toInt()
                              << location << "which does not show the Internet";
    return reached;
}

int milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, std::numeric_limits<int>::max()));
}

} // namespace

WebCheck::WebCheck(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_schedule(m_options.intervals) {
    m_wake.setSingleShot(true);
    m_connectLimit.setSingleShot(true);
    m_totalLimit.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &WebCheck::wake);
    connect(&m_connectLimit, &QTimer::timeout, this, [this] { siteDone(false); });
    connect(&m_totalLimit, &QTimer::timeout, this, [this] { siteDone(false); });
}

WebCheck::~WebCheck() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void WebCheck::linkChanged(bool needed) {
    m_schedule.linkChanged(m_options.now(), needed);
    arm();
}

void WebCheck::wake() {
    const auto now = m_options.now();
    if (m_schedule.due(now)) {
        m_schedule.roundStarted(now);
        m_site = 0;
        request();
    }
    arm();
}

void WebCheck::arm() {
    const auto next = m_schedule.nextDue();
    if (!next) {
        m_wake.stop();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - m_options.now());
    // One millisecond late rather than early: a due time rounded down would find nothing due yet.
    m_wake.start(milliseconds(wait) + 1);
}

void WebCheck::request() {
    for (; m_site < m_options.sites.size(); ++m_site) {
        const QUrl url(m_options.sites.at(m_site));
        if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
            continue;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, m_options.agent);
        // Every cache on the way is asked for a fresh answer; none of our own is used or filled.
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        // Each round asks afresh, over a connection of its own, and keeps nothing open between rounds.
        request.setRawHeader("Connection", "close");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        m_reply = manager().get(request);
        // The connect limit ends once the request is on its way; the total one bounds the wait for an answer.
        connect(m_reply, &QNetworkReply::requestSent, &m_connectLimit, &QTimer::stop);
        // The answer's head decides; redirects are not followed (see manager()), so it is the first answer.
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (m_reply && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                siteDone(showsInternet(*m_reply));
        });
        connect(m_reply, &QNetworkReply::finished, this, [this] {
            if (m_reply)
                siteDone(showsInternet(*m_reply));
        });
        m_connectLimit.start(milliseconds(m_options.connectTimeout));
        m_totalLimit.start(milliseconds(m_options.totalTimeout));
        return;
    }
    finishRound(false);
}

QNetworkAccessManager& WebCheck::manager() {
    // Made at the first request: on a link that never needs the check (a modem), the network stack is never
    // set up, which spares its memory and its share of the start.
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setProxyFactory(new EnvironmentProxyFactory);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *m_manager;
}

void WebCheck::siteDone(bool reached) {
    m_connectLimit.stop();
    m_totalLimit.stop();
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->disconnect(&m_connectLimit);
        // The answer's head is all we need: the rest of the page is not read. Qt ends a reply with an error
        // status by itself, and warns of a second error when it is also aborted; deleting it stops its page.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 400)
            reply->abort();
        // Between rounds nothing stays open (each request says "Connection: close"), so Qt's HTTP thread has
        // nothing to keep: it ends with the round's last reply and is made again at the next round. The
        // manager, with its proxy factory, stays.
        connect(reply, &QObject::destroyed, this, [this] {
            if (!m_reply && m_manager)
                m_manager->clearConnectionCache();
        });
        reply->deleteLater();
    }
    if (reached) {
        finishRound(true);
        return;
    }
    ++m_site;
    request();
}

void WebCheck::finishRound(bool reached) {
    const bool counts = m_schedule.roundFinished(reached);
    qCDebug(lcConnection) << "web check:" << (reached ? "the Internet reached" : "the Internet not reached")
                          << (counts ? "" : "(for a link since changed)");
    emit roundFinished(reached, counts);
    arm();
}

} // namespace skarpo::linux
