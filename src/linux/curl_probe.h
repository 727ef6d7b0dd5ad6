#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace skarpo::linux {

// The web probe over libcurl's easy interface.
//
// A session carries the agent name and one curl handle, so requests within a session share curl's connection
// cache. A request is a GET for http or https only, asking every cache on the way for a fresh answer and
// following no redirect; it succeeds as soon as the final status line and headers have arrived, whatever the
// status, and reads nothing of the body. The system's proxy settings are those of the environment
// (http_proxy, https_proxy, no_proxy), which curl honours.
//
// The probe runs on the window's thread, so every wait is bounded: by the connect time-out and by the total
// time-out of one request, name look-up included.
class CurlProbe {
  public:
    // A session or a request; 0 is "none".
    using Handle = std::uintptr_t;
    struct Timeouts {
        long connectMs = 2000;
        long totalMs = 3000;
    };

    explicit CurlProbe(Timeouts timeouts);
    CurlProbe() : CurlProbe(Timeouts{}) {}
    ~CurlProbe();
    CurlProbe(const CurlProbe&) = delete;
    CurlProbe& operator=(const CurlProbe&) = delete;

    // 0 when curl cannot make a handle.
    Handle open(const std::string& agent);
    // A handle once the response's headers arrived; 0 for an unknown session, another scheme than http or
    // https, or no response within the time-outs.
    Handle openUrl(Handle session, const std::string& url);
    // Closes a session (and forgets its requests) or a request; unknown handles are ignored.
    void closeHandle(Handle handle);

    // How many sessions and request handles are open: lets tests see that nothing is left behind.
    std::size_t openHandles() const { return m_sessions.size() + m_requests.size(); }

  private:
    struct Session;

    Timeouts m_timeouts;
    Handle m_next = 1;
    std::map<Handle, std::unique_ptr<Session>> m_sessions;
    std::map<Handle, Handle> m_requests; // request -> its session
};

} // namespace skarpo::linux
