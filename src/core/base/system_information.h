#pragma once

#include <string>

namespace skarpo::core {

// Where the desktop's system-information tool is, as the About window asks for it. Never throws: what cannot
// be found is not there.
class SystemInformation {
  public:
    virtual ~SystemInformation() = default;

    // The desktop's system-information tool, to start with no arguments; empty when there is none.
    virtual std::string toolPath() = 0;
};

} // namespace skarpo::core
