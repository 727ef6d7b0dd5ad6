#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skarpo::core::connection {

// Whether a connection of this NetworkManager type dials: mobile broadband (gsm, cdma), PPP over Ethernet,
// ADSL, and Bluetooth only as dial-up networking (`bluetoothType` "dun"; its other kind, a personal-area
// network, is a LAN). The modem flag and the dial choice both follow this rule.
bool isDialUpKind(std::string_view type, std::string_view bluetoothType);

// What NetworkManager's own connectivity check says about reaching the Internet: true for full connectivity
// (4), false for none, portal or limited (1-3), nothing when it does not check (check disabled or not
// available) or does not know (0), so that the program's own web check answers instead.
std::optional<bool> connectivityVerdict(bool checkEnabled, bool checkAvailable, std::uint32_t connectivity);

// How the computer reaches the Internet, by the first kind bit of a link's flags (core::LinkFlag) in the
// order modem, LAN, proxy; none for a link without a kind.
enum class LinkKind { None, Modem, Lan, Proxy };
LinkKind linkKind(std::uint32_t flags);

// Whether a link with these flags (core::LinkFlag bits) is on line only once a web page was reached on it:
// a LAN or a proxy. The first kind bit decides, in the order modem, LAN, proxy: a modem is trusted as the
// system reports it, even with the other bits.
bool needsWebCheck(std::uint32_t flags);

} // namespace skarpo::core::connection
