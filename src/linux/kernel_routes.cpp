#include "linux/kernel_routes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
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

// The whole of a small file of /proc or /sys, read with plain system calls: these are read at every look
// while NetworkManager is not there, and iostreams would set up their locale machinery for a few short lines.
std::optional<std::string> contents(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ::close(fd);
            if (count < 0)
                return std::nullopt;
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// The lines of a text, each split at runs of blanks.
template <typename F> void forEachLine(std::string_view text, F&& take) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<std::string_view> fields;
        while (!line.empty()) {
            const auto first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos)
                break;
            line.remove_prefix(first);
            const auto last = line.find_first_of(" \t\r");
            fields.push_back(line.substr(0, last));
            line = last == std::string_view::npos ? std::string_view() : line.substr(last);
        }
        take(fields);
    }
}

std::optional<std::string> firstLine(const std::string& path) {
    const auto text = contents(path);
    if (!text || text->empty())
        return std::nullopt;
    std::string line = text->substr(0, text->find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

bool isAllZero(std::string_view hex) {
    return !hex.empty() && hex.find_first_not_of('0') == std::string_view::npos;
}

// /proc/net/route: a header line, then Iface Destination Gateway Flags RefCnt Use Metric Mask ...
void readIpv4(const std::string& path, std::vector<DefaultRoute>& routes) {
    const auto text = contents(path);
    if (!text)
        return;
    bool header = true;
    forEachLine(*text, [&](const std::vector<std::string_view>& fields) {
        if (std::exchange(header, false) || fields.size() < 8)
            return;
        const std::string_view destination = fields[1], mask = fields[7];
        const auto routeFlags = parseNumber(fields[3], 16);
        const auto routeMetric = parseNumber(fields[6], 10);
        if (!isAllZero(destination) || !isAllZero(mask) || !routeFlags || !routeMetric)
            return;
        if ((*routeFlags & RouteUp) && !(*routeFlags & RouteReject))
            routes.push_back({std::string(fields[0]), *routeMetric});
    });
}

// /proc/net/ipv6_route, no header: destination, its prefix length, source, its prefix length, next hop,
// metric, reference count, use, flags, interface; numbers in hex.
void readIpv6(const std::string& path, std::vector<DefaultRoute>& routes) {
    const auto text = contents(path);
    if (!text)
        return;
    forEachLine(*text, [&](const std::vector<std::string_view>& fields) {
        if (fields.size() < 10)
            return;
        const std::string_view destination = fields[0], prefix = fields[1], sourcePrefix = fields[3];
        const auto routeMetric = parseNumber(fields[5], 16);
        const auto routeFlags = parseNumber(fields[8], 16);
        if (!isAllZero(destination) || !isAllZero(prefix) || !isAllZero(sourcePrefix) || !routeFlags ||
            !routeMetric)
            return;
        if ((*routeFlags & RouteUp) && !(*routeFlags & RouteReject))
            routes.push_back({std::string(fields[9]), *routeMetric});
    });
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
