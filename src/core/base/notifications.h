#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skarpo::core {

// Notices the desktop shows over other windows (also full-screen ones, and in do-not-disturb for a warning),
// with commands the user may invoke from them.
//
// Callers may rely on this: every call returns at once (the desktop is asked in the background), none throws,
// and the callbacks come on the program's thread. Without a server nothing is shown and the log says so once.
class Notifications {
  public:
    // The program's own name for a notice it showed; never reused.
    using Handle = std::uint64_t;

    // A command on the notice: its key, told back through onAction, and the caption the user reads.
    struct Action {
        std::string key;
        std::string caption;
    };

    virtual ~Notifications() = default;

    // Shows a warning (critical urgency, the program's name and icon) with these actions.
    virtual Handle warn(const std::string& title, const std::string& text,
                        const std::vector<Action>& actions) = 0;
    // Takes the notice away; nothing for one already gone.
    virtual void withdraw(Handle notice) = 0;
    // Whether the desktop has a notification server, as the last request learnt (one is taken to be there
    // until a request fails).
    virtual bool serverPresent() const = 0;

    // Set by the program: the user invoked the action `key` of a notice of the program's.
    std::function<void(Handle, const std::string& key)> onAction;
    // Set by the program: a notice of the program's went (dismissed by the user, or by the desktop); it is
    // not told for a notice the program withdrew.
    std::function<void(Handle)> onClosed;
};

} // namespace skarpo::core
