#pragma once

#include "core/base/network.h"

#include <optional>

namespace skarpo::fakes {

// A scripted network that counts what was asked of it.
class FakeNetwork : public core::Network {
  public:
    core::LinkState linkState() override {
        ++stateReads;
        return state;
    }
    std::optional<bool> internetReached() override {
        ++webChecks;
        return reached;
    }
    void dial() override { ++dials; }
    void hangUp() override { ++hangUps; }

    // The system reports a change, as the real one does once it has learnt of it.
    void change(core::LinkState now, std::optional<bool> nowReached) {
        state = now;
        reached = nowReached;
        if (onChanged)
            onChanged();
    }

    core::LinkState state;
    std::optional<bool> reached;

    int stateReads = 0;
    int webChecks = 0;
    int dials = 0;
    int hangUps = 0;
};

} // namespace skarpo::fakes
