#include "core/connection/connection.h"
#include "fakes/fake_internet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using skarpo::core::connection::Connection;
using skarpo::core::connection::SiteCollection;
using skarpo::fakes::FakeInternet;
using Urls = std::vector<std::string>;

namespace {

const std::string Portal = Connection::PortalSite;
const std::string News = Connection::NewsSite;

struct Row {
    std::uint32_t flags;
    bool systemAnswer;
    Urls reachable;
    std::int16_t connected;
    std::string kind;
    Urls requested; // by one read
};

class ConnectionTable : public ::testing::TestWithParam<Row> {};

TEST_P(ConnectionTable, ReadsFollowTheFlagsTheSystemAndTheProbe) {
    const Row& row = GetParam();
    FakeInternet internet;
    internet.flags = row.flags;
    internet.online = row.systemAnswer;
    internet.reachable.insert(row.reachable.begin(), row.reachable.end());
    Connection connection(internet);

    EXPECT_EQ(connection.Connected(), row.connected);
    EXPECT_EQ(internet.openedUrls, row.requested);
    EXPECT_EQ(internet.stateQueries, 1);
    if (row.requested.empty()) {
        EXPECT_TRUE(internet.agents.empty()) << "no session without a probe";
    } else {
        EXPECT_EQ(internet.agents, Urls{"Skarpo"});
        // The page handle (2) is closed before the session (1); a session without a page closes alone.
        using Handles = std::vector<skarpo::core::InternetHandle>;
        const bool reached = row.connected == Connection::True;
        EXPECT_EQ(internet.closed, (reached ? Handles{2, 1} : Handles{1}));
    }

    EXPECT_EQ(connection.ConnectMode(), static_cast<std::int32_t>(row.flags));
    EXPECT_EQ(connection.ConnectModeDesc(), row.kind);
    EXPECT_EQ(internet.stateQueries, 3) << "every read asks the system afresh";
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ConnectionTable,
    ::testing::Values(
        // No kind bit: the system's answer stands, the kind stays empty, no page.
        Row{0, true, {}, Connection::True, "", {}}, Row{0, false, {Portal}, Connection::False, "", {}},
        // A modem that is not busy is trusted, even with the LAN bit.
        Row{1, true, {}, Connection::True, "Modem", {}},
        Row{1, false, {Portal}, Connection::False, "Modem", {}},
        Row{3, true, {}, Connection::True, "Modem", {}},
        // Busy modem, LAN and proxy: the probe decides whatever the system said.
        Row{1 + 8, true, {}, Connection::False, "Modem (Busy)", {Portal, News}},
        Row{1 + 8, false, {Portal}, Connection::True, "Modem (Busy)", {Portal}},
        Row{2, true, {}, Connection::False, "LAN", {Portal, News}},
        Row{2, false, {News}, Connection::True, "LAN", {Portal, News}},
        Row{2, true, {Portal, News}, Connection::True, "LAN", {Portal}},
        Row{2 + 4, true, {Portal}, Connection::True, "LAN", {Portal}},
        Row{4, true, {}, Connection::False, "Proxy Server", {Portal, News}},
        Row{4, false, {News}, Connection::True, "Proxy Server", {Portal, News}},
        // The busy bit alone, and bits the object does not know, stay in the flags and change nothing.
        Row{8, true, {}, Connection::True, "", {}},
        Row{0x40 + 2, false, {Portal}, Connection::True, "LAN", {Portal}},
        Row{0x20, false, {}, Connection::False, "", {}}));

TEST(Connection, StartsWithThePortalThenTheNewsSiteOverPlainHttp) {
    FakeInternet internet;
    Connection connection(internet);
    const auto sites = connection.TestSitesConnus();
    ASSERT_EQ(sites->items(), (Urls{Portal, News}));
    for (const std::string& url : sites->items()) {
        EXPECT_EQ(url.rfind("http://", 0), 0u) << url;
        EXPECT_EQ(url.find('/', 7), std::string::npos) << "the site's root, no path: " << url;
    }
    EXPECT_FALSE(sites->add(Portal)) << "each URL is its own key";
    EXPECT_EQ(sites->count(), 2u);
}

TEST(Connection, TestSitesAreSharedBothWays) {
    FakeInternet internet;
    internet.flags = 2;
    internet.reachable = {"http://mirror.test"};
    Connection connection(internet);

    // Read: the collection itself, so a URL added through it is probed.
    connection.TestSitesConnus()->add("http://mirror.test");
    EXPECT_EQ(connection.Connected(), Connection::True);
    EXPECT_EQ(internet.openedUrls, (Urls{Portal, News, "http://mirror.test"}));

    // Write: the object uses the given collection, and sees later changes made through it.
    auto mine = std::make_shared<SiteCollection>();
    connection.TestSitesConnus(mine);
    EXPECT_EQ(connection.TestSitesConnus(), mine);
    internet.openedUrls.clear();
    EXPECT_EQ(connection.Connected(), Connection::False) << "an empty collection answers false";
    EXPECT_TRUE(internet.openedUrls.empty());
    EXPECT_EQ(internet.closed.back(), 1u) << "the session is still closed";

    mine->add("http://mirror.test");
    EXPECT_EQ(connection.Connected(), Connection::True);
    EXPECT_EQ(internet.openedUrls, Urls{"http://mirror.test"});

    connection.TestSitesConnus(nullptr);
    EXPECT_EQ(connection.Connected(), Connection::False) << "no collection counts as empty";
}

TEST(Connection, NoSessionMeansNotConnectedAndNoPageRequested) {
    FakeInternet internet;
    internet.flags = 2;
    internet.online = true;
    internet.canOpen = false;
    internet.reachable = {Portal};
    Connection connection(internet);
    EXPECT_EQ(connection.Connected(), Connection::False);
    EXPECT_TRUE(internet.openedUrls.empty());
    EXPECT_TRUE(internet.closed.empty()) << "nothing to close";
}

TEST(Connection, KindTextCarriesOverWhenNoKindBitIsSet) {
    FakeInternet internet;
    internet.flags = 2;
    internet.reachable = {Portal};
    Connection connection(internet);
    EXPECT_EQ(connection.ConnectModeDesc(), "LAN");

    internet.flags = 0;
    internet.online = false;
    EXPECT_EQ(connection.ConnectModeDesc(), "LAN");
    EXPECT_EQ(connection.Connected(), Connection::False) << "the connected flag does not carry over";
    EXPECT_EQ(connection.ConnectMode(), 0);

    EXPECT_EQ(Connection(internet).ConnectModeDesc(), "") << "a new object starts empty";
}

TEST(Connection, RaccrocherHangsUpOnlyWhenConnected) {
    struct Case {
        std::uint32_t flags;
        bool online;
        Urls reachable;
        bool hangupAccepted;
        bool expected;
        int hangups;
    };
    for (const Case& c : {Case{1, true, {}, true, true, 1}, Case{1, true, {}, false, false, 1},
                          Case{2, true, {Portal}, true, true, 1},
                          // Not connected, also when only the probe says so: nothing is called.
                          Case{1, false, {}, true, false, 0}, Case{2, true, {}, true, false, 0}}) {
        FakeInternet internet;
        internet.flags = c.flags;
        internet.online = c.online;
        internet.reachable.insert(c.reachable.begin(), c.reachable.end());
        internet.hangupResult = c.hangupAccepted;
        Connection connection(internet);
        EXPECT_EQ(connection.Raccrocher(), c.expected) << "flags " << c.flags << " online " << c.online;
        EXPECT_EQ(internet.hangups, c.hangups);
        EXPECT_EQ(internet.stateQueries, 1);
        EXPECT_EQ(internet.dials, 0);
    }
}

} // namespace
