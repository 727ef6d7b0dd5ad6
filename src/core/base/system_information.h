#pragma once

#include <string>

namespace skarpo::core {

// Where the desktop's system-information tool is, as the About window asks for it. Never throws: what cannot
// be found or read is not there.
class SystemInformation {
  public:
    virtual ~SystemInformation() = default;

    // The command line that starts the desktop's system-information tool; empty when there is none.
    virtual std::string commandLine() = 0;
    // The folder that the settings name as holding the tool's file MSINFO32.EXE; empty when they name none.
    virtual std::string toolFolder() = 0;
};

} // namespace skarpo::core
