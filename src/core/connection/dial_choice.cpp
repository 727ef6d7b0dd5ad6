/*
 * Picks the saved connection to bring up: first an exact uuid match, then the newest eligible
 * dial-up profile, then the newest eligible profile that connects automatically. The last two
 * passes share one scan that skips ineligible entries and keeps the greatest lastUsed.
 */
#include "core/connection/dial_choice.h"

#include "core/connection/link_rules.h"

namespace skarpo::core::connection {

namespace {

bool mayBeChosen(const SavedConnection& connection) {
    return connection.type != "loopback" && connection.type != "vpn" && !connection.port;
}

template <typename Accept>
const SavedConnection* mostRecent(std::span<const SavedConnection> saved, Accept accept) {
    const SavedConnection* chosen = nullptr;
    for (const SavedConnection& connection : saved) {
        if (!mayBeChosen(connection) || !accept(connection))
            continue;
        // Strict greater-than keeps the earlier entry on a tie. The returned pointer points into
        // `saved`, so it is valid only as long as that storage.
        if (!chosen || connection.lastUsed > chosen->lastUsed)
            chosen = &connection;
    }
    return chosen;
}

} // namespace

const SavedConnection* chooseConnectionToDial(std::span<const SavedConnection> saved,
                                              std::string_view rememberedUuid) {
    // An empty uuid skips this lookup. A remembered uuid matches even a loopback, VPN or port
    // entry, because eligibility is not checked here.
    if (!rememberedUuid.empty()) {
        for (const SavedConnection& connection : saved)
            if (connection.uuid == rememberedUuid)
                return &connection;
    }
    if (const SavedConnection* modem = mostRecent(saved, [](const SavedConnection& connection) {
            return isDialUpKind(connection.type, connection.bluetoothType);
        }))
        return modem;
    return mostRecent(saved, [](const SavedConnection& connection) { return connection.autoconnect; });
}

} // namespace skarpo::core::connection
