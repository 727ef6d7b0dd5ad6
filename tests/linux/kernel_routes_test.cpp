/*
 * Tests KernelRoutes, which reads route tables under a proc folder and interface files under a sys
 * folder. It reports whether a default route leads through a working interface and, when one does,
 * whether the link is a LAN or a modem. Each parameter row builds a fake tree in a fresh temporary
 * folder: IPv4 and IPv6 route tables in the kernel's layout, plus flags, type and an optional
 * operstate for each interface. The rows cover interfaces that are down, unusable routes, IPv6
 * alone, the choice among several default routes by metric, and interface names that are missing
 * or hold a path.
 */
#include "core/base/network.h"
#include "linux/kernel_routes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using skarpo::linux::KernelRoutes;
namespace fs = std::filesystem;

namespace {

// Lines as the kernel writes them.
const std::string Ipv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// One tab-separated IPv4 route line in the kernel's column order. Gateway, counters, MTU, window
// and IRTT are fixed, because the rows vary only interface, destination, flags, metric and mask.
std::string ipv4(const std::string& iface, const std::string& destination, const std::string& flags,
                 int metric, const std::string& mask) {
    return iface + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t" + std::to_string(metric) + "\t" +
           mask + "\t0\t0\t0\n";
}
// One space-separated IPv6 default route: an all-zero destination and source with prefix length 0
// and a fixed next hop. The metric, reference count, use, flags and interface follow, all in hex
// text.
std::string ipv6Default(const std::string& iface, const std::string& flags, const std::string& metric) {
    return std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 fd000000000000000000000000000001 " +
           metric + " 00000002 00000000 " + flags + " " + iface + "\n";
}
// Loopback routes, one of them with an all-zero destination and prefix length. The NoDefaultRoute
// row shows that these lines alone leave the state offline.
const std::string Ipv6Loopback =
    "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

struct Interface {
    std::string name;
    std::string flags;     // as in /sys/class/net/NAME/flags
    std::string type;      // ARPHRD number
    std::string operstate; // empty: no such file
};

// One row of the table. online and flags are what read() must report.
struct Case {
    const char* name;
    std::string route;     // empty: no file
    std::string ipv6Route; // empty: no file
    std::vector<Interface> interfaces;
    bool online;
    std::uint32_t flags;
};

// PppUp has type 512 and operstate unknown, yet the OverPpp row counts it as a working modem link.
const Interface EthUp{"eth0", "0x1003", "1", "up"};
const Interface PppUp{"ppp0", "0x10d1", "512", "unknown"};

class KernelRoutesTable : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // mkdtemp replaces the Xs in place, giving a unique folder that TearDown deletes with
        // everything in it.
        char pattern[] = "/tmp/skarpo-routes.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "proc");
        fs::create_directories(m_root / "sys");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The temporary stream writes and closes within the one statement.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path m_root;
};

// PathInInterfaceName uses ../sys/eth0, which joined to the sys root lands on the real eth0
// folder. It must still be offline, so a name holding a path is not followed. UnknownInterface,
// which has no folder at all, is offline too. NoOperStateFile, which lacks only operstate, stays
// online.
TEST_P(KernelRoutesTable, DefaultRouteThroughAnInterfaceThatIsUp) {
    const Case& c = GetParam();
    if (!c.route.empty())
        write(m_root / "proc/route", c.route);
    if (!c.ipv6Route.empty())
        write(m_root / "proc/ipv6_route", c.ipv6Route);
    for (const Interface& i : c.interfaces) {
        // Each interface's folder sits directly under the sys root.
        const fs::path folder = m_root / "sys" / i.name;
        fs::create_directories(folder);
        write(folder / "flags", i.flags + "\n");
        write(folder / "type", i.type + "\n");
        if (!i.operstate.empty())
            write(folder / "operstate", i.operstate + "\n");
    }

    // The roots are passed in, so no real /proc or /sys is read.
    KernelRoutes routes((m_root / "proc").string(), (m_root / "sys").string());
    const skarpo::core::LinkState state = routes.read();
    // Every row that expects offline also expects flags 0, so no link type is reported without a
    // usable default route.
    EXPECT_EQ(state.online, c.online);
    EXPECT_EQ(state.flags, c.flags);
}

using skarpo::core::LinkLan;
using skarpo::core::LinkModem;

// Rows are named from their name field by the final lambda. In LowestMetricDecidesModem, ppp0's
// metric of 50 beats eth0's 100. In LowestMetricDecidesLan, eth0's 100 beats ppp0's 200. So the
// lowest metric, not the line order, picks the link type. PppDownFallsToEthernet shows that a
// default route over an interface that is not up is passed over for the next one.
// MobileBroadbandRawIp shows that type 519 counts as a modem too.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, KernelRoutesTable,
    ::testing::Values(Case{"EthernetDefaultUp",
                           Ipv4Header + ipv4("eth0", "00000000", "0003", 100, "00000000") +
                               ipv4("eth0", "000200C0", "0001", 0, "00FFFFFF"),
                           Ipv6Loopback,
                           {EthUp},
                           true,
                           LinkLan},
                      Case{"InterfaceAdministrativelyDown",
                           Ipv4Header + ipv4("eth0", "00000000", "0003", 100, "00000000"),
                           "",
                           {{"eth0", "0x1002", "1", "down"}},
                           false,
                           0},
                      Case{"CableOut",
                           Ipv4Header + ipv4("eth0", "00000000", "0003", 100, "00000000"),
                           "",
                           {{"eth0", "0x1003", "1", "lowerlayerdown"}},
                           false,
                           0},
                      Case{"OverPpp",
                           Ipv4Header + ipv4("ppp0", "00000000", "0001", 0, "00000000"),
                           "",
                           {PppUp},
                           true,
                           LinkModem},
                      Case{"MobileBroadbandRawIp",
                           Ipv4Header + ipv4("wwan0", "00000000", "0003", 700, "00000000"),
                           "",
                           {{"wwan0", "0x1091", "519", "unknown"}},
                           true,
                           LinkModem},
                      Case{"NoDefaultRoute",
                           Ipv4Header + ipv4("eth0", "000200C0", "0001", 0, "00FFFFFF"),
                           Ipv6Loopback,
                           {EthUp},
                           false,
                           0},
                      Case{"RouteNotUp",
                           Ipv4Header + ipv4("eth0", "00000000", "0002", 0, "00000000"),
                           "",
                           {EthUp},
                           false,
                           0},
                      Case{"RejectRoute",
                           Ipv4Header + ipv4("eth0", "00000000", "0201", 0, "00000000"),
                           "",
                           {EthUp},
                           false,
                           0},
                      Case{"Ipv6Only",
                           Ipv4Header,
                           Ipv6Loopback + ipv6Default("eth0", "00000003", "00000400"),
                           {EthUp},
                           true,
                           LinkLan},
                      Case{"LowestMetricDecidesModem",
                           Ipv4Header + ipv4("eth0", "00000000", "0003", 100, "00000000") +
                               ipv4("ppp0", "00000000", "0001", 50, "00000000"),
                           "",
                           {EthUp, PppUp},
                           true,
                           LinkModem},
                      Case{"LowestMetricDecidesLan",
                           Ipv4Header + ipv4("ppp0", "00000000", "0001", 200, "00000000") +
                               ipv4("eth0", "00000000", "0003", 100, "00000000"),
                           "",
                           {EthUp, PppUp},
                           true,
                           LinkLan},
                      Case{"PppDownFallsToEthernet",
                           Ipv4Header + ipv4("ppp0", "00000000", "0001", 0, "00000000") +
                               ipv4("eth0", "00000000", "0003", 100, "00000000"),
                           "",
                           {EthUp, {"ppp0", "0x10d0", "512", "unknown"}},
                           true,
                           LinkLan},
                      Case{"NoOperStateFile",
                           Ipv4Header + ipv4("eth0", "00000000", "0003", 0, "00000000"),
                           "",
                           {{"eth0", "0x1003", "1", ""}},
                           true,
                           LinkLan},
                      Case{"UnknownInterface",
                           Ipv4Header + ipv4("gone0", "00000000", "0003", 0, "00000000"),
                           "",
                           {},
                           false,
                           0},
                      Case{"PathInInterfaceName",
                           Ipv4Header + ipv4("../sys/eth0", "00000000", "0003", 0, "00000000"),
                           "",
                           {EthUp},
                           false,
                           0},
                      Case{"NoTables", "", "", {EthUp}, false, 0}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
