#pragma once

#include "core/base/failure.h"
#include "core/settings/autostart.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// The start-at-login entry in memory: the program it starts, empty when off. Calls are recorded as
// "enable <file>" and "disable"; with `fails` set, each is recorded, changes nothing and throws
// skarpo::core::Failure naming `where`.
class FakeAutostart : public core::settings::Autostart {
  public:
    std::string program;
    std::vector<std::string> calls;
    bool fails = false;
    std::string where = "/home/jo/.config/autostart/skarpo.desktop";

    bool enabled() override { return !program.empty(); }
    void enable(const std::string& programFile) override {
        record("enable " + programFile);
        program = programFile;
    }
    void disable() override {
        record("disable");
        program.clear();
    }

  private:
    void record(const std::string& call) {
        calls.push_back(call);
        if (fails)
            throw core::Failure("failing on purpose: " + call, where);
    }
};

} // namespace skarpo::fakes
