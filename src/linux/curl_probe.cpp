#include "linux/curl_probe.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace skarpo::linux {

using InternetHandle = CurlProbe::Handle;

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the header callback has seen of the current response.
struct HeaderState {
    long status = 0;
    bool complete = false;
};

// Stops the transfer at the blank line that ends the final header block: the probe needs no body, and a
// page that trickles in must not hold the window.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* state = static_cast<HeaderState*>(user);
    const std::size_t length = size * count;
    if (length >= 5 && std::strncmp(data, "HTTP/", 5) == 0) {
        // "HTTP/1.1 200 OK" or "HTTP/2 200": the code follows the first space.
        const char* space = static_cast<const char*>(std::memchr(data, ' ', length));
        state->status = space ? std::strtol(space + 1, nullptr, 10) : 0;
        return length;
    }
    const bool blank =
        (length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n');
    // 1xx answers are followed by the real one.
    if (blank && state->status >= 200) {
        state->complete = true;
        return 0;
    }
    return length;
}

std::size_t onBody(char*, std::size_t, std::size_t, void*) {
    return 0;
}

} // namespace

struct CurlProbe::Session {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HeaderState state;

    ~Session() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

CurlProbe::CurlProbe(Timeouts timeouts) : m_timeouts(timeouts) {
    initialiseCurlOnce();
}

CurlProbe::~CurlProbe() = default;

InternetHandle CurlProbe::open(const std::string& agent) {
    auto session = std::make_unique<Session>();
    session->easy = curl_easy_init();
    if (!session->easy)
        return 0;
    // Reload from the origin and keep nothing: curl has no cache of its own, proxies and caches on the way
    // are told not to answer from theirs.
    session->headers = curl_slist_append(session->headers, "Cache-Control: no-cache");
    session->headers = curl_slist_append(session->headers, "Pragma: no-cache");
    CURL* easy = session->easy;
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, session->headers);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_timeouts.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, m_timeouts.totalMs);
    // Through a proxy, the answer to CONNECT is not the site's.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &session->state);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    if (!session->headers)
        return 0;

    const InternetHandle handle = m_next++;
    m_sessions.emplace(handle, std::move(session));
    return handle;
}

InternetHandle CurlProbe::openUrl(InternetHandle session, const std::string& url) {
    const auto found = m_sessions.find(session);
    if (found == m_sessions.end())
        return 0;
    Session& s = *found->second;
    s.state = {};
    if (curl_easy_setopt(s.easy, CURLOPT_URL, url.c_str()) != CURLE_OK)
        return 0;
    const CURLcode result = curl_easy_perform(s.easy);
    // Our own stop at the end of the headers shows as a write error; a response without a body completes.
    long status = 0;
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!s.state.complete && !(result == CURLE_OK && status >= 200))
        return 0;

    const InternetHandle handle = m_next++;
    m_requests.emplace(handle, session);
    return handle;
}

void CurlProbe::closeHandle(InternetHandle handle) {
    if (m_sessions.erase(handle)) {
        std::erase_if(m_requests, [handle](const auto& request) { return request.second == handle; });
        return;
    }
    m_requests.erase(handle);
}

} // namespace skarpo::linux
