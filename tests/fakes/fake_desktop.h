#pragma once

#include "core/base/desktop.h"

#include <set>
#include <string>
#include <vector>

namespace skarpo::fakes {

// Records the addresses opened and the programs started; `files` are the ordinary files that exist, and a
// program starts when `starts` is true.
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
    bool isOrdinaryFile(const std::string& path) const override { return files.count(path) > 0; }

    std::vector<std::string> opened;
    std::vector<Started> started;
    std::set<std::string> files;
    bool opens = true;
    bool starts = true;
};

} // namespace skarpo::fakes
