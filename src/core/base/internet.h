#pragma once

#include <cstdint>
#include <string>

namespace skarpo::core {

// Connection flags as the connection monitor interprets them.
enum ConnectionFlag : std::uint32_t {
    ConnectionModem = 1,
    ConnectionLan = 2,
    ConnectionProxy = 4,
    ConnectionModemBusy = 8,
};

// An opaque handle of an Internet session or an opened URL; 0 is "no handle".
using InternetHandle = std::uintptr_t;

// The system's Internet layer: the connection state, the web probe's session and requests, and the dial-up
// requests. Every call is synchronous; none throws.
class Internet {
  public:
    virtual ~Internet() = default;

    // Whether the system reports the computer on line; `flags` receives the connection flags.
    virtual bool connectedState(std::uint32_t& flags) = 0;
    // Opens a session for web requests under the given agent name; 0 when none can be opened.
    virtual InternetHandle open(const std::string& agent) = 0;
    // Requests a URL within a session, bypassing caches; a handle once the response's headers arrived, else
    // 0.
    virtual InternetHandle openUrl(InternetHandle session, const std::string& url) = 0;
    virtual void closeHandle(InternetHandle handle) = 0;
    // Brings the default connection up; whether the system accepted the request.
    virtual bool autodial() = 0;
    // Closes the connection that carries the Internet traffic; whether the system accepted the request.
    virtual bool autodialHangup() = 0;
};

} // namespace skarpo::core
