/*
 * Fakes the Internet layer with results the test scripts and counters or lists that record each
 * call. open returns handle 1 when canOpen is set and 0 otherwise. openUrl returns 2 only for URLs
 * in reachable and 0 otherwise. closeHandle just records the handle.
 */
#pragma once

#include "core/base/internet.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace skarpo::fakes {

// A scripted Internet layer that records what was asked of it.
class FakeInternet : public core::Internet {
  public:
    // Always writes the scripted flags to out, whatever online says.
    bool connectedState(std::uint32_t& out) override {
        ++stateQueries;
        out = flags;
        return online;
    }
    core::InternetHandle open(const std::string& agent) override {
        agents.push_back(agent);
        return canOpen ? 1 : 0;
    }
    core::InternetHandle openUrl(core::InternetHandle, const std::string& url) override {
        openedUrls.push_back(url);
        // The handle given is ignored; only the URL decides the result.
        return reachable.count(url) ? 2 : 0;
    }
    void closeHandle(core::InternetHandle handle) override { closed.push_back(handle); }
    bool autodial() override {
        ++dials;
        return dialResult;
    }
    bool autodialHangup() override {
        ++hangups;
        return hangupResult;
    }

    bool online = false;
    std::uint32_t flags = 0;
    std::set<std::string> reachable;
    bool canOpen = true;
    bool dialResult = true;
    bool hangupResult = true;

    int stateQueries = 0;
    int dials = 0;
    int hangups = 0;
    std::vector<std::string> agents;
    std::vector<std::string> openedUrls;
    std::vector<core::InternetHandle> closed;
};

} // namespace skarpo::fakes
