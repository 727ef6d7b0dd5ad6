#pragma once

#include "core/base/notifications.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace skarpo::fakes {

// A notification server in memory: the notices shown and not yet gone, and every one ever shown. The test
// plays the user with `invoke` and `dismiss`.
class FakeNotifications : public core::Notifications {
  public:
    struct Notice {
        std::string title;
        std::string text;
        std::vector<Action> actions;
        // The action keys, in order.
        std::vector<std::string> keys() const {
            std::vector<std::string> out;
            for (const Action& action : actions)
                out.push_back(action.key);
            return out;
        }
    };

    Handle warn(const std::string& title, const std::string& text,
                const std::vector<Action>& actions) override {
        const Handle handle = ++m_last;
        shown[handle] = {title, text, actions};
        everShown.push_back(handle);
        return handle;
    }
    void withdraw(Handle notice) override {
        if (shown.erase(notice))
            withdrawn.push_back(notice);
    }
    bool serverPresent() const override { return true; }

    // The one notice on screen; fails the test when there is not exactly one.
    const Notice& only() const {
        if (shown.size() != 1)
            throw std::logic_error("expected one notice, found " + std::to_string(shown.size()));
        return shown.begin()->second;
    }
    Handle onlyHandle() const {
        only();
        return shown.begin()->first;
    }
    // The user invokes an action of the notice on screen, as the server tells it.
    void invoke(const std::string& key) { invoke(onlyHandle(), key); }
    void invoke(Handle handle, const std::string& key) {
        if (onAction)
            onAction(handle, key);
    }
    // The user dismisses a notice.
    void dismiss(Handle handle) {
        shown.erase(handle);
        if (onClosed)
            onClosed(handle);
    }

    std::map<Handle, Notice> shown;
    std::vector<Handle> everShown;
    std::vector<Handle> withdrawn;

  private:
    Handle m_last = 0;
};

} // namespace skarpo::fakes
