#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skarpo::core::connection {

// A connection profile saved in the system's network manager, as far as the dial choice needs it.
struct SavedConnection {
    std::string uuid;
    std::string type;          // NetworkManager's connection.type: "gsm", "802-3-ethernet", ...
    std::string bluetoothType; // bluetooth.type for a Bluetooth connection: "dun" or "panu"
    bool autoconnect = true;
    std::uint64_t lastUsed = 0; // connection.timestamp: seconds since the epoch, 0 when never used
    bool port = false;          // brought up by a controller (bond, bridge, team), never on its own
};

// Which saved connection "connect now" brings up:
// 1. the one remembered (the connection this program last hung up), if it is still saved;
// 2. else the most recently used dial-up connection, whether it connects automatically or not: a metered
//    mobile line is usually set not to, and it is the very line this program is for;
// 3. else the most recently used connection that connects automatically.
// Loopback, VPN (it needs a connection under it) and port connections are never chosen in steps 2 and 3.
// Among equally recent connections the first in `saved` wins. nullptr when nothing can be chosen.
const SavedConnection* chooseConnectionToDial(std::span<const SavedConnection> saved,
                                              std::string_view rememberedUuid);

} // namespace skarpo::core::connection
