/*
 * Checks chooseConnectionToDial, which picks the saved connection to dial, or returns null when
 * none qualifies. Each case lists connections built by small helpers, gives the remembered uuid,
 * and compares the chosen uuid with the expected one. Taken together, the cases fix the order of
 * the rules. A remembered connection that is still saved wins first. Next comes the most recently
 * used dial-up kind, even with autoconnect off. Last comes the most recently used connection with
 * autoconnect on. Loopback, vpn and port connections are never chosen.
 */
#include "core/connection/dial_choice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using skarpo::core::connection::chooseConnectionToDial;
using skarpo::core::connection::SavedConnection;

namespace {

// Builds one saved connection. Autoconnect defaults to on, so a case spells it out only where it
// is off, which is what keeps a non-dial-up connection from being chosen.
SavedConnection saved(std::string uuid, std::string type, std::uint64_t lastUsed, bool autoconnect = true) {
    SavedConnection connection;
    connection.uuid = std::move(uuid);
    connection.type = std::move(type);
    connection.lastUsed = lastUsed;
    connection.autoconnect = autoconnect;
    return connection;
}
// bluetoothType separates a dial-up link ("dun"), which the rules count as a modem, from a network
// one ("panu"), which they do not.
SavedConnection bluetooth(std::string uuid, std::string kind, std::uint64_t lastUsed, bool autoconnect) {
    SavedConnection connection = saved(std::move(uuid), "bluetooth", lastUsed, autoconnect);
    connection.bluetoothType = std::move(kind);
    return connection;
}
// Marks a connection as a port; the chooser skips ports whatever their type or recency, as the
// "ppp-port" case shows even for a dial-up type.
SavedConnection port(SavedConnection connection) {
    connection.port = true;
    return connection;
}

// Type strings for wired and wireless connections. Neither is a dial-up kind, so such a connection
// wins only by autoconnect and recency.
const std::string Ethernet = "802-3-ethernet";
const std::string Wifi = "802-11-wireless";

// One table row; remembered is the uuid kept from an earlier choice, which may name a connection
// no longer saved.
struct Case {
    const char* name;
    std::vector<SavedConnection> saved;
    std::string remembered;
    std::string chosen; // empty: none
};

void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

class DialChoice : public ::testing::TestWithParam<Case> {};

TEST_P(DialChoice, Chooses) {
    const Case& c = GetParam();
    // A null result is mapped to the empty string so that it compares with the "none" rows.
    const SavedConnection* chosen = chooseConnectionToDial(c.saved, c.remembered);
    EXPECT_EQ(chosen ? chosen->uuid : std::string(), c.chosen);
}

// Worked cases: in MostRecentlyUsedOfSeveralDialUpKinds, cdma wins with lastUsed 400 over 300, 200
// and 100, despite its autoconnect being off. In RememberedButDeletedSince, "mobile" (100) beats
// the newer "wifi" (900) because dial-up comes first. In EquallyRecentTheFirstListed, both have
// 500 and the earlier entry is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, DialChoice,
    ::testing::Values(
        Case{"RememberedWinsOverEverything",
             {saved("gsm", "gsm", 900, false), saved("home", Wifi, 100, false), saved("eth", Ethernet, 800)},
             "home",
             "home"},
        Case{"RememberedButDeletedSinceFallsBackToTheRules",
             {saved("wifi", Wifi, 900), saved("mobile", "gsm", 100, false)},
             "deleted-since",
             "mobile"},
        Case{"DialUpWithAutoconnectOffBeatsANewerAutomaticConnection",
             {saved("wifi", Wifi, 900), saved("mobile", "gsm", 100, false)},
             "",
             "mobile"},
        Case{"MostRecentlyUsedOfSeveralDialUpKinds",
             {saved("gsm", "gsm", 100), saved("cdma", "cdma", 400, false), saved("dsl", "pppoe", 300),
              saved("adsl", "adsl", 200)},
             "",
             "cdma"},
        Case{"BluetoothDialUpIsAModemItsNetworkKindIsNot",
             {bluetooth("pan", "panu", 900, false), saved("wifi", Wifi, 100),
              bluetooth("dun", "dun", 50, false)},
             "",
             "dun"},
        Case{"BluetoothNetworkWithAutoconnectOffIsNotChosen",
             {bluetooth("pan", "panu", 900, false), saved("wifi", Wifi, 100)},
             "",
             "wifi"},
        Case{"WithoutADialUpConnectionTheNewestAutomaticOne",
             {saved("old", Ethernet, 100), saved("manual", Wifi, 900, false), saved("new", Wifi, 200)},
             "",
             "new"},
        Case{"LoopbackVpnAndPortsAreNeverChosen",
             {saved("lo", "loopback", 900), saved("tunnel", "vpn", 900),
              port(saved("bond-port", Ethernet, 900)), port(saved("ppp-port", "pppoe", 900)),
              saved("eth", Ethernet, 10)},
             "",
             "eth"},
        Case{"NothingToChoose",
             {saved("lo", "loopback", 900), saved("tunnel", "vpn", 900), saved("manual", Wifi, 900, false)},
             "",
             ""},
        Case{"NothingSaved", {}, "gone", ""},
        Case{"EquallyRecentTheFirstListed",
             {saved("first", Ethernet, 500), saved("second", Wifi, 500)},
             "",
             "first"},
        Case{"NeverUsedStillChosenWhenAlone", {saved("fresh", "gsm", 0, false)}, "", "fresh"}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
