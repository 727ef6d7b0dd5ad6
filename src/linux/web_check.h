#pragma once

#include "core/connection/web_check_schedule.h"
#include "linux/http_head.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace skarpo::linux {

// Whether a web page can be reached, found in the background at a sane rate.
//
// A round asks for the sites in order until one shows the Internet, which ends the round: an answer with a
// status below 400, a redirect only when it stays on the site (its host, its domain without "www." or a
// subdomain of it; http to https is the usual one). Redirects are not followed: the first answer decides. A
// proxy's own error (407, 502, 504) and a captive portal's redirect to its log-in page do not count. Each
// request is bounded by a connect time-out (name look-up, connection, sending the request) and a total one;
// the body is never read. Sites are asked over plain http (HttpHead); any other scheme is skipped. Proxy: the
// environment's, as libcurl takes it (http_proxy, all_proxy, no_proxy; HTTP or SOCKS5). Nothing is cached,
// no cookie sent or kept.
//
// When rounds run is core::connection::WebCheckSchedule's business: the caller reports each change of the
// link with linkChanged(); the check runs on Qt's event loop, so nothing waits for the network.
class WebCheck final : public QObject {
    Q_OBJECT
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Options {
        QStringList sites; // tried in this order
        QString agent;
        std::chrono::milliseconds connectTimeout{2000};
        std::chrono::milliseconds totalTimeout{3000};
        core::connection::WebCheckSchedule::Intervals intervals{};
        Clock now = std::chrono::steady_clock::now;
    };

    explicit WebCheck(Options options, QObject* parent = nullptr);
    ~WebCheck() override;

    // The link or the primary connection changed (at start: became known); `needed` says whether this
    // check answers for it (a LAN or a proxy, without NetworkManager's own check answering).
    void linkChanged(bool needed);
    // The latest answer for the current link; nothing before the first one (go by the system's word).
    std::optional<bool> answer() const { return m_schedule.answer(); }
    bool running() const { return m_schedule.inFlight(); }
    // No round in flight or planned: the check is not needed.
    bool idle() const { return !m_schedule.inFlight() && !m_schedule.nextDue(); }

    // Starts a round when one is due and sets the timer for the next. The timer calls it; a test that moves
    // its own clock calls it too.
    void wake();

  signals:
    // A round ended; `counts` is false when the link changed meanwhile, so the answer stands for nothing.
    void roundFinished(bool reached, bool counts);

  private:
    void request();
    void siteDone(bool reached);
    void finishRound(bool reached);
    void arm();

    Options m_options;
    core::connection::WebCheckSchedule m_schedule;
    HttpHead* m_head = nullptr; // the request in flight
    qsizetype m_site = 0;
    QTimer m_wake;
    QTimer m_connectLimit;
    QTimer m_totalLimit;
};

} // namespace skarpo::linux
