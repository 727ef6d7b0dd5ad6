#pragma once

#include "core/base/desktop.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// Records the addresses opened and the programs started; a program starts when `starts` is true.
class FakeDesktop : public core::Desktop {
  public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
        bool operator==(const Started&) const = default;
    };

    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return opens;
    }
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override {
        started.push_back({program, arguments});
        return starts;
    }

    std::vector<std::string> opened;
    std::vector<Started> started;
    bool opens = true;
    bool starts = true;
};

} // namespace skarpo::fakes
