#pragma once

#include <cstdint>

namespace skarpo::linux {

// Where the connection state and the dial-up requests come from: NetworkManager, or the kernel's routes when
// NetworkManager is not there. Every call is synchronous and returns within a bounded time; none throws.
class LinkState {
  public:
    virtual ~LinkState() = default;

    // Whether the computer is on line; `flags` receives the ConnectionFlag bits (0 when nothing is known).
    virtual bool connectedState(std::uint32_t& flags) = 0;
    // Whether the request to bring a connection up was accepted (or there was nothing to do).
    virtual bool autodial() = 0;
    // Whether the request to close the connection carrying the Internet traffic was accepted.
    virtual bool autodialHangup() = 0;
};

} // namespace skarpo::linux
