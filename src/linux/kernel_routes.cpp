#include "linux/kernel_routes.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace skarpo::linux {

using core::LinkLan;
using core::LinkModem;

namespace {

// From the kernel's headers: route flags, interface flags and hardware types.
constexpr unsigned long RouteUp = 0x0001;     // RTF_UP
constexpr unsigned long RouteReject = 0x0200; // RTF_REJECT: an unreachable route, no way out
constexpr unsigned long InterfaceUp = 0x1;    // IFF_UP
constexpr unsigned long TypePpp = 512;        // ARPHRD_PPP
constexpr unsigned long TypeRawIp = 519;      // ARPHRD_RAWIP: mobile-broadband modems without PPP

struct DefaultRoute {
    std::string interface;
    unsigned long metric = 0;
};

// The whole text as a number; hexadecimal ones may start with "0x" (as /sys writes interface flags).
std::optional<unsigned long> parseNumber(std::string_view text, int base) {
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::string> firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

bool isAllZero(const std::string& hex) {
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

// /proc/net/route: a header line, then Iface Destination Gateway Flags RefCnt Use Metric Mask ...
void readIpv4(const std::string& path, std::vector<DefaultRoute>& routes) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            continue;
        const auto routeFlags = parseNumber(flags, 16);
        const auto routeMetric = parseNumber(metric, 10);
        if (!isAllZero(destination) || !isAllZero(mask) || !routeFlags || !routeMetric)
            continue;
        if ((*routeFlags & RouteUp) && !(*routeFlags & RouteReject))
            routes.push_back({iface, *routeMetric});
    }
}

// /proc/net/ipv6_route, no header: destination, its prefix length, source, its prefix length, next hop,
// metric, reference count, use, flags, interface; numbers in hex.
void readIpv6(const std::string& path, std::vector<DefaultRoute>& routes) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >>
              use >> flags >> iface))
            continue;
        const auto routeFlags = parseNumber(flags, 16);
        const auto routeMetric = parseNumber(metric, 16);
        if (!isAllZero(destination) || !isAllZero(prefix) || !isAllZero(sourcePrefix) || !routeFlags ||
            !routeMetric)
            continue;
        if ((*routeFlags & RouteUp) && !(*routeFlags & RouteReject))
            routes.push_back({iface, *routeMetric});
    }
}

// A name read from a kernel table becomes part of a path: take plain interface names only.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

KernelRoutes::KernelRoutes(std::string procNet, std::string sysClassNet)
    : m_procNet(std::move(procNet)), m_sysClassNet(std::move(sysClassNet)) {}

core::LinkState KernelRoutes::read() const {
    std::vector<DefaultRoute> routes;
    readIpv4(m_procNet + "/route", routes);
    readIpv6(m_procNet + "/ipv6_route", routes);

    const DefaultRoute* best = nullptr;
    for (const DefaultRoute& route : routes) {
        if (route.interface == "lo" || !isPlainName(route.interface))
            continue;
        const std::string folder = m_sysClassNet + "/" + route.interface;
        const auto interfaceFlags = parseNumber(firstLine(folder + "/flags").value_or(""), 16);
        if (!interfaceFlags || !(*interfaceFlags & InterfaceUp))
            continue;
        // Administratively up is not enough: an unplugged cable leaves the route but the link is down.
        // PPP and tunnels report "unknown".
        const auto operState = firstLine(folder + "/operstate");
        if (operState && *operState != "up" && *operState != "unknown")
            continue;
        // IPv4 routes come first, so at equal metrics IPv4 wins.
        if (!best || route.metric < best->metric)
            best = &route;
    }
    if (!best)
        return {};

    const auto type =
        parseNumber(firstLine(m_sysClassNet + "/" + best->interface + "/type").value_or(""), 10);
    return {true, (type && (*type == TypePpp || *type == TypeRawIp)) ? LinkModem : LinkLan};
}

} // namespace skarpo::linux
