#include "linux/web_check.h"

#include "linux/log_reporter.h"

#include <QUrl>

#include <algorithm>
#include <limits>
#include <utility>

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

// The proxy the environment names for an http URL, as libcurl chooses it: http_proxy (lower case only, as a
// CGI program's HTTP_PROXY comes from a request header), then all_proxy or ALL_PROXY. A proxy address without
// a scheme is an HTTP proxy; without a port, port 1080. Read at each request, as libcurl does.
HttpHead::Proxy environmentProxy(const QUrl& url) {
    if (bypassed(url.host()))
        return {};
    QString address = environment("http_proxy");
    if (address.isEmpty())
        address = environment("all_proxy").isEmpty() ? environment("ALL_PROXY") : environment("all_proxy");
    if (address.isEmpty())
        return {};
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    const QUrl proxy(address);
    const QString scheme = proxy.scheme().toLower();
    HttpHead::Proxy out;
    if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h"))
        out.kind = HttpHead::Proxy::Kind::Socks5;
    else if (scheme == QLatin1String("http"))
        out.kind = HttpHead::Proxy::Kind::Http;
    else {
        qCWarning(lcConnection) << "proxy kind not supported, going direct:" << scheme;
        return {};
    }
    out.host = proxy.host();
    out.port = static_cast<quint16>(proxy.port(1080));
    out.user = proxy.userName();
    out.password = proxy.password();
    return out;
}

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
bool showsInternet(const QUrl& site, int status, const QByteArray& location) {
    const bool reached =
        status < 300 || (status < 400 && !location.isEmpty() &&
                         staysOnSite(site, site.resolved(QUrl(QString::fromUtf8(location)))));
    if (!reached)
        qCDebug(lcConnection) << "web check:" << site.toDisplayString() << "answered" << status << location
                              << "which does not show the Internet";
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

WebCheck::~WebCheck() = default;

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
        // Plain http only: the sites are http ones, and there is no TLS here.
        if (url.scheme() != QLatin1String("http"))
            continue;
        m_head = new HttpHead(this);
        // The connect limit ends once the request is on its way; the total one bounds the wait for an answer.
        connect(m_head, &HttpHead::requestSent, &m_connectLimit, &QTimer::stop);
        // The answer's head decides; redirects are not followed, so it is the first answer.
        connect(m_head, &HttpHead::answered, this, [this, url](int status, const QByteArray& location) {
            siteDone(showsInternet(url, status, location));
        });
        connect(m_head, &HttpHead::failed, this, [this, url](const QString& reason) {
            qCDebug(lcConnection) << "web check:" << url.toDisplayString() << "not reached:" << reason;
            siteDone(false);
        });
        m_head->start({url, m_options.agent.toUtf8(), environmentProxy(url)});
        m_connectLimit.start(milliseconds(m_options.connectTimeout));
        m_totalLimit.start(milliseconds(m_options.totalTimeout));
        return;
    }
    finishRound(false);
}

void WebCheck::siteDone(bool reached) {
    m_connectLimit.stop();
    m_totalLimit.stop();
    // It may be the one calling: its socket is closed now, the object goes later.
    if (HttpHead* head = std::exchange(m_head, nullptr)) {
        head->disconnect(this);
        head->disconnect(&m_connectLimit);
        head->abort();
        head->deleteLater();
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
