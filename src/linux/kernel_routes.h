#pragma once

#include "linux/link_state.h"

#include <string>

namespace skarpo::linux {

// The connection state as the kernel's routing tables show it, for machines without NetworkManager.
//
// On line when a default route (IPv4 or IPv6) goes through an interface that is up. Of several such routes
// the one with the lowest metric carries the traffic and decides the kind: the modem bit for a point-to-point
// dial-up interface (PPP, or a mobile-broadband modem's raw-IP interface), the LAN bit for any other.
// Dialling and hanging up belong to whatever manages the interfaces, so both do nothing and give false.
class KernelRoutes final : public LinkState {
  public:
    // `procNet` holds the files route and ipv6_route; `sysClassNet` one folder per interface with its flags,
    // type and operstate. Tests point them at fixture files.
    explicit KernelRoutes(std::string procNet = "/proc/net", std::string sysClassNet = "/sys/class/net");

    bool connectedState(std::uint32_t& flags) override;
    bool autodial() override { return false; }
    bool autodialHangup() override { return false; }

  private:
    std::string m_procNet;
    std::string m_sysClassNet;
};

} // namespace skarpo::linux
