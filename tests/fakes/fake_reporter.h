#pragma once

#include "platform/reporter.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// Records every line given to the log.
class FakeReporter : public platform::Reporter {
  public:
    struct Line {
        platform::Subsystem subsystem;
        std::string text;
    };

    void warning(platform::Subsystem subsystem, const std::string& text) override {
        lines.push_back({subsystem, text});
    }

    // The texts logged for one subsystem, in order.
    std::vector<std::string> of(platform::Subsystem subsystem) const {
        std::vector<std::string> texts;
        for (const Line& line : lines)
            if (line.subsystem == subsystem)
                texts.push_back(line.text);
        return texts;
    }

    std::vector<Line> lines;
};

} // namespace skarpo::fakes
