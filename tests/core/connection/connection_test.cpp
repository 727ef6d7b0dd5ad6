/*
 * Checks how ConnectionMonitor combines the system's online answer, the link-kind flags and the
 * web check's result into one online reading. It does this through a FakeNetwork whose state and
 * reached result the tests set, and whose counters they read afterwards. A table of rows drives
 * one parameterised test, and each row builds its own fake and monitor, so rows share no state.
 * Further tests show that a read made after the fake changes sees the change, and they pin the
 * list of test sites and the CheckAgent string.
 */
#include "core/connection/connection_monitor.h"
#include "fakes/fake_network.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace skarpo::core;
using skarpo::core::connection::ConnectionMonitor;
using skarpo::fakes::FakeNetwork;

namespace {

// One case of the table: what the fake reports, and what the monitor must read from it.
struct Row {
    const char* name;
    std::uint32_t flags;
    bool systemAnswer;
    // The web check's result for the current link; nullopt means the check has not answered yet,
    // and the monitor then goes by systemAnswer.
    std::optional<bool> reached;
    bool online;
    bool checkAsked; // the web check costs traffic: asked only where it decides
};

// gtest finds this by argument lookup and prints a failing row by its name alone.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class ConnectionTable : public ::testing::TestWithParam<Row> {};

TEST_P(ConnectionTable, ReadsFollowTheFlagsTheSystemAndTheWebCheck) {
    const Row& row = GetParam();
    FakeNetwork network;
    // The fake's state is the pair of system answer and flags, in that order.
    network.state = {row.systemAnswer, row.flags};
    network.reached = row.reached;
    ConnectionMonitor monitor(network);

    EXPECT_EQ(monitor.online(), row.online);
    // webChecks counts the checks the monitor asked for; a row expects exactly one where the flags
    // make the check decide, and none where a modem or no kind bit lets the system's answer stand.
    EXPECT_EQ(network.webChecks, row.checkAsked ? 1 : 0);
    EXPECT_EQ(network.dials + network.hangUps, 0) << "a read asks for nothing";
}

INSTANTIATE_TEST_SUITE_P(Flags, ConnectionTable,
                         ::testing::Values(
                             // No kind bit: the system's answer stands.
                             Row{"NoKindOnLine", 0, true, false, true, false},
                             Row{"NoKindOffLine", 0, false, true, false, false},
                             // A modem is trusted, even with the LAN or the proxy bit.
                             Row{"ModemOnLine", LinkModem, true, false, true, false},
                             Row{"ModemOffLine", LinkModem, false, true, false, false},
                             Row{"ModemAndLan", LinkModem | LinkLan, true, false, true, false},
                             Row{"ModemAndProxy", LinkModem | LinkProxy, true, false, true, false},
                             // LAN and proxy: a web page reached decides, whatever the system said.
                             Row{"LanNotReached", LinkLan, true, false, false, true},
                             Row{"LanReachedThoughTheSystemSaysOffLine", LinkLan, false, true, true, true},
                             Row{"LanAndProxyReached", LinkLan | LinkProxy, true, true, true, true},
                             Row{"ProxyNotReached", LinkProxy, true, false, false, true},
                             Row{"ProxyReached", LinkProxy, false, true, true, true},
                             // Before the web check has an answer for this link, the system's word stands.
                             Row{"LanBeforeTheCheckAnswers", LinkLan, true, std::nullopt, true, true},
                             Row{"ProxyBeforeTheCheckAnswers", LinkProxy, false, std::nullopt, false, true},
                             // Bits the monitor does not know change nothing.
                             Row{"UnknownBitWithLan", 0x40 | LinkLan, false, true, true, true},
                             Row{"UnknownBitAlone", 0x20, false, true, false, false}),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // The row name becomes the test name's suffix, so each name must be a
                             // unique gtest identifier made of letters and digits.
                             return std::string(info.param.name);
                         });

// One monitor follows the fake through three changes: a modem going offline, then a switch to LAN
// where reached=false reads offline although the system says online, then reached=true reads
// online.
TEST(Connection, AReadAfterAChangeSeesIt) {
    FakeNetwork network;
    network.state = {true, LinkModem};
    ConnectionMonitor monitor(network);
    EXPECT_TRUE(monitor.online());
    network.state.online = false;
    EXPECT_FALSE(monitor.online());
    network.state = {true, LinkLan};
    network.reached = false;
    EXPECT_FALSE(monitor.online());
    network.reached = true;
    EXPECT_TRUE(monitor.online());
}

TEST(Connection, ThePortalThenTheNewsSiteOverPlainHttp) {
    ASSERT_EQ(connection::TestSites.size(), 2u);
    EXPECT_EQ(connection::TestSites[0], "http://www.yahoo.com");
    EXPECT_EQ(connection::TestSites[1], "http://www.bbc.com");
    for (std::string_view url : connection::TestSites)
        EXPECT_EQ(url.find('/', 7), std::string_view::npos) << "the site's root, no path: " << url;
    // CheckAgent is pinned to the program's own name.
    EXPECT_EQ(connection::CheckAgent, "Skarpo");
}

} // namespace
