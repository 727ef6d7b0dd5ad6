#pragma once

#include <array>
#include <cstdint>

namespace skarpo::core {

// The notification-area icon record in its first, 88-byte form: size, window handle, id, flags, callback
// message, icon handle, then a 64-byte tip. Numbers are 32-bit little-endian.
struct NotifyIconData {
    static constexpr std::size_t Size = 88;
    std::array<std::uint8_t, Size> bytes{};
};

enum NotifyIconMessage : int { NimAdd = 0, NimModify = 1, NimDelete = 2 };
enum NotifyIconFlag : std::uint32_t { NifMessage = 1, NifIcon = 2, NifTip = 4 };

// Mouse messages the tray reports through the callback message.
enum MouseMessage : int {
    WmMouseMove = 512,
    WmLButtonDown = 513,
    WmLButtonUp = 514,
    WmLButtonDblClk = 515,
    WmRButtonDown = 516,
    WmRButtonUp = 517
};

// The notification area. Mouse activity over an icon reaches the window the record names, as that window's
// mouse-move event whose horizontal position carries the mouse message.
class Tray {
  public:
    virtual ~Tray() = default;
    // Adds, changes or removes the icon the record names; whether the shell took it.
    virtual bool notifyIcon(int message, const NotifyIconData& data) = 0;
};

} // namespace skarpo::core
