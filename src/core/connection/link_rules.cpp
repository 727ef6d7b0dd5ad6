#include "core/connection/link_rules.h"

#include "core/base/network.h"

namespace skarpo::core::connection {

bool isDialUpKind(std::string_view type, std::string_view bluetoothType) {
    if (type == "gsm" || type == "cdma" || type == "pppoe" || type == "adsl")
        return true;
    return type == "bluetooth" && bluetoothType == "dun";
}

std::optional<bool> connectivityVerdict(bool checkEnabled, bool checkAvailable, std::uint32_t connectivity) {
    // NMConnectivityState: 0 unknown, 1 none, 2 portal, 3 limited, 4 full.
    if (!checkEnabled || !checkAvailable || connectivity == 0 || connectivity > 4)
        return std::nullopt;
    return connectivity == 4;
}

bool needsWebCheck(std::uint32_t flags) {
    // A modem's own word is trusted: the check would cost its user traffic.
    if (flags & LinkModem)
        return false;
    return (flags & (LinkLan | LinkProxy)) != 0;
}

} // namespace skarpo::core::connection
