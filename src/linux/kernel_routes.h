#pragma once

#include "core/base/network.h"

#include <string>

namespace skarpo::linux {

// The connection state as the kernel's routing tables show it, for machines without NetworkManager.
//
// On line when a default route (IPv4 or IPv6) goes through an interface that is up. Of several such routes
// the one with the lowest metric carries the traffic and decides the kind: the modem flag for a
// point-to-point dial-up interface (PPP, or a mobile-broadband modem's raw-IP interface), the LAN flag for
// any other. Reading costs a few small files of /proc and /sys, no wait.
class KernelRoutes {
  public:
    // `procNet` holds the files route and ipv6_route; `sysClassNet` one folder per interface with its flags,
    // type and operstate. Tests point them at fixture files.
    explicit KernelRoutes(std::string procNet = "/proc/net", std::string sysClassNet = "/sys/class/net");

    core::LinkState read() const;

  private:
    std::string m_procNet;
    std::string m_sysClassNet;
};

} // namespace skarpo::linux
