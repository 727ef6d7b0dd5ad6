#pragma once

#include "core/base/failure.h"
#include "core/settings/settings_storage.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// The settings file in memory. Each call is recorded as "read", or "write K=V K=V" with the keys in order; a
// call fails when its text equals `failOn`, or starts with it when `failOn` ends with "*": it is recorded,
// changes nothing and throws skarpo::core::Failure naming `where`. With `stores` off, writes are recorded
// and dropped: a program over it finds nothing stored, ever.
class FakeSettingsStorage : public core::settings::SettingsStorage {
  public:
    Values values;
    // What `read` reports besides the values.
    std::optional<core::Failure> incomplete;
    bool outdated = false;
    std::vector<std::string> calls;
    std::string failOn;
    // The place a failure names, as the settings file's path would be.
    std::string where = "/home/jo/.config/skarpo/skarpo.conf";
    bool stores = true;

    Reading read() override {
        record("read");
        return {values, incomplete, outdated};
    }

    void write(const Values& written) override {
        std::string call = "write";
        for (const auto& [key, text] : written)
            call += " " + key + "=" + text;
        record(call);
        if (stores)
            for (const auto& [key, text] : written)
                values[key] = text;
        outdated = false;
    }

    // A stored text, or "<missing>", for readable expectations.
    std::string value(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? "<missing>" : found->second;
    }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& call : calls)
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

  private:
    void record(const std::string& call) {
        calls.push_back(call);
        const bool fails = !failOn.empty() &&
                           (failOn.ends_with('*') ? call.rfind(failOn.substr(0, failOn.size() - 1), 0) == 0
                                                  : call == failOn);
        if (fails)
            throw core::Failure("failing on purpose: " + call, where);
    }
};

} // namespace skarpo::fakes
