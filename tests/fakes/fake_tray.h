#pragma once

#include "core/base/tray.h"

#include <vector>

namespace skarpo::fakes {

// Records each call with its record.
class FakeTray : public core::Tray {
  public:
    struct Call {
        int message;
        core::NotifyIconData data;
    };
    bool notifyIcon(int message, const core::NotifyIconData& data) override {
        calls.push_back({message, data});
        return true;
    }
    std::vector<Call> calls;
};

} // namespace skarpo::fakes
