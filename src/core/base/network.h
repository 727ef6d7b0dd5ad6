#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace skarpo::core {

// How the computer reaches the Internet.
enum LinkFlag : std::uint32_t {
    LinkModem = 1, // a dial-up connection
    LinkLan = 2,   // a local network
    LinkProxy = 4, // through a proxy
};

// The system's word on the link: whether it is on line, and by what means (LinkFlag bits).
struct LinkState {
    bool online = false;
    std::uint32_t flags = 0;
    friend bool operator==(const LinkState&, const LinkState&) = default;
};

// What the connection monitor needs of the system: the link's state, whether a web page was reached on it,
// and the requests to dial and hang up.
//
// Callers may rely on this: every call returns at once with what is known at that moment (a read never waits
// for the network or another process), none throws, and a change of what the reads give is told through
// `onChanged`, on the program's thread, once the implementation has learnt of it.
class Network {
  public:
    virtual ~Network() = default;

    virtual LinkState linkState() = 0;
    // Whether one of the test sites answered (any HTTP response) on the current link; nothing while no
    // answer is known for it.
    virtual std::optional<bool> internetReached() = 0;
    // Brings a connection up; the outcome goes to the log.
    virtual void dial() = 0;
    // Takes down the connection that carries the Internet traffic; the outcome goes to the log.
    virtual void hangUp() = 0;

    std::function<void()> onChanged;
};

} // namespace skarpo::core
