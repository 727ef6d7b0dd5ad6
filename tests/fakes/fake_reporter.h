#pragma once

#include "core/base/reporter.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// Records every line given to the log.
class FakeReporter : public core::Reporter {
  public:
    struct Line {
        core::Subsystem subsystem;
        std::string text;
    };

    void warning(core::Subsystem subsystem, const std::string& text) override {
        lines.push_back({subsystem, text});
    }

    // The texts logged for one subsystem, in order.
    std::vector<std::string> of(core::Subsystem subsystem) const {
        std::vector<std::string> texts;
        for (const Line& line : lines)
            if (line.subsystem == subsystem)
                texts.push_back(line.text);
        return texts;
    }

    std::vector<Line> lines;
};

} // namespace skarpo::fakes
