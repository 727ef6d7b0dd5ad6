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

LinkKind linkKind(std::uint32_t flags) {
    if (flags & LinkModem)
        return LinkKind::Modem;
    if (flags & LinkLan)
        return LinkKind::Lan;
    if (flags & LinkProxy)
        return LinkKind::Proxy;
    return LinkKind::None;
}

bool needsWebCheck(std::uint32_t flags) {
    // A modem's own word is trusted: the check would cost its user traffic.
    const LinkKind kind = linkKind(flags);
    return kind == LinkKind::Lan || kind == LinkKind::Proxy;
}

} // namespace skarpo::core::connection
