#pragma once

#include "platform/tray.h"

#include <vector>

namespace skarpo::fakes {

// Records each call with its record.
class FakeTray : public platform::Tray {
public:
    struct Call {
        int message;
        platform::NotifyIconData data;
    };
    bool notifyIcon(int message, const platform::NotifyIconData& data) override {
        calls.push_back({message, data});
        return true;
    }
    std::vector<Call> calls;
};

} // namespace skarpo::fakes
